# 101 pages pushed while Ctrl is held: the 101st overwrites the first slot.
    text "最初"
    page_wait
    result V[20]
    set 2
more:
    text "途中"
    page_wait
    result V[20]
    add 1
    if V[20] < 101 else last
    jump more
last:
    text "最後"
    page_wait
done:
    wait_noclick 1000000
    jump done
