# Two pages that wait, in full screen.
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
