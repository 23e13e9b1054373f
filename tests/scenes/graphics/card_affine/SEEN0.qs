# A card on a 3D plane: turned 30 degrees about the viewing axis at depth 1,500,
# then a second card moved to the right, drawn every other row (interlace 1).
    message_window_off
    effect_no_wait 1, 0
    load_picture 0, "GREY", 0
    canvas_plane3d 1, 640, 480, 640, 480, 1000, 1000, 0
    load_picture 1, "CARD", 0
    place3d 1, 320, 240, 1500, 0, 0, 3000
    canvas_plane3d 2, 320, 200, 640, 480, 1000, 1000, 1
    load_picture 2, "SMALL", 0
    place3d 2, 500, 120, 1000, 0, 0, 0
    commit [1, 1, 1]
hold:
    click_wait
    jump hold
