# The demo's short story (SEEN0120): a title, two speakers with their colours,
# line-end punctuation in the reserved column, a quoted speech over several
# lines, a choice that branches, and the graphics transitions in context.
# The backlog holds every page (wheel up or Page Up while a page waits).
#
# Sound: the music SNOW (BGM table entry 0) fades in on player 0 and loops,
# Yuki's first and last lines are voiced on slot 0 (a click stops a voice that
# still speaks; the music is lowered while she speaks), a bell rings in the park,
# and the music fades out at the end.
#
# Layers: 0 the background, 1 and 2 the characters. Transitions (QUELON34.DAT):
# 0 cut, 1 dither, 2 cross-fade, 3 slow cross-fade, 4 white fade, 5-7 wipes, 8 iris.
#
# What the scene shows is noted in bank-0 variables before it is drawn, since a
# save keeps them: a load clears the scene and stops the music, and the load
# screen draws them again from these (SEEN0903).

.define CHOICE V[30]
.define BG V[40]            # layer 0: 0 none, 1 BG_NIGHT, 2 BG_ROOM, 3 BG_DAY
.define HARU V[41]          # 1 while Haru stands on layer 1
.define YUKI V[42]          # 1 while Yuki stands on layer 2
.define MUSIC V[43]         # 1 while SNOW loops on music player 0

    canvas 1, 640, 480
    canvas 2, 640, 480
    message_window_on
    result MUSIC
    set 1
    bgm_fade_in_loop 0, 0, 2000

    # Title.
    result BG
    set 1
    load_picture 0, "BG_NIGHT", 3
    commit [1]
    text "\c{255,230,160}　　　　　　　　　雪の日\c{}\n\n　　　　　　　　QUELON34 デモ物語"
    page_wait

    # Morning in the room.
    result BG
    set 2
    load_picture 0, "BG_ROOM", 2
    commit [1]
    text "空はどこまでも低く、雲は重たく町の上に垂れていた。\c{160,200,255}雪の匂い\c{}がする、とハルは思った。"
    page_wait
    result YUKI
    set 1
    load_picture_at 2, "CHR_YUKI", 330, 40, 2
    commit [0, 0, 1]
    name "ユキ"
    voice "YUKI01", 0
    text "「ねえハル、朝からずっと空が灰色で、窓の外も静かだね。\n　雪、降るかな」"
    page_wait
    result HARU
    set 1
    load_picture_at 1, "CHR_HARU", 60, 40, 5
    commit [0, 1]
    name "ハル"
    text "「天気予報では、夕方から降るって言ってたよ」"
    page_wait
    text "\N{0}はそう言って、ユキの顔を見た。ユキは少しだけ笑った。"
    page_wait

    # The choice. A save at a choice resumes at the last result before it, so
    # that comes before the question: a load asks it again.
    result CHOICE
    name "ユキ"
    text "「帰りに、公園へ寄っていかない？」"
    choice 160, ["公園へ寄る", "まっすぐ帰る"]
    if CHOICE == 0 else home

park:
    result HARU
    set 0
    result YUKI
    set 0
    fade_clear 1, 2
    fade_clear_pending 2, 2
    commit [0, 1, 1]
    result BG
    set 1
    load_picture 0, "BG_NIGHT", 8
    commit [1]
    se_once "BELL", 0
    text "夕方の公園には誰もいなかった。街灯の下で、最初の雪がひとひら落ちてきた。"
    page_wait
    name "ユキ"
    voice "YUKI02", 0
    text "「ほら、降ってきた！」"
    page_wait
    jump end_of_story

home:
    result HARU
    set 0
    result YUKI
    set 0
    fade_clear 1, 4
    fade_clear_pending 2, 4
    commit [0, 1, 1]
    result BG
    set 3
    load_picture 0, "BG_DAY", 6
    commit [1]
    text "二人はまっすぐ家に帰った。夜になって窓を開けると、町はもう\c{200,220,255}真っ白\c{}だった。"
    page_wait
    name "ハル"
    text "「明日は、雪だるまを作ろう」"
    page_wait

end_of_story:
    text "\c{255,230,160}おしまい\c{}"
    page_wait
    result MUSIC
    set 0
    bgm_fade_out 0, 2000
    result BG
    set 0
    fade_clear 0, 2
    commit [1]
    wait 600
    return_scenario
