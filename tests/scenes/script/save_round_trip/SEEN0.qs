; A save in one run and its load in the next on the same save folder: the
; first run keeps variables and a scenario call and a local call on the stacks,
; then saves; the second run changes the variables and loads slot 3 from the
; load screen. The restored game sits in the saved place, V[200] back at 0.
    result V[10005]
    add 1
    if V[10005] != 1 else first
    result V[200]
    set 5
    result V[100]
    set 1
    start_load_screen
    wait 100000
    end
first:
    result V[100]
    set 7
    result V[9999]
    set -3
    call_scenario 5
    end
