# The graphics showcase (SEEN0100): backgrounds on layer 0 and characters on
# layers 1 and 2, shown through every kind of transition of the demo's table,
# then a picture limited to a screen window on layer 3.
#
# Transitions (QUELON34.DAT): 0 cut, 1 dither, 2 cross-fade, 3 slow cross-fade,
# 4 white fade, 5 wipe left to right, 6 right to left, 7 top to bottom, 8 iris.

    canvas 1, 640, 480                      # characters stand on screen-sized canvases
    canvas 2, 640, 480
    canvas 3, 640, 480
    load_picture 0, "BG_DAY", 0             # cut
    commit [1]
    wait 800
    load_picture 0, "BG_ROOM", 1            # dither in 16 steps
    commit [1]
    wait 800
    load_picture 0, "BG_NIGHT", 2           # cross-fade
    commit [1]
    wait 800
    load_picture 0, "BG_DAY", 4             # white fade
    commit [1]
    wait 500

    load_picture_at 1, "CHR_HARU", 60, 40, 3    # a character with alpha fades in
    commit [0, 1]
    load_picture_at 2, "CHR_YUKI", 330, 40, 5   # the second comes with a soft wipe
    commit [0, 0, 1]
    wait 800

    load_picture 0, "BG_ROOM", 6            # soft wipes behind the characters
    commit [1]
    load_picture 0, "BG_NIGHT", 7
    commit [1]
    load_picture 0, "BG_DAY", 8             # iris
    commit [1]
    wait 500

    set_screen_window 3, 100, 50, 200, 100  # the night sky only inside a rectangle
    load_picture 3, "BG_NIGHT", 2
    commit [0, 0, 0, 1]
    wait 1200
    remove_screen_window 3

    fade_clear 3, 2                         # everything but the background fades away
    fade_clear_pending 1, 4
    fade_clear_pending 2, 4
    commit [0, 1, 1]
    wait 800
    result V[40]                            # the hub's scene: BG_DAY stays (SEEN0903)
    set 3
    return_scenario
