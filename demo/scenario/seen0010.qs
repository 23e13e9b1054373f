# The demo's hub, started from the title's New game: a greeting, then a menu
# of the other scenarios. Saving is allowed from here on.
# The menu's answer lands in V[20] (the result variable) and is shown again by
# the branch it takes; V[21] counts the visits to the menu. The player's name
# (name record 0, written \N{0}) is typed into a field above the message
# window; V[22] holds its check, and a name of blanks is asked again.

.define ANSWER V[20]
.define VISITS V[21]
.define NAME_OK V[22]
.define SHOWCASE 100
.define EFFECTS 101
.define STORY 120

    clear_scene_layers
    result V[40]            # no background (the scene's variables: SEEN0903)
    set 0
    allow_saving
    message_window_on
    name "案内"
    text "「QUELON34 のデモへようこそ」"
    page_wait
    open_edit_field 0, 0, 220, 290, 200, 26
ask_name:
    text "お名前を入れてください。"
    page_wait
    check_edit_field 0, NAME_OK
    if NAME_OK == 1 else ask_name
    close_all_fields
    wait_noclick 20
    text "\N{0}さん、見たいものを選んでください。"
    page_wait

menu:
    result VISITS
    add 1
    # The first time, a movie loops over the menu until a click.
    if VISITS == 1 else menu_shown
    movie_loop "MENU.MPG"
menu_shown:
    result ANSWER
    text "どれにしますか？"
    choice 170, ["短い物語", "変数と計算", "待ち時間", "絵と場面転換", "終わる", "動きと雪"]
    if ANSWER == 0 else not_story
    call_scenario STORY
    jump menu
not_story:
    if ANSWER == 1 else not_variables
    text "二番目、変数と計算です。"
    page_wait
    call_scenario 1
    jump menu
not_variables:
    if ANSWER == 2 else not_waits
    text "三番目、待ち時間です。"
    page_wait
    call_scenario 2
    jump menu
not_waits:
    if ANSWER == 3 else not_pictures
    text "四番目、絵と場面転換です。"
    page_wait
    call_scenario SHOWCASE
    jump menu
not_pictures:
    if ANSWER == 5 else not_effects
    text "六番目、動きと雪と立体です。"
    page_wait
    call_scenario EFFECTS
    jump menu
not_effects:
    name "案内"
    text "「ありがとうございました」"
    page_wait
    jump_scenario 0
