; The load screen: loads slot 3 behind black, with a cross-fade.
    load_slot 3, "black", 2
    wait 1000
    end
