# A steady effect under two voices: the first lowers it to three quarters, the
# second (while lowered) does not lower it again, and when a voice ends by
# itself it comes back to full (the first ends at about 4 s).
    se_loop "TONE", 0
    wait 1000
    voice "YUKI02", 0
    wait 1000
    voice "YUKI02", 1
done:
    wait 1000000
    jump done
