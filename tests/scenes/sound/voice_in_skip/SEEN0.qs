# While Ctrl holds the skip, a voice command plays nothing and leaves no voice
# requested; after Ctrl is let go and the page is clicked, the same command speaks.
    wait 500
    voice "YUKI02", 0
    message_window_on
    text "一"
    page_wait
    voice "YUKI02", 1
done:
    wait 1000000
    jump done
