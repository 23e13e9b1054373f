    write_slot 1
    end
