; The save screen: writes slot 3 at once.
    write_slot 3
    end
