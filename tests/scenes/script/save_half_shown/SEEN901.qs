    load_slot 1, "white", 0
    end
