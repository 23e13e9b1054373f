# Menu skip runs through the pages read before and stops at the first unread one.
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
    if V[10000] == 0 else second_time
    result V[10000]
    set 1
    jump done
second_time:
    text "三ページ目"
    page_wait
    text "四ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
