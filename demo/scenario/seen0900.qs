# The save screen, run in the second script context over the story: the
# four slots with their thumbnails and dates; a click on a slot writes the
# captured game there, 戻る or the right button goes back.
.define MX V[20980]
.define MY V[20981]
.define MB V[20982]
.define EXISTS V[20970]
.define YEAR V[20971]
.define MONTH V[20972]
.define DAY V[20973]
.define HOUR V[20974]
.define MINUTE V[20975]
.define SECOND V[20976]
.define BACK V[20999]

    load_picture_now 128, "SYS_SAVE", 2
    call_scenario 902
wait_click:
    click_position_wait MX, MY, MB
    if MB == 1 else back                       # the right button goes back
    if MX >= 500 && MX < 620 && MY >= 416 && MY < 456 else not_back
    jump back
not_back:
    if MX >= 80 && MX < 240 && MY >= 88 && MY < 208 else not1
    write_slot 1
    jump saved
not1:
    if MX >= 400 && MX < 560 && MY >= 88 && MY < 208 else not2
    write_slot 2
    jump saved
not2:
    if MX >= 80 && MX < 240 && MY >= 268 && MY < 388 else not3
    write_slot 3
    jump saved
not3:
    if MX >= 400 && MX < 560 && MY >= 268 && MY < 388 else not4
    write_slot 4
    jump saved
not4:
    jump wait_click
saved:
    wait 300
back:
    end
