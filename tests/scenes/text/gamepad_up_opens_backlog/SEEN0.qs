# Up pages back into the backlog as Page Up does; Down pages forward and out again.
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
