// The message text (0x00) and speaker name (0x01) commands' work on the page:
// starting a page, laying the text out, rasterising the new cells and reading
// the read flag of the message wait that follows.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/text/page_layout.h"

namespace q {

struct Engine;
struct GameConfig;
struct GlyphWork;
struct MessageState;
struct SessionState;
struct UserSettings;
struct PageGrid;
struct TextState;

enum class AfterName : bool { No = false, Yes = true };

// `text` is the descrambled operand (at most 380 bytes). `after_name`: the
// command follows a speaker name in the same command. False when the window's
// buffers do not exist yet and nothing was shown.
bool show_message_text(Engine& eng, const uint8_t* text, size_t size, AfterName after_name);

// Whether the page's message has been read, known ahead of its wait so that the
// reveal and skip rules apply while it is revealed; an unread page ends menu
// skip unless unread text may be skipped.
void note_page_read(MessageState& m, SessionState& session, const UserSettings& settings, bool read);

// `name` is the descrambled speaker name (at most 76 bytes); its colour comes
// from the game's speaker table, its codes read `sources`.
void show_speaker_name(TextState& t, GlyphWork& glyphs, const GameConfig& config, const TextSources& sources,
                       const uint8_t* name, size_t size);

// Where the text codes read names and variables (the script's).
TextSources text_sources(const GameConfig& config, const int32_t* variables, size_t variable_count);

// The text plane's grid for the geometry.
PageGrid page_grid(const TextState& t);

// Rasterises the page's cells that are not yet in the text plane (all of them
// when its laid-out count is 0), and its name into the name plane.
void rasterise_view_text(TextState& t, GlyphWork& glyphs);
void rasterise_view_name(TextState& t, GlyphWork& glyphs);

}  // namespace q
