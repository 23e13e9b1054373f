# With text speed 30 one character shows once more than 30 ms have passed.
    text "あいうえおかきくけこ"
    page_wait
done:
    wait_noclick 1000000
    jump done
