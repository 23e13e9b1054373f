# A full-screen layer limited to the screen window (100, 50, 200, 100).
    message_window_off
    load_picture 0, "GREY", 0
    set_screen_window 1, 100, 50, 200, 100
    load_picture 1, "FULL", 0
    commit [1, 1]
hold:
    click_wait
    jump hold
