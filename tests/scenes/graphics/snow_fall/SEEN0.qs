# The demo's snow set over a dark picture: three fields of flakes fade in and
# fall with the wind, the middle one under an opaque strip on layer 25.
    message_window_off
    effect_no_wait 1, 0
    load_picture 0, "NIGHT", 0
    canvas 25, 640, 480
    load_picture_at 25, "STRIP", 0, 300, 0
    commit [1]
    load_snow 0
    snow_in_pending 0, 2
    snow_in_pending 1, 2
    snow_in_pending 2, 2
    commit_snow [], 1, 1, 1
    wait 200
    commit [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]
hold:
    click_wait
    jump hold
