# The effects showcase (SEEN0101): a scrolling panorama with a shake, snow
# falling in the wind, a card turning in 3D with perspective and interlace, a
# zoom, and a short frame animation. The script does not wait for the effects
# (effect_no_wait) but for its own timed waits, so every effect runs its course.
#
# Transitions (QUELON34.DAT): 0 cut, 2 cross-fade, 3 slow cross-fade.
# Snow set 0: small, medium and large flakes on layers 10, 20 and 30.

    effect_no_wait 1, 0
    clear_scene_layers

    # A panorama twice the screen's width scrolls to its right half, then shakes.
    load_picture 0, "BG_WIDE", 2
    commit [1]
    wait 600
    scroll 0, 640, 0, 2500
    wait 2700
    shake 0, 16, 3, 900, 10, 4, 900
    wait 1000
    scroll 0, 0, 0, 1200
    wait 1400

    # Night falls and the snow comes in with the wind; a character stands among the flakes.
    load_picture 0, "BG_NIGHT", 3
    canvas 15, 640, 480
    load_picture_at 15, "CHR_HARU", 200, 40, 3
    commit [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]
    load_snow 0
    snow_in_pending 0, 3
    snow_in_pending 1, 3
    snow_in_pending 2, 3
    commit_snow [], 1, 1, 1
    wait 4000
    snow_out 0, 3
    snow_out 1, 3
    snow_out 2, 3
    fade_clear 15, 2
    wait 1200

    # A card on a 3D plane: tilted with perspective, drawn every other row,
    # then it turns half a turn about its vertical axis.
    canvas_plane3d 40, 640, 480, 640, 480, 1000, 1000, 1
    load_picture 40, "BG_DAY", 2
    place3d 40, 320, 240, 1400, 1500, 3000, 0
    commit [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]
    wait 700
    rotate3d 40, 0, 0, 0, 1, 18000, 2000, 2, 9000, 2000
    wait 2300

    # The zoom: the card shrinks to a third of the screen's width and grows back
    # while it spins about the viewing axis.
    plane3d 40, 640, 480, 1000, 1000, 0
    place3d 40, 320, 240, 1000, 0, 0, 0
    zoom_width 40, 213, 1200
    wait 1300
    spin3d 40, 0, 0, 0, 0, 0, 0, 1, 36000, 1500
    zoom_width 40, 640, 1500
    wait 1600
    free_layer 40

    # A short frame animation: the two characters in turn, looped, then stopped.
    load_picture 0, "BG_ROOM", 2
    commit [1]
    canvas 41, 640, 480
    load_frames 41, 180, 40, ["CHR_HARU", "CHR_YUKI"]
    loop_frames_pending 41, [(0, 300), (1, 600)]
    commit [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]
    wait 2500
    stop_frames 41
    wait 600
    fade_clear 41, 2
    wait 600
    effect_no_wait 0, 0
    result V[40]                            # the hub's scene: BG_ROOM stays (SEEN0903)
    set 2
    return_scenario
