# The slot list of the save and load screens (called from SEEN0900 and
# SEEN0901 in the second script context): each of the four slots that holds a
# save shows its thumbnail on layers 130-133 and its date "MM/DD HH:MM" in
# digit pictures on layers 140-171, inside the frames that SYS_SAVE and
# SYS_LOAD draw. Written by a small generator; the layout is regular.
.define EXISTS V[20970]
.define YEAR V[20971]
.define MONTH V[20972]
.define DAY V[20973]
.define HOUR V[20974]
.define MINUTE V[20975]
.define SECOND V[20976]
.define DX V[20960]
.define DY V[20961]
.define DV V[20962]
.define DL V[20963]

    canvas 130, 640, 480
    canvas 131, 640, 480
    canvas 132, 640, 480
    canvas 133, 640, 480
    canvas 140, 640, 480
    canvas 141, 640, 480
    canvas 142, 640, 480
    canvas 143, 640, 480
    canvas 144, 640, 480
    canvas 145, 640, 480
    canvas 146, 640, 480
    canvas 147, 640, 480
    canvas 148, 640, 480
    canvas 149, 640, 480
    canvas 150, 640, 480
    canvas 151, 640, 480
    canvas 152, 640, 480
    canvas 153, 640, 480
    canvas 154, 640, 480
    canvas 155, 640, 480
    canvas 156, 640, 480
    canvas 157, 640, 480
    canvas 158, 640, 480
    canvas 159, 640, 480
    canvas 160, 640, 480
    canvas 161, 640, 480
    canvas 162, 640, 480
    canvas 163, 640, 480
    canvas 164, 640, 480
    canvas 165, 640, 480
    canvas 166, 640, 480
    canvas 167, 640, 480
    canvas 168, 640, 480
    canvas 169, 640, 480
    canvas 170, 640, 480
    canvas 171, 640, 480
    read_slot_header 1, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else after1
    thumbnail_show_at 1, 130, 80, 88, 0
    result DV
    copy MONTH
    div 10
    result DX
    set 96
    result DY
    set 212
    result DL
    set 141
    call digit
    result DV
    copy MONTH
    mod 10
    result DX
    set 108
    result DY
    set 212
    result DL
    set 142
    call digit
    result DV
    copy DAY
    div 10
    result DX
    set 132
    result DY
    set 212
    result DL
    set 143
    call digit
    result DV
    copy DAY
    mod 10
    result DX
    set 144
    result DY
    set 212
    result DL
    set 144
    call digit
    result DV
    copy HOUR
    div 10
    result DX
    set 180
    result DY
    set 212
    result DL
    set 145
    call digit
    result DV
    copy HOUR
    mod 10
    result DX
    set 192
    result DY
    set 212
    result DL
    set 146
    call digit
    result DV
    copy MINUTE
    div 10
    result DX
    set 216
    result DY
    set 212
    result DL
    set 147
    call digit
    result DV
    copy MINUTE
    mod 10
    result DX
    set 228
    result DY
    set 212
    result DL
    set 148
    call digit
after1:
    read_slot_header 2, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else after2
    thumbnail_show_at 2, 131, 400, 88, 0
    result DV
    copy MONTH
    div 10
    result DX
    set 416
    result DY
    set 212
    result DL
    set 149
    call digit
    result DV
    copy MONTH
    mod 10
    result DX
    set 428
    result DY
    set 212
    result DL
    set 150
    call digit
    result DV
    copy DAY
    div 10
    result DX
    set 452
    result DY
    set 212
    result DL
    set 151
    call digit
    result DV
    copy DAY
    mod 10
    result DX
    set 464
    result DY
    set 212
    result DL
    set 152
    call digit
    result DV
    copy HOUR
    div 10
    result DX
    set 500
    result DY
    set 212
    result DL
    set 153
    call digit
    result DV
    copy HOUR
    mod 10
    result DX
    set 512
    result DY
    set 212
    result DL
    set 154
    call digit
    result DV
    copy MINUTE
    div 10
    result DX
    set 536
    result DY
    set 212
    result DL
    set 155
    call digit
    result DV
    copy MINUTE
    mod 10
    result DX
    set 548
    result DY
    set 212
    result DL
    set 156
    call digit
after2:
    read_slot_header 3, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else after3
    thumbnail_show_at 3, 132, 80, 268, 0
    result DV
    copy MONTH
    div 10
    result DX
    set 96
    result DY
    set 392
    result DL
    set 157
    call digit
    result DV
    copy MONTH
    mod 10
    result DX
    set 108
    result DY
    set 392
    result DL
    set 158
    call digit
    result DV
    copy DAY
    div 10
    result DX
    set 132
    result DY
    set 392
    result DL
    set 159
    call digit
    result DV
    copy DAY
    mod 10
    result DX
    set 144
    result DY
    set 392
    result DL
    set 160
    call digit
    result DV
    copy HOUR
    div 10
    result DX
    set 180
    result DY
    set 392
    result DL
    set 161
    call digit
    result DV
    copy HOUR
    mod 10
    result DX
    set 192
    result DY
    set 392
    result DL
    set 162
    call digit
    result DV
    copy MINUTE
    div 10
    result DX
    set 216
    result DY
    set 392
    result DL
    set 163
    call digit
    result DV
    copy MINUTE
    mod 10
    result DX
    set 228
    result DY
    set 392
    result DL
    set 164
    call digit
after3:
    read_slot_header 4, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else after4
    thumbnail_show_at 4, 133, 400, 268, 0
    result DV
    copy MONTH
    div 10
    result DX
    set 416
    result DY
    set 392
    result DL
    set 165
    call digit
    result DV
    copy MONTH
    mod 10
    result DX
    set 428
    result DY
    set 392
    result DL
    set 166
    call digit
    result DV
    copy DAY
    div 10
    result DX
    set 452
    result DY
    set 392
    result DL
    set 167
    call digit
    result DV
    copy DAY
    mod 10
    result DX
    set 464
    result DY
    set 392
    result DL
    set 168
    call digit
    result DV
    copy HOUR
    div 10
    result DX
    set 500
    result DY
    set 392
    result DL
    set 169
    call digit
    result DV
    copy HOUR
    mod 10
    result DX
    set 512
    result DY
    set 392
    result DL
    set 170
    call digit
    result DV
    copy MINUTE
    div 10
    result DX
    set 536
    result DY
    set 392
    result DL
    set 171
    call digit
    result DV
    copy MINUTE
    mod 10
    result DX
    set 548
    result DY
    set 392
    result DL
    set 172
    call digit
after4:
    return_scenario

# One digit picture DG0-DG9 for the value DV on layer DL - 1 at DX, DY.
digit:
    if DV == 0 else not0
    load_picture_at_now DL, "DG0", DX, DY, 0
    return
not0:
    if DV == 1 else not1
    load_picture_at_now DL, "DG1", DX, DY, 0
    return
not1:
    if DV == 2 else not2
    load_picture_at_now DL, "DG2", DX, DY, 0
    return
not2:
    if DV == 3 else not3
    load_picture_at_now DL, "DG3", DX, DY, 0
    return
not3:
    if DV == 4 else not4
    load_picture_at_now DL, "DG4", DX, DY, 0
    return
not4:
    if DV == 5 else not5
    load_picture_at_now DL, "DG5", DX, DY, 0
    return
not5:
    if DV == 6 else not6
    load_picture_at_now DL, "DG6", DX, DY, 0
    return
not6:
    if DV == 7 else not7
    load_picture_at_now DL, "DG7", DX, DY, 0
    return
not7:
    if DV == 8 else not8
    load_picture_at_now DL, "DG8", DX, DY, 0
    return
not8:
    if DV == 9 else not9
    load_picture_at_now DL, "DG9", DX, DY, 0
    return
not9:
    return
