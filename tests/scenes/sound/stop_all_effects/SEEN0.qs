# Stopping all effects leaves the interface channels 8 and 9; fading all
# effects out reaches them too.
    se_loop "LOW", 0
    se_loop "LOW", 7
    se_loop "HIGH", 8
    se_loop "HIGH", 9
    wait 1000
    se_stop_all
    wait 1000
    se_fade_out_all 500
done:
    wait 1000000
    jump done
