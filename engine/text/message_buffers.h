// The message window's buffers, sized from the text block of the game data:
// the two cell stores of the backlog and the text and name glyph planes.
#pragma once

namespace q {

struct GameConfig;
struct TextState;
struct MessageGeometry;
struct TextGeometry;

// The page geometry of a text block: W = N + 1 columns, 2W cells a line.
MessageGeometry message_geometry(const TextGeometry& text);

// Sets the geometry up and makes the buffers (start-up, and again after a
// disc change); larger buffers are reused.
void create_message_buffers(TextState& t, const GameConfig& config);

}  // namespace q
