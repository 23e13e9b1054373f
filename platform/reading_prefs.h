// Where the text as it is read goes and whether the game reads it aloud: the
// text outputs chosen with --text-out or on the option dialog's reading page,
// kept in the engine's own configuration file beside display.conf,
// $XDG_CONFIG_HOME/quelon34/reading.conf (else ~/.config/quelon34/), never in
// the game's system save:
//
//   # quelon34 reading
//   stream = off            (on or off: the menu's text-stream toggle)
//   outputs = clipboard, ws://127.0.0.1:6677, /home/me/lines.jsonl, stdout
//   skipped_pages = no      (yes: pages passed while fast-forwarding go out too)
//   voice = off             (on or off: self-voicing)
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace q {

constexpr uint16_t kDefaultStreamPort = 6677;

// One output of the text stream, as --text-out names it.
struct TextTarget {
    enum class Kind : uint8_t { Stdout, Clipboard, WebSocket, File };
    Kind kind = Kind::Stdout;
    uint16_t port = 0;  // WebSocket: on 127.0.0.1
    std::string path;   // File: JSON lines appended
    bool operator==(const TextTarget&) const = default;
};

// "stdout", "clipboard", "ws://127.0.0.1:PORT" (or ws://localhost:PORT) or a
// file ending in ".jsonl". A WebSocket on any other address is refused: the
// stream listens on the loopback address only, so that no other machine reads it.
Result<TextTarget> parse_text_target(std::string_view text);
std::string text_target_name(const TextTarget& t);

struct ReadingPrefs {
    bool stream = false;
    bool voice = false;
    bool skipped_pages = false;
    std::vector<TextTarget> outputs;
    bool operator==(const ReadingPrefs&) const = default;

    bool has(TextTarget::Kind kind) const;
    // The WebSocket's port: the output's, else the default.
    uint16_t port() const;
    // Adds or removes the output of this kind (the WebSocket on `port`).
    void set(TextTarget::Kind kind, bool on, uint16_t port = kDefaultStreamPort);
};

std::string reading_prefs_path();
Result<ReadingPrefs> parse_reading_prefs(std::string_view text, const std::string& name);
std::string reading_prefs_text(const ReadingPrefs& prefs);
// The defaults when the file does not exist; a damaged file is reported on
// stderr (naming it and the line) and gives the defaults.
ReadingPrefs load_reading_prefs(const std::string& path);
Status save_reading_prefs(const std::string& path, const ReadingPrefs& prefs);

}  // namespace q
