# After a cross-fade the scene is composed twice more, the second pass takes the
# snapshot and nothing is presented any more.
    message_window_off
    load_picture 0, "RED", 2
    commit [1]
hold:
    click_wait
    jump hold
