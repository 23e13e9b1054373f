# The demo's music without a fade: after its last byte (10 s) it goes on at its
# loop point (2 s), so the output from 10 s repeats the output from 2 s.
    bgm_loop 0, 0
done:
    wait 1000000
    jump done
