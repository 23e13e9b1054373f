# Enter does not advance while Ctrl is held (and held skip stops at the unread page).
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
