// The reading entries as their consumers take them, in UTF-8: one JSON object
// (the file and the WebSocket), one plain line (stdout), the page's text (the
// clipboard) and what the voice says. Each appends to a string kept by the
// caller, so that steady use reuses its memory.
#pragma once
#include <string>

#include "platform/fonts/sjis_unicode.h"
#include "platform/reading.h"

namespace q {

class ReadingFormat {
public:
    // Appends the entry's text of `n` bytes (Shift-JIS unless the entry says UTF-8).
    void text(const ReadingEntry& e, const char* p, size_t n, std::string& out) const;

    // {"type":"page","scenario":S,"message":M,"speaker":"…","text":"…","skipped":false}
    // {"type":"choice","scenario":S,"items":["…",…]}
    // {"type":"pick","scenario":S,"items":[…],"picked":I,"item":"…"}
    // Nothing for the entries only the voice takes.
    void json(const ReadingEntry& e, std::string& out) const;
    // "SPEAKER: TEXT" (line breaks as spaces), "[choice] A / B", "[picked] B".
    void line(const ReadingEntry& e, std::string& out) const;
    // The page's text; nothing for other entries.
    void clipboard(const ReadingEntry& e, std::string& out) const;
    // The speaker, then the text; a menu's items in order; a focused item,
    // caption or notice as it is. Nothing for a pick.
    void speech(const ReadingEntry& e, std::string& out) const;

private:
    void json_string(const ReadingEntry& e, const char* p, size_t n, std::string& out) const;
    SjisUnicodeTable table_;
    mutable std::string scratch_;  // a text before its escapes
};

}  // namespace q
