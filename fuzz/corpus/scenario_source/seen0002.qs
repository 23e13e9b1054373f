# Timed waits. The timer of a context starts with timer_start; timer_wait
# waits until that many milliseconds have passed since then, and
# timer_advance moves the timer ahead.

.define ELAPSED V[102]

    text "少し待ちます。"
    page_wait
    wait 500                # half a second, a click ends it
    wait_noclick 300        # a click does not end this one

    timer_start
    timer_advance 1000      # as if a second had already gone by
    timer_wait 1500         # so this lasts about half a second
    result ELAPSED
    elapsed                 # about 1500
    if ELAPSED >= 1500 else too_soon
    text "時間どおりです。"
    timed_page_wait 2000    # the page goes on by itself after two seconds
    return_scenario
too_soon:
    text "時計が進みすぎです。"
    page_wait
    return_scenario
