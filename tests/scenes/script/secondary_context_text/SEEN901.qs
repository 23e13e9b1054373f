    text "どのスロットを読み込みますか？"
    page_wait
    result V[20001]
    set 7
    wait_noclick 100000
