; Persistent variables survive the run: the first run leaves 7 + 5 in V[10002],
; the second finds it there and counts the runs in V[10003].
    result V[10003]
    add 1
    if V[10003] != 1 else first
    end
first:
    result V[10002]
    set 7
    add 5
    end
