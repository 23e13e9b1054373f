# The window's pieces, a named speech with a colour change over three lines,
# the wait cursor, then a question with a choice, on a black screen.
    name "ユキ"
    text "「朝からずっと空が\c{255,160,160}灰色\c{}で、窓の外もしんとしているね。雪、降るかな。帰りに公園へ寄ってみようよ」"
    page_wait
    text "どうする？"
    choice 160, ["公園へ寄る", "まっすぐ帰る"]
done:
    wait_noclick 1000000
    jump done
