# A page that waits; the window's close is answered いいえ with Enter.
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
