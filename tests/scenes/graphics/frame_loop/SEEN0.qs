# A three-frame animation on layer 1 over a grey scene: frames of different
# sizes, looped at 100 ms each, stopped at 1,000 ms on the frame due then.
    message_window_off
    effect_no_wait 1, 0
    load_picture 0, "GREY", 0
    commit [1]
    canvas 1, 640, 480
    load_frames 1, 100, 80, ["FA", "FB", "FC"]
    loop_frames_pending 1, [(0, 100), (1, 200), (2, 300)]
    commit [0, 1]
    wait 950
    stop_frames 1
hold:
    click_wait
    jump hold
