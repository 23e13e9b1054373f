# The load screen, run in the second script context (from the title's Load
# or the menu's Load): a click on a slot that holds a save loads it behind
# black with a cross-fade; 戻る or the right button goes back, which the title
# sees in V[20999]. The load clears the scene layers and stops the sound; this
# screen runs on under the black cover and draws the saved scene again from
# the story's variables (SEEN0903) before it ends and the cover gives way.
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

    load_picture_now 128, "SYS_LOAD", 2
    call_scenario 902
wait_click:
    click_position_wait MX, MY, MB
    if MB == 1 else back                       # the right button goes back
    if MX >= 500 && MX < 620 && MY >= 416 && MY < 456 else not_back
    jump back
not_back:
    if MX >= 80 && MX < 240 && MY >= 88 && MY < 208 else not1
    read_slot_header 1, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else wait_click
    load_slot 1, "black", 2
    jump loading
not1:
    if MX >= 400 && MX < 560 && MY >= 88 && MY < 208 else not2
    read_slot_header 2, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else wait_click
    load_slot 2, "black", 2
    jump loading
not2:
    if MX >= 80 && MX < 240 && MY >= 268 && MY < 388 else not3
    read_slot_header 3, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else wait_click
    load_slot 3, "black", 2
    jump loading
not3:
    if MX >= 400 && MX < 560 && MY >= 268 && MY < 388 else not4
    read_slot_header 4, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else wait_click
    load_slot 4, "black", 2
    jump loading
not4:
    jump wait_click
loading:
    call_scenario 903
    end
back:
    result BACK
    set 1
    end
