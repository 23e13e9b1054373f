# The demo's story from its start, answering the choice with its second item.
    call_scenario 120
done:
    wait_noclick 1000000
    jump done
