# A fresh layer takes the 800x600 picture's frame as its canvas and shows its top-left 640x480.
    message_window_off
    load_picture 0, "BIG", 0
    commit [1]
hold:
    click_wait
    jump hold
