# A dither, a soft wipe from the left and a white fade between two pictures,
# caught half-way.
    message_window_off
    load_picture 0, "A", 0
    commit [1]
    wait 300
    load_picture 0, "B", 1
    commit [1]
    wait 1000
    load_picture 0, "A", 5
    commit [1]
    wait 1200
    load_picture 0, "B", 4
    commit [1]
hold:
    click_wait
    jump hold
