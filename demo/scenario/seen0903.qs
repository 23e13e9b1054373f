# The scene drawn again after a load (called by the load screen, SEEN0901,
# under its black cover): the background, the characters and the music that
# the story's bank-0 variables say were there when the game was saved. The
# pictures go in at once with a cut; the cover's cross-fade reveals them.
# Saving is allowed again, as it is wherever a game can be saved (a load from
# the title comes from where it is forbidden).
.define BG V[40]            # layer 0: 0 none, 1 BG_NIGHT, 2 BG_ROOM, 3 BG_DAY
.define HARU V[41]          # Haru on layer 1
.define YUKI V[42]          # Yuki on layer 2
.define MUSIC V[43]         # SNOW (BGM entry 0) looping on music player 0

    allow_saving
    canvas 1, 640, 480
    canvas 2, 640, 480
    if BG == 1 else not_night
    load_picture_now 0, "BG_NIGHT", 0
not_night:
    if BG == 2 else not_room
    load_picture_now 0, "BG_ROOM", 0
not_room:
    if BG == 3 else not_day
    load_picture_now 0, "BG_DAY", 0
not_day:
    if HARU == 1 else no_haru
    load_picture_at_now 1, "CHR_HARU", 60, 40, 0
no_haru:
    if YUKI == 1 else no_yuki
    load_picture_at_now 2, "CHR_YUKI", 330, 40, 0
no_yuki:
    if MUSIC == 1 else quiet
    bgm_loop 0, 0
quiet:
    return_scenario
