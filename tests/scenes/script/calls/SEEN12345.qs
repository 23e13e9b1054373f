    result V[3]
    set 12345
    end
