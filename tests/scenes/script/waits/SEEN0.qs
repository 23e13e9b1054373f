; Timed waits on the virtual clock. Each section restarts the timer, waits and
; keeps the elapsed time in a variable.
    result V[10]
    timer_start
    timer_advance 1000
    timer_wait_noclick 1500     ; 1500 ms after a timer start 1000 ms back: 500 ms
    elapsed
    result V[11]
    timer_start
    wait_noclick 800            ; the click at 900 ms does not end it
    elapsed
    result V[12]
    timer_start
    wait 5000                   ; the click at 2000 ms ends it
    elapsed
    result V[13]
    timer_start
    click_wait                  ; the click at 3000 ms ends it
    elapsed
    end
