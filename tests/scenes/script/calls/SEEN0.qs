; Scenario calls of four- and five-digit scenarios, an in-scenario call and a
; scenario jump.
    result V[1]
    call_scenario 7
    add 1                       ; runs after the return: V[1] = 71 + 1
    call sub
    jump_scenario 12345
sub:
    result V[2]
    set 5
    return
