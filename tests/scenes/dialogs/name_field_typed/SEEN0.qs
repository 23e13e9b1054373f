# A name entry: the field edits the player's name (record 0); the check lets
# only a name with something other than blanks through.
    message_window_on
    open_edit_field 0, 0, 200, 150, 240, 24
ask:
    text "名前を入れてください"
    page_wait
    check_edit_field 0, V[30]
    if V[30] == 1 else blank
    close_all_fields
    wait_noclick 20         # the idle pass commits the name into the table
    text "\N{0}さん、よろしく"
    page_wait
done:
    wait_noclick 1000000
    jump done
blank:
    text "名前がありません"
    page_wait
    jump done
