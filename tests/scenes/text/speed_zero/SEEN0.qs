# With text speed 0 the whole page shows at once.
    text "あいうえおかきくけこ"
    page_wait
done:
    wait_noclick 1000000
    jump done
