/*
 * Decodes the speaker and message text of one page into buffers in TextOutState and posts them as
 * a single reading entry when the page is shown. The first text or speaker call opens the page and
 * later ones build on it; showing the page closes it before any filter is applied, so its text
 * goes out at most once.
 */
#include "engine/textout/stream_text.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "platform/reading.h"

namespace q {
namespace {

constexpr uint8_t kCodeLead = 0xFF;
constexpr uint8_t kLineBreak = 0x01;
constexpr uint8_t kColourCode = 0x02;
// Codes 100 to 151 pick name records 0 to 51: code 103 reads names[3].
constexpr uint8_t kFirstNameCode = 100;
constexpr uint8_t kLastNameCode = 151;

// Appends one character (one or two bytes) when it fits whole.
bool put(char* dst, uint16_t& size, size_t capacity, const uint8_t* chr, size_t n) {
    if (size + n > capacity) return false;
    std::memcpy(dst + size, chr, n);
    size = uint16_t(size + n);
    return true;
}

// The characters of a name record's current name.
void put_name(const NameRecord& r, char* dst, uint16_t& size, size_t capacity) {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(r.current.data());
    // A name that fills its whole field has no terminator, so the scan is bounded by the field's
    // size.
    const size_t n = strnlen(r.current.data(), r.current.size());
    for (size_t i = 0; i < n;) {
        const size_t step = sjis_is_lead(s[i]) && i + 1 < n ? 2 : 1;
        if (!put(dst, size, capacity, s + i, step)) return;
        i += step;
    }
}

// A colour component: a tag byte, then one byte (tag 0) or a variable index.
bool skip_component(ByteReader& in) {
    uint8_t tag = 0;
    if (!in.u8(tag)) return false;
    // Three components with tag 0 take six bytes after the colour code; any other tag makes its
    // component three bytes long.
    in.skip(tag == 0 ? 1 : 2);
    return !in.failed();
}

void begin_page_if_new(StreamPage& p) {
    if (p.open) return;
    p.open = true;
    p.text_size = 0;  // the speaker stays while the window shows the name
}

void fill_page_entry(TextOutState& t, uint16_t scenario, uint16_t message, PagePass pass) {
    // The entry is reused from post to post: bytes past the two sizes may be left from an earlier
    // one, so only the sizes tell what is valid.
    ReadingEntry& e = t.out;
    e.kind = ReadingKind::Page;
    e.utf8 = false;
    e.skipped = pass == PagePass::Skipped;
    e.scenario = scenario;
    e.message = message;
    e.speaker_size = t.page.speaker_size;
    e.text_size = t.page.text_size;
    std::memcpy(e.speaker.data(), t.page.speaker.data(), t.page.speaker_size);
    std::memcpy(e.text.data(), t.page.text.data(), t.page.text_size);
    e.item_count = 0;
    e.picked = kReadingNoItem;
}

}  // namespace

uint16_t resolve_text_codes(const uint8_t* text, size_t n, const NameTable& names, char* dst, uint16_t size,
                            size_t capacity) {
    ByteReader in(text, n);
    uint8_t b = 0;
    while (in.u8(b)) {
        if (b == kCodeLead) {
            uint8_t code = 0;
            if (!in.u8(code)) break;
            if (code == kLineBreak) {
                const uint8_t nl = '\n';
                if (!put(dst, size, capacity, &nl, 1)) break;
            } else if (code == kColourCode) {
                if (!skip_component(in) || !skip_component(in) || !skip_component(in)) break;
            } else if (code >= kFirstNameCode && code <= kLastNameCode) {
                put_name(names[size_t(code - kFirstNameCode)], dst, size, capacity);
            }
            continue;
        }
        const size_t at = in.pos();
        // The reader already stands past `b`, so text[at] is the byte after it. A lead byte
        // without a valid trail goes out alone, and the byte after it is read afresh.
        const bool pair = sjis_is_lead(b) && at < n && sjis_is_trail(text[at]);
        const uint8_t chr[2] = {b, pair ? text[at] : uint8_t(0)};
        if (!put(dst, size, capacity, chr, pair ? 2 : 1)) break;
        if (pair) in.skip(1);
    }
    return size;
}

void stream_speaker(TextOutState& t, const uint8_t* name, size_t size, const NameTable& names) {
    if (!t.stream && !t.voice) return;
    begin_page_if_new(t.page);
    // Decoding from size 0 replaces the speaker, while stream_text decodes from text_size and so
    // joins the page's texts.
    t.page.speaker_size = resolve_text_codes(name, size, names, t.page.speaker.data(), 0, t.page.speaker.size());
}

void stream_text(TextOutState& t, const uint8_t* text, size_t size, const NameTable& names) {
    if (!t.stream && !t.voice) return;
    begin_page_if_new(t.page);
    t.page.text_size = resolve_text_codes(text, size, names, t.page.text.data(), t.page.text_size, t.page.text.size());
}

void stream_page_shown(TextOutState& t, Reading* out, uint16_t scenario, uint16_t message, PagePass pass,
                       bool name_shown) {
    if (!t.page.open) return;
    // Closed before the checks below, so a page that is filtered out does not run into the next
    // one.
    t.page.open = false;
    if (!name_shown) t.page.speaker_size = 0;
    if (!out || (!t.stream && !t.voice)) return;
    // A skipped page needs the stream and its switch; the voice alone does not get it.
    if (pass == PagePass::Skipped && !(t.stream && t.skipped_pages)) return;
    fill_page_entry(t, scenario, message, pass);
    out->post(t.out);
    t.focus_item = kReadingNoItem;
    if (pass == PagePass::Skipped) ++t.skipped;
    else ++t.pages;
}

void stream_drop_page(TextOutState& t) {
    // The text can stay: the next page resets its size when it opens.
    t.page.open = false;
    t.page.speaker_size = 0;
}

void stream_open_page(TextOutState& t, Reading* out, uint16_t scenario, bool name_shown) {
    stream_page_shown(t, out, scenario, 0, PagePass::Shown, name_shown);
}

}  // namespace q
