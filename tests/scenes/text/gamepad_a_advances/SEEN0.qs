# The gamepad's A advances as Enter does.
    text "一ページ目"
    page_wait
    text "二ページ目"
    page_wait
done:
    wait_noclick 1000000
    jump done
