# Left down, right down, both up: only the left release acts.
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
    text "三ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
