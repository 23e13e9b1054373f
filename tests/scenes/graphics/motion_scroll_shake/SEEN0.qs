# A panorama twice the screen's width scrolls right over a second, then the
# view shakes sideways and up and down; caught half-way through each.
    message_window_off
    effect_no_wait 1, 0
    load_picture 0, "WIDE", 0
    commit [1]
    wait 100
    scroll 0, 640, 0, 1000
    wait 1300
    shake 0, 20, 2, 1000, 12, 3, 1000
hold:
    click_wait
    jump hold
