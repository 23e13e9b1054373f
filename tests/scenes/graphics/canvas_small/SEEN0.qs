# A 320x200 canvas shows at the top left; the rest of the screen is the layer below.
    message_window_off
    load_picture 0, "GREY", 0
    load_picture 1, "SMALL", 0
    commit [1, 1]
hold:
    click_wait
    jump hold
