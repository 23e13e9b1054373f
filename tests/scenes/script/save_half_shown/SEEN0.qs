; A save taken while the first page is still being revealed, loaded after the
; story has gone on: the story restarts that page's text, so V[8], counted
; after the page, is back at 0 and the first page waits again.
    message_window_on
    text "ＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡ"
    page_wait
    result V[8]
    add 1
    text "ＢＢＢ"
    page_wait
    wait 100000
    end
