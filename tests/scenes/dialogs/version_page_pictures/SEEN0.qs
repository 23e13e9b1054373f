# A page that waits.
    text "一ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
