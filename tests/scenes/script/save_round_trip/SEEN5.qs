; Called from scenario 0: a local call, then the save request.
    call inner
    end
inner:
    request_save_screen
    wait 200
    wait 100000
    return
