# Held music streams silence until released, then starts from its beginning.
    bgm_hold 0, 0
    wait 2000
    bgm_release 0
done:
    wait 1000000
    jump done
