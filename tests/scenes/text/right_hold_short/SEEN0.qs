# Holding the right button for more than 500 ms starts held skip.
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
    text "三ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
