# A zoom from the full width down to 320 pixels over a second, then back up
# to 960 by height over half a second while the card spins about z.
    message_window_off
    effect_no_wait 1, 0
    load_picture 0, "GREY", 0
    canvas_plane3d 1, 640, 480, 640, 480, 1000, 1000, 0
    load_picture 1, "CARD", 0
    commit [1, 1]
    wait 100
    zoom_width 1, 320, 1000
    wait 1200
    zoom_height 1, 720, 500
    spin3d 1, 0, 0, 0, 0, 0, 0, 1, 36000, 2000
hold:
    click_wait
    jump hold
