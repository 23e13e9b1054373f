# An overlay layer with alpha over scene layers 0 and 127.
    message_window_off
    load_picture 0, "RED", 0
    load_picture 127, "GREEN", 0
    load_picture 128, "BLUE", 0
    commit_all
hold:
    click_wait
    jump hold
