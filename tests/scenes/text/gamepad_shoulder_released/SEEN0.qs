# Holding the right shoulder skips as holding Ctrl does; letting go stops.
    text "最初"
    page_wait
    result V[20]
    set 2
more:
    text "途中"
    page_wait
    result V[20]
    add 1
    if V[20] < 30 else last
    jump more
last:
    text "最後"
    page_wait
done:
    wait_noclick 1000000
    jump done
