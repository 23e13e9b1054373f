# Two voiced pages: the click at 1 s stops the first voice while it speaks;
# the second voice is left to end by itself.
    message_window_on
    voice "YUKI01", 0
    text "一"
    page_wait
    wait 1000
    voice "YUKI02", 0
    text "二"
    page_wait
done:
    wait 1000000
    jump done
