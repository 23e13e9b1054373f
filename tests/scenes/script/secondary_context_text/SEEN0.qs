; The story starts the load screen, which asks its question in the message
; window: the second context's text is shown there, and its page wait does not
; hold it (it goes on to its own wait).
    message_window_on
    start_load_screen
rest:
    wait_noclick 1000
    jump rest
