# The demo's first scenario: a greeting, then a menu of the other scenarios.
# The menu's answer lands in V[20] (the result variable) and is shown again by
# the branch it takes; V[21] counts the visits to the menu.

.define ANSWER V[20]
.define VISITS V[21]
.define SHOWCASE 100
.define STORY 120

    message_window_on
    name "案内"
    text "「QUELON34 のデモへようこそ」"
    page_wait
    text "見たいものを選んでください。"
    page_wait

menu:
    result VISITS
    add 1
    result ANSWER
    text "どれにしますか？"
    choice 170, ["短い物語", "変数と計算", "待ち時間", "絵と場面転換", "終わる"]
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
    name "案内"
    text "「ありがとうございました」"
    page_wait
    end
