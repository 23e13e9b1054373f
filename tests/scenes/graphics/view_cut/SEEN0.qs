# On canvases wider than the screen seen from x 200: a picture at x 150 loses its
# left 50 columns, one at x 900 lies beyond the view's right edge.
    message_window_off
    load_picture 0, "GREY", 0
    canvas 1, 1280, 480
    move_view 1, 200, 0
    load_picture_at 1, "P", 150, 10, 0
    canvas 2, 1280, 480
    move_view 2, 200, 0
    load_picture_at 2, "Q", 900, 300, 0
    commit [1, 1, 1]
hold:
    click_wait
    jump hold
