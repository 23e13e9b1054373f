# The demo's title screen: the opening movie plays over it once (a click ends
# it), then New game starts the hub (scenario 10), Load runs the
# load screen (scenario 901), Quit ends the game. The load screen sets
# V[20999] when the player goes back instead of loading.
.define ANSWER V[20]
.define BACK V[20999]

    forbid_saving
    load_picture_now 0, "TITLE", 2
    movie_once "OPENING.MPG"
title:
    message_window_on
    result ANSWER
    text "ようこそ"
    choice 170, ["はじめから", "つづきから", "終わる"]
    if ANSWER == 0 else not_new
    jump_scenario 10
not_new:
    if ANSWER == 1 else quit
    result BACK
    set 0
    start_load_screen
wait_back:
    wait 100
    if BACK != 0 else wait_back
    jump title
quit:
    end
