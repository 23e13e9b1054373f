/*
 * Produces the two texts of a starter game, its data description and its first story, by filling
 * placeholders in fixed raw strings. Both public functions take a UTF-8 title, make it fit the
 * quoting of the target format, and let replace_all() put it in wherever the placeholder stands.
 * The description also needs a product key, which is derived from the same title. The functions
 * keep no state and write no files; they return the finished text.
 */
#include <string>

#include "tools/game_template.h"

namespace q::tool {
namespace {

// TITLE and PRODUCT stand for the game's title and its product key name.
constexpr std::string_view kGameToml = R"(# The game data file (QUELON34.DAT) of TITLE, built by `qtool dat build`.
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
has_voices = 0                   # 1: the game has voices (KOE folder)
voice_ducking = 0                # 1: music and effects are lowered while a voice speaks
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
save_scenario = 900              # the save screen's scenario
load_scenario = 901              # the load screen's scenario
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
]
snow = []                        # snow sets: lists of up to three flake fields
bgm = []                         # music tracks: { name = 'TRACK', loop_start = BYTES }
)";

// TITLE stands here in a comment and inside a double-quoted text, and the second place is why the
// title has to pass through source_safe(). The first placeholder of the description, PRODUCT, is
// not used. The text is a raw string, so line breaks, quotes and indents reach the scenario source
// exactly as they stand here.
constexpr std::string_view kStory = R"(# The story of TITLE. Build the game with `qtool build .`; the scenario
# language is described in docs/scenario_language.md of quelon34.

.define ANSWER V[20]

    message_window_on
    text "TITLE"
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

// Goes through the text once from left to right and does not search what it has inserted.
// Replacing TITLE by "MY TITLE" therefore ends after each placeholder has been handled once. The
// searched word must not be empty: it would be found at the same position again and again, and the
// loop would not end.
std::string replace_all(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(what, pos);
        // This also copies the tail. When nothing more is found, at is npos, and substr() cuts the
        // huge count at - pos down to the characters that are left, so the append has to come
        // before the break.
        out.append(text.substr(pos, at - pos));
        if (at == std::string_view::npos) break;
        out.append(with);
        // Resumes behind the whole match: a five-letter placeholder found at 10 continues the
        // search at 15.
        pos = at + what.size();
    }
    return out;
}

// The product key: the title's ASCII letters and digits, or a fixed name.
std::string product_key(std::string_view title) {
    // The ranges are tested by hand so that the result does not depend on the locale. Bytes of
    // multi-byte UTF-8 characters fall outside all three ranges, whether char is signed or not.
    // "My Game 2!" gives "MyGame2".
    std::string key;
    for (char c : title)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) key += c;
    // A title written wholly in Japanese leaves nothing over and gets the fixed name. A longer key
    // is cut to 32 characters, which cannot split a character because only single-byte ones were
    // collected.
    return key.empty() ? std::string("NewGame") : key.substr(0, 32);
}

// Single quotes end a TOML literal string: the title is written without them.
std::string toml_safe(std::string_view title) { return replace_all(title, "'", "’"); }

// Double quotes end a scenario text.
std::string source_safe(std::string_view title) { return replace_all(title, "\"", "”"); }

}  // namespace

// The rectangles in this description repeat the positions that template_system_image() draws at,
// so the two must change together. The window frame, for example, is drawn at 0, 372 with a size
// of 540 x 108, which is the source left 0, right 540, top 372, bottom 480. Right and bottom are
// exclusive. The hot spots reach one pixel beyond their panels: the 40 x 20 grip at 546, 364 has
// the spot 545 to 587 by 363 to 385.
std::string template_game_toml(std::string_view title) {
    // The product key holds only ASCII letters and digits, so it can stand in a TOML literal
    // string without any quoting step.
    std::string out = replace_all(kGameToml, "PRODUCT", product_key(title));
    // The title goes in last, so a title that itself contains the word PRODUCT keeps it.
    return replace_all(out, "TITLE", toml_safe(title));
}

// Each format replaces only the quote that would end its own strings. The title It's "Day" becomes
// It's ”Day” here, but It’s "Day" in the description.
std::string template_story_source(std::string_view title) { return replace_all(kStory, "TITLE", source_safe(title)); }

}  // namespace q::tool
