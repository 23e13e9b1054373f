# Perspective: a card tilted 40 degrees about y and 20 about x, then the same
# card turning about y over a second with interlace 2 (every even top-down row).
    message_window_off
    effect_no_wait 1, 0
    load_picture 0, "GREY", 0
    canvas_plane3d 1, 640, 480, 640, 480, 1000, 1000, 0
    load_picture 1, "CARD", 0
    place3d 1, 320, 240, 1200, 2000, 4000, 0
    commit [1, 1]
    wait 600
    plane3d 1, 640, 480, 1000, 1000, 2
    rotate3d 1, 0, 0, 0, 1, 18000, 1000, 0, 0, 0
hold:
    click_wait
    jump hold
