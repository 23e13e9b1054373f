# A looping 1 kHz effect fades in over a second, plays, fades out over a second.
    se_fade_in_loop "TONE", 0, 1000
    wait 3000
    se_fade_out 0, 1000
done:
    wait 1000000
    jump done
