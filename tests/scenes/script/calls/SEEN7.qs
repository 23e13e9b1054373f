    result V[1]
    set 70
    add 1
    return_scenario
