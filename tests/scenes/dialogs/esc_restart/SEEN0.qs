# The story moves to scenario 5, where Esc offers the title.
    call_scenario 5
done:
    wait_noclick 1000000
    jump done
