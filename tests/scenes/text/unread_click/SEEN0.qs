# A click does not hurry an unread page while unread text may not be skipped.
    text "あいうえおかきくけこ"
    page_wait
done:
    wait_noclick 1000000
    jump done
