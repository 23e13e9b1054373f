# The second time the page is read: a click reveals it whole.
    text "あいうえおかきくけこ"
    page_wait
done:
    wait_noclick 1000000
    jump done
