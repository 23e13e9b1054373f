/*
 * Holds the starter game's data description and scenario sources as raw strings and fills in the
 * title and the parts that differ between the whole and the bare game. Nothing is parsed here:
 * replace_all swaps markers for text, after the title has lost the quote character that would end
 * its string. The scripts work together through shared variables: the story keeps its scene in
 * V[1] to V[3] for the redraw script, the save and load screens call the slot list, which reuses
 * their slot variable V[20950], and V[20999] tells the title screen that the player went back.
 */
#include <string>
#include <utility>
#include <vector>

#include "tools/game_template.h"

namespace q::tool {
namespace {

// TITLE and PRODUCT stand for the game's title and its product key name.
constexpr std::string_view kGameToml = R"(# The game data file (QUELON34.DAT) of TITLE, built by `qtool build`.
# Screen coordinates are pixels of the 640x480 screen, y downwards; *_source
# rectangles are pieces of the system image QUELON34.MCG (system.png here).
# A key left out takes the value written in the description `qtool new`
# makes; `qtool dat build --strict` refuses a description with missing keys.
tag = 'DAT'                      # the file's three-byte tag
reserved = 0                     # unused, kept as stored
window_title = 'TITLE'           # the window's title and the caption of messages
short_title = 'TITLE'            # the short title (the taskbar's)
product_key = 'PRODUCT'          # registry key: Software\Studio Quelon\PRODUCT
default_font = 'ＭＳ ゴシック'      # the message font's face name
initial_background = 'BLACK'     # what shows before the first picture
save_prefix = 'SAVE'             # slot files are SAV/SAVE0001.SAV, ...
hover_sound = ''                 # effect played when a choice item is hovered (MSE folder)
select_sound = ''                # effect played when a choice item is chosen
snow_option = 0                  # 1: the player may turn snow off in the options
default_snow = 0                 # 1: snow is on at the first start

[settings]                       # the player's settings at the first start
skip_unread = 0                  # 1: skipping also passes text not yet read
choice_in_skip = 0               # 1: stay in skip mode at a choice
startup_display = 1              # 1: start in a window, 0: full screen
text_speed = 30                  # milliseconds per character
auto_speed = 40                  # auto advance waits 5 x this per character
bg_red = 0                       # the message window's background colour,
bg_green = 16                    #   red, green and blue 0-255,
bg_blue = 48
bg_opacity = 60                  #   and its opacity in percent

[text]
lines = 3                        # lines of the message window
chars_per_line = 24              # full-width characters per line
glyph_size = 20                  # character cell height in pixels
sound_44k = 1                    # 1: the sound device runs at 44,100 Hz, 0: 22,050 Hz
has_voices = VOICES              # 1: the game has voices (KOE folder)
voice_ducking = VOICES           # 1: music and effects are lowered while a voice speaks
read_flag_bytes = 32             # read flags per scenario: 8 messages a byte
title_scenario = 0               # the scenario that shows the title page

[scenarios]
initial_transition = 2           # the transition of the first picture
no_title = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]   # scenarios during which the Title item is greyed

# The message window sits at the bottom of the screen: a name box above a
# 540x108 frame, three lines of 24 characters at 20 pixels, a drag grip at the
# top right and the two backlog buttons at the bottom right.
[layout]
thumbnail_code = 2               # slot thumbnails: 2 = 160x120
save_scenario = 900              # SAVE_SCREEN
load_scenario = 901              # LOAD_SCREEN
window_origin = { x = 70, y = 332 }                                 # the name row
background = { left = 50, top = 360, height = 108 }                 # the window's background
frame1_source = { left = 0, right = 540, top = 372, bottom = 480 }  # window frame
frame1_position = { x = 50, y = 360 }                               # where the frame goes
frame2_source = { left = 0, right = 10, top = 24, bottom = 52 }     # name box, left end
frame2_position = { x = 60, y = 328 }                               # where the name box goes
frame3_source = { left = 10, right = 20, top = 24, bottom = 52 }    # name box, right end
frame4_source = { left = 20, right = 40, top = 24, bottom = 52 }    # name box, middle
text_origin = { x = 70, y = 380 }                                   # the first line's top-left
area1 = { left = 50, top = 328, width = 540, height = 140 }         # the window's whole area
panel5_source = { left = 40, right = 80, top = 24, bottom = 44 }    # drag grip
panel5_position = { x = 546, y = 364 }                              # where the grip goes
hot_spot1 = { left = 545, right = 587, top = 363, bottom = 385 }    # the grip's hot spot
wait_cursor_bottom = 20                                             # 8 cells of 20x20 at the top left
area2 = { left = 500, top = 440, width = 88, height = 24 }          # the backlog buttons' area
panel6_source = { left = 80, right = 120, top = 24, bottom = 44 }   # backlog back
panel7_source = { left = 120, right = 160, top = 24, bottom = 44 }  # backlog back, pressed
panel6_position = { x = 502, y = 444 }                              # where it goes
hot_spot2 = { left = 501, right = 543, top = 443, bottom = 465 }    # its hot spot
panel8_source = { left = 160, right = 200, top = 24, bottom = 44 }  # backlog forward
panel9_source = { left = 200, right = 240, top = 24, bottom = 44 }  # backlog forward, pressed
panel8_position = { x = 546, y = 444 }                              # where it goes
hot_spot3 = { left = 545, right = 587, top = 443, bottom = 465 }    # its hot spot
# Choice bars: 32 pixels high, a 16-pixel end piece on each side of a
# one-pixel middle piece; bar A is the plain item, bar B the highlighted one.
bar_a = { left_piece_left = 0, left_piece_right = 16, middle_piece_left = 16, middle_piece_right = 17, right_piece_left = 17, right_piece_right = 33, top = 60, bottom = 92, ref_left = 0, ref_right = 33, band_top = 60, band_bottom = 92, baseline = 66 }
bar_b = { left_piece_left = 0, left_piece_right = 16, middle_piece_left = 16, middle_piece_right = 17, right_piece_left = 17, right_piece_right = 33, top = 100, bottom = 132, ref_left = 0, ref_right = 33, band_top = 100, band_bottom = 132, baseline = 106 }

[tables]
names = [ { name = '主人公', colour = 0xC0E0FF } ]      # names the player can change (text code 100 is the first)
speakers = [ { name = '案内', colour = 0xFFE0C0 } ]     # speakers whose names get their colour
transitions = [                                         # numbered from 0
  { mode = 0, duration = 0, softness = 0 },             # 0: cut
  { mode = 1, duration = 500, softness = 0 },           # 1: dither
  { mode = 2, duration = 500, softness = 0 },           # 2: cross-fade
  { mode = 3, duration = 1000, softness = 0 },          # 3: through white
MASK_TRANSITION]
snow = []                        # snow sets: lists of up to three flake fields
BGM_TABLE
)";

// The bare game's story: a title page, a message, a choice and a jump.
// It forbids saving, so that the menu offers neither Save nor Load: the bare
// game has no save or load screens.
constexpr std::string_view kBareStory = R"(# The story of @TITLE@. Build the game with `qtool build .`; the scenario
# language is described in docs/scenario_language.md of quelon34.

.define ANSWER V[20]

    forbid_saving           # no save or load screens: Save and Load stay grey
    message_window_on
    text "@TITLE@"
    page_wait
    name "案内"
    text "「ようこそ。ここから物語が始まります」"
    page_wait

ask:
    result ANSWER
    text "もう一度聞きますか？"
    choice 170, ["はい", "いいえ"]
    if ANSWER == 0 else done
    jump ask
done:
    text "おしまい"
    page_wait
    end
)";

// The whole game's title screen (SEEN0000).
constexpr std::string_view kTitle = R"(# The title screen of @TITLE@ (SEEN0000): はじめから starts the story
# (seen0001.src), つづきから runs the load screen (seen0901.src), 終わる ends
# the game. Saving is forbidden here; the story allows it.
#
# Build the game with `qtool build .`, play it with the command qtool build
# prints; the scenario language is docs/scenario_language.md of quelon34.

.define ANSWER V[20]
.define BACK V[20999]       # the load screen sets it to 1 when the player goes back

    forbid_saving
    load_picture_now 0, "TITLE", 2      # layer 0, transition 2 (cross-fade)
title:
    message_window_on
    result ANSWER
    text "@TITLE@"
    choice 170, ["はじめから", "つづきから", "終わる"]
    if ANSWER == 0 else not_new
    jump_scenario 1
not_new:
    if ANSWER == 1 else quit
    result BACK
    set 0
    start_load_screen
wait_back:                  # a load replaces this scenario; going back ends the wait
    wait 100
    if BACK != 0 else wait_back
    jump title
quit:
    end
)";

// The whole game's story (SEEN0001).
constexpr std::string_view kStoryScenario = R"(# The story of @TITLE@ (SEEN0001): a few pages with a speaker, the music,
# a voice, an effect, a mask wipe, the player's name typed into a field and a
# choice. Saving is allowed from here on (menu ｾｰﾌﾞ, screens seen0900-0902).
#
# What the scene shows is kept in variables of bank 0, which a save keeps:
# after a load the load screen redraws the scene from them (seen0903.src),
# since a load clears the scene layers and stops the sound. Whatever draws or
# plays something here sets its variable first.

.define BG V[1]             # the background: 0 none, 1 BG_ROOM, 2 BG_PARK
.define GUIDE V[2]          # 1 while the guide stands on layer 1
.define MUSIC V[3]          # 1 while the music THEME (BGM table entry 0) loops
.define ANSWER V[20]
.define NAME_OK V[22]

    clear_scene_layers
    allow_saving
    canvas 1, 640, 480
    message_window_on
    result BG
    set 1
    load_picture 0, "BG_ROOM", 4        # transition 4: the wipe by the mask WIPE
    commit [1]
    result MUSIC
    set 1
    bgm_fade_in_loop 0, 0, 1000         # entry 0 on music player 0, in over a second
    text "朝の光が部屋に差し込んでいる。今日から新しい物語が始まる。"
    page_wait
    result GUIDE
    set 1
    load_picture_at 1, "CHR_GUIDE", 380, 60, 2
    commit [0, 1]
    name "案内"
    voice "GUIDE01", 0                  # KOE/GUIDE01.KOE on voice slot 0
    text "「こんにちは。あなたのお名前を教えてください」"
    page_wait
    open_edit_field 0, 0, 220, 290, 200, 26   # field 0 edits name record 0
ask_name:
    text "お名前を入れてください。"
    page_wait
    check_edit_field 0, NAME_OK
    if NAME_OK == 1 else ask_name       # a name of blanks is asked again
    close_all_fields
    name "案内"
    text "「\N{0}さん、ようこそ。メニューのセーブで、いつでも保存できます」"
    page_wait
    se_once "CHIME", 0                  # MSE/CHIME.MSE on effect channel 0
    result ANSWER                       # before the question: a save at the choice
    name "案内"                         #   resumes at this command, so that a load
    text "「どこへ行きましょうか」"     #   asks the question again
    choice 170, ["公園へ行く", "部屋にいる"]
    if ANSWER == 0 else stay

    result GUIDE
    set 0
    fade_clear 1, 2
    result BG
    set 2
    load_picture 0, "BG_PARK", 4
    commit [1]
    text "公園には誰もいなかった。風が木々を揺らしている。"
    page_wait
    jump the_end

stay:
    name "案内"
    text "「では、ここでゆっくりしましょう」"
    page_wait

the_end:
    text "おしまい"
    page_wait
    result MUSIC
    set 0
    bgm_fade_out 0, 1000
    wait_noclick 1000
    jump_scenario 0
)";

// The save screen (SEEN0900).
constexpr std::string_view kSaveScreen = R"(# The save screen (SEEN0900), run in the second script context over the
# story when the player picks ｾｰﾌﾞ: the four slots with their thumbnails and
# dates (seen0902.src); a click on a slot writes the game captured when the
# screen opened there, 戻る or the right button goes back.
.define MX V[20980]
.define MY V[20981]
.define MB V[20982]
.define SLOT V[20950]

    message_window_off                  # the story's message window stays hidden here
    load_picture_now 128, "SYS_SAVE", 2
    call_scenario 902
wait_click:
    click_position_wait MX, MY, MB
    if MB == 1 else back                # the right button goes back
    if MX >= 500 && MX < 620 && MY >= 416 && MY < 456 else not_back
    jump back
not_back:
    call slot_at
    if SLOT != 0 else wait_click
    write_slot SLOT
    call_scenario 902                   # show the new thumbnail and date
    wait_noclick 400
back:
    message_window_on
    end

# SLOT = the slot under the click (1-4), 0 for none.
slot_at:
    result SLOT
    set 0
    if MX >= 80 && MX < 240 && MY >= 88 && MY < 208 else not1
    result SLOT
    set 1
not1:
    if MX >= 400 && MX < 560 && MY >= 88 && MY < 208 else not2
    result SLOT
    set 2
not2:
    if MX >= 80 && MX < 240 && MY >= 268 && MY < 388 else not3
    result SLOT
    set 3
not3:
    if MX >= 400 && MX < 560 && MY >= 268 && MY < 388 else not4
    result SLOT
    set 4
not4:
    return
)";

// The load screen (SEEN0901).
constexpr std::string_view kLoadScreen = R"(# The load screen (SEEN0901), run in the second script context from the
# title's つづきから or the menu's ﾛｰﾄﾞ: a click on a slot that holds a save
# loads it behind black; 戻る or the right button goes back, which the title
# sees in V[20999].
#
# load_slot covers the screen, fades the sound out and, once the cover is in,
# restores the story's scenario, position and bank-0 variables; the scene
# layers are cleared and the sound channels closed. This screen goes on under
# the cover: it redraws the scene from the story's variables (seen0903.src)
# before it ends, and the cover gives way to the redrawn scene.
.define MX V[20980]
.define MY V[20981]
.define MB V[20982]
.define SLOT V[20950]
.define EXISTS V[20970]
.define YEAR V[20971]
.define MONTH V[20972]
.define DAY V[20973]
.define HOUR V[20974]
.define MINUTE V[20975]
.define SECOND V[20976]
.define BACK V[20999]

    message_window_off                  # the message window stays hidden here
    load_picture_now 128, "SYS_LOAD", 2
    call_scenario 902
wait_click:
    click_position_wait MX, MY, MB
    if MB == 1 else back                # the right button goes back
    if MX >= 500 && MX < 620 && MY >= 416 && MY < 456 else not_back
    jump back
not_back:
    call slot_at
    if SLOT != 0 else wait_click
    read_slot_header SLOT, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else wait_click
    load_slot SLOT, "black", 2          # cover in black; transition 2 reveals the scene
    call_scenario 903                   # the restore has run: draw the scene again
    end
back:
    message_window_on
    result BACK
    set 1
    end

# SLOT = the slot under the click (1-4), 0 for none.
slot_at:
    result SLOT
    set 0
    if MX >= 80 && MX < 240 && MY >= 88 && MY < 208 else not1
    result SLOT
    set 1
not1:
    if MX >= 400 && MX < 560 && MY >= 88 && MY < 208 else not2
    result SLOT
    set 2
not2:
    if MX >= 80 && MX < 240 && MY >= 268 && MY < 388 else not3
    result SLOT
    set 3
not3:
    if MX >= 400 && MX < 560 && MY >= 268 && MY < 388 else not4
    result SLOT
    set 4
not4:
    return
)";

// The slot list (SEEN0902).
constexpr std::string_view kSlotList = R"(# The slot list of the save and load screens (called from SEEN0900 and
# SEEN0901): each of the four slots that holds a save shows its thumbnail
# (160x120, thumbnail_code 2 of game.toml) on layer 129 + slot and its date
# "MM/DD HH:MM" in the digit pictures DG0-DG9, eight layers a slot from 140,
# inside the frames SYS_SAVE and SYS_LOAD draw.
#
# A layer operand given in a variable counts from 1: the variable holds the
# layer plus one.
.define SLOT V[20950]
.define X V[20951]          # the slot frame's top-left corner
.define Y V[20952]
.define TL V[20953]         # the thumbnail's layer, plus one
.define DX V[20960]         # the next digit's place
.define DY V[20961]
.define DV V[20962]         # its value
.define DL V[20963]         # its layer, plus one
.define EXISTS V[20970]
.define YEAR V[20971]
.define MONTH V[20972]
.define DAY V[20973]
.define HOUR V[20974]
.define MINUTE V[20975]
.define SECOND V[20976]

    result SLOT
    set 1
next_slot:
    result X                # x = 80 + 320 * ((slot - 1) % 2)
    copy SLOT
    sub 1
    mod 2
    mul 320
    add 80
    result Y                # y = 88 + 180 * ((slot - 1) / 2)
    copy SLOT
    sub 1
    div 2
    mul 180
    add 88
    result TL
    copy SLOT
    add 130
    canvas TL, 640, 480     # the whole screen: the thumbnail goes at X, Y on it
    read_slot_header SLOT, EXISTS, YEAR, MONTH, DAY, HOUR, MINUTE, SECOND
    if EXISTS == 1 else after
    thumbnail_show_at SLOT, TL, X, Y, 0
    result DL
    copy SLOT
    sub 1
    mul 8
    add 141
    result DY
    copy Y
    add 124
    result DX
    copy X
    add 16
    result DV
    copy MONTH
    call two_digits
    result DX
    add 12                  # the '/' of the screen's picture
    result DV
    copy DAY
    call two_digits
    result DX
    add 24
    result DV
    copy HOUR
    call two_digits
    result DX
    add 12                  # the ':'
    result DV
    copy MINUTE
    call two_digits
after:
    result SLOT
    add 1
    if SLOT <= 4 else done
    jump next_slot
done:
    return_scenario

# DV as two digits at DX, DY on layers DL - 1 and DL; DX moves past them.
two_digits:
    result DV
    mod 100
    result V[20964]
    copy DV
    result DV
    div 10
    call digit
    result DV
    copy V[20964]
    mod 10
    call digit
    return

# The digit DV (0-9) at DX, DY on layer DL - 1; then DX += 12, DL += 1.
digit:
    canvas DL, 640, 480
    if DV == 0 else not0
    load_picture_at_now DL, "DG0", DX, DY, 0
    jump placed
not0:
    if DV == 1 else not1
    load_picture_at_now DL, "DG1", DX, DY, 0
    jump placed
not1:
    if DV == 2 else not2
    load_picture_at_now DL, "DG2", DX, DY, 0
    jump placed
not2:
    if DV == 3 else not3
    load_picture_at_now DL, "DG3", DX, DY, 0
    jump placed
not3:
    if DV == 4 else not4
    load_picture_at_now DL, "DG4", DX, DY, 0
    jump placed
not4:
    if DV == 5 else not5
    load_picture_at_now DL, "DG5", DX, DY, 0
    jump placed
not5:
    if DV == 6 else not6
    load_picture_at_now DL, "DG6", DX, DY, 0
    jump placed
not6:
    if DV == 7 else not7
    load_picture_at_now DL, "DG7", DX, DY, 0
    jump placed
not7:
    if DV == 8 else not8
    load_picture_at_now DL, "DG8", DX, DY, 0
    jump placed
not8:
    load_picture_at_now DL, "DG9", DX, DY, 0
placed:
    result DX
    add 12
    result DL
    add 1
    return
)";

// The scene's redraw after a load (SEEN0903).
constexpr std::string_view kRedraw = R"(# Draws the story's scene again from its bank-0 variables (SEEN0903),
# called by the load screen (seen0901.src) after the restore, under the
# covering picture: the background, the guide, the music. Pictures go in at
# once with transition 0 (a cut): the cover's own transition reveals them.
# Saving is allowed again, as it is everywhere in the story (a load from the
# title comes from where saving is forbidden), and the message window that
# the load screen hid shows again.
.define BG V[1]
.define GUIDE V[2]
.define MUSIC V[3]

    allow_saving
    message_window_on
    canvas 1, 640, 480
    if BG == 1 else not_room
    load_picture_now 0, "BG_ROOM", 0
not_room:
    if BG == 2 else not_park
    load_picture_now 0, "BG_PARK", 0
not_park:
    if GUIDE == 1 else no_guide
    load_picture_at_now 1, "CHR_GUIDE", 380, 60, 0
no_guide:
    if MUSIC == 1 else quiet
    bgm_loop 0, 0                       # entry 0 on music player 0
quiet:
    return_scenario
)";

// Copies text from left to right, putting "with" in place of each occurrence of "what". The search
// goes on behind each match and does not look at inserted text, so a replacement that contains
// "what" is not expanded again in the same call. "what" must not be empty: an empty one matches at
// pos without moving it, and the loop would not end. The match is case-sensitive, which lets the
// description keep title_scenario and "the Title item" while TITLE is replaced.
std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
    // The result is a separate string, so a caller may pass the string it then assigns to, as
    // template_game_toml does with out: the view stays valid until the assignment.
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(what, pos);
        // When nothing more is found, at is npos and at - pos exceeds what is left, so substr
        // stops at the end of the text and this same line copies the tail. With text "a@b@" and
        // "@" to replace, it appends "a", then "b", then an empty piece at pos 4.
        out.append(text.substr(pos, at - pos));
        // The exit has to stand between the two appends: earlier, the text behind the last match
        // would be lost; later, one replacement too many would be added.
        if (at == std::string_view::npos) break;
        out.append(with);
        // Steps over the whole match, so matches do not overlap: "aaa" searched for "aa" gives one
        // replacement and a remaining "a".
        pos = at + what.size();
    }
    return out;
}

// The product key: the title's ASCII letters and digits, or a fixed name.
std::string product_key(std::string_view title) {
    // The key goes into a single-quoted TOML string and a registry path, where letters and digits
    // need no escaping. "Star Road 2" gives StarRoad2; a title written entirely in kana and kanji
    // leaves the key empty and ends up as NewGame.
    std::string key;
    // Works on bytes: in UTF-8 every byte of a non-ASCII character is 0x80 or above and falls
    // outside the three ranges, whether char is signed or not, so such a character is dropped
    // whole. Plain comparisons also keep the result independent of the locale.
    for (char c : title)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    // The cut at 32 cannot split a character, since those kept are one byte each. Different titles
    // can share a key: "Star-Road" and "Star Road" both give StarRoad.
    return key.empty() ? std::string("NewGame") : key.substr(0, 32);
}

// Single quotes end a TOML literal string: the title is written without them.
std::string toml_safe(std::string_view title) { return replace_all(title, "'", "’"); }

// Double quotes end a scenario text.
std::string source_safe(std::string_view title) { return replace_all(title, "\"", "”"); }

}  // namespace

// Fills the markers of kGameToml one after another, each call scanning the result of the one
// before. A marker has to be replaced for both kinds: one left in would reach game.toml, where a
// bare VOICES, for example, is not a TOML value. A new marker must not occur inside other words of
// the description.
std::string template_game_toml(std::string_view title, TemplateKind kind) {
    // What differs between the kinds hangs on this flag; the layout, the settings and the scenario
    // numbers 900 and 901 are the same in both.
    const bool whole = kind == TemplateKind::Whole;
    // The key has a marker of its own because it is not the title: TITLE keeps spaces and
    // non-ASCII characters, the key does not. The marker stands twice, as the value and in the
    // comment that shows the registry path.
    std::string out = replace_all(kGameToml, "PRODUCT", product_key(title));
    // Fills both has_voices and voice_ducking. The whole game brings a voice,
    // sounds/voice/GUIDE01.wav, which its story plays; the bare story has no voice command. The
    // values have to be plain digits, as the marker stands unquoted.
    out = replace_all(out, "VOICES", whole ? "1" : "0");
    // This text and the next one land in the comments of two neighbouring lines, save_scenario and
    // load_scenario. For the bare game they form one sentence that runs from the first line into
    // the second, so edit them as a pair, and without line breaks, which would end the comment
    // early.
    out = replace_all(out, "SAVE_SCREEN", whole ? "the save screen's scenario (seen0900.src)"
                                                : "the save screen's scenario; story.src forbids saving, so the");
    out = replace_all(out, "LOAD_SCREEN", whole ? "the load screen's scenario (seen0901.src)"
                                                : "  game offers neither Save nor Load and has neither screen");
    // The marker stands directly before the array's closing bracket. The whole game's row ends in
    // a # comment, so its line break is needed: without it the bracket would become part of the
    // comment and the array would stay open. For the bare game the marker vanishes and the bracket
    // follows entry 3 on a line of its own. Rows count from 0, so this one is transition 4, which
    // the story uses for BG_ROOM and BG_PARK; a row put in before it would shift that number.
    out = replace_all(out, "MASK_TRANSITION",
                      whole ? "  { mode = 4, mask = 'WIPE', duration = 800, softness = 32 },  # 4: a wipe by the mask WIPE "
                              "(masks/WIPE.png)\n"
                            : "");
    // The loop start is written out as text and has to equal kTemplateMusicLoopStart: 2 * 22050 =
    // 44100 frames, where the opening chords of template_music give way to the melody. THEME is
    // entry 0, the number that the story and the redraw script play. A text that runs over two
    // lines needs a # on the second as well.
    out = replace_all(out, "BGM_TABLE",
                      whole ? "bgm = [ { name = 'THEME', loop_start = 44100 } ]  # music: BGM/THEME.BGM (sounds/bgm/THEME.wav),\n"
                              "                                                  #   looped from sample frame 44,100 (2 s at 22,050 Hz)"
                            : "bgm = []                         # music: { name = 'TRACK', loop_start = FRAME }, the loop start\n"
                              "                                 #   in sample frames (44,100 is one second at 44,100 Hz)");
    // The title goes in last, so that a title containing a marker such as SAVE_SCREEN appears
    // unchanged in the title fields. A TOML literal string has no escapes, so the single quote has
    // to be replaced rather than escaped, while backslashes and double quotes can stay: "Anna's
    // Day" becomes "Anna’s Day".
    return replace_all(out, "TITLE", toml_safe(title));
}

// Both kinds store the result as story.src, but it covers different ground: for the whole game it
// is only the title screen, which jumps to scenario 1 or starts the load screen; for the bare game
// it is the complete story.
std::string template_story_source(std::string_view title, TemplateKind kind) {
    // The marker is @TITLE@ rather than TITLE because the title screen also loads a picture named
    // "TITLE", which must keep its name. The title lands in a # comment and in a double-quoted
    // text. json_string in the test cases turns a double quote into the same ” as source_safe,
    // which keeps the expected message.text in step with the screen: Say "Hi" becomes Say ”Hi” in
    // both, so change the two together.
    return replace_all(kind == TemplateKind::Whole ? kTitle : kBareStory, "@TITLE@", source_safe(title));
}

// The file names carry the numbers that the scripts and the description use: jump_scenario 1,
// call_scenario 902 and 903, save_scenario 900 and load_scenario 901. The coordinates in the
// scripts are tied to slot_screen in the pictures: slot 4 has (4 - 1) % 2 = 1 and (4 - 1) / 2 = 1,
// so its frame is at x = 80 + 320 = 400 and y = 88 + 180 = 268, and slot_at accepts clicks from
// there up to, but not including, 560 and 388.
std::vector<std::pair<std::string, std::string>> template_scenario_sources(std::string_view title) {
    // Only the story mentions the title; the other four have no marker and are copied as they
    // stand. The slot list puts thumbnails on layers 130 to 133 and digits on 140 to 171, eight a
    // slot: slot 4 starts at (4 - 1) * 8 + 141 = 165, which means layer 164, since a variable
    // holds the layer plus one. More digits in a date would run into the next slot's layers.
    return {{"seen0001.src", replace_all(kStoryScenario, "@TITLE@", source_safe(title))},
            {"seen0900.src", std::string(kSaveScreen)},
            {"seen0901.src", std::string(kLoadScreen)},
            {"seen0902.src", std::string(kSlotList)},
            {"seen0903.src", std::string(kRedraw)}};
}

}  // namespace q::tool
