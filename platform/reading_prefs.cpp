/*
 * Reading settings are converted between their file's text and ReadingPrefs. Loading reads the
 * text and hands each key and value to parse_pair(), which passes output lists on to
 * parse_text_target(); saving writes the same keys and words back, with text_target_name() as the
 * counterpart for outputs. Parse errors travel up as results, and load_reading_prefs() is where
 * they turn into a log line and default settings.
 */
#include "platform/reading_prefs.h"
#include "platform/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/log.h"

namespace q {
namespace {

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

Result<uint16_t> parse_port(std::string_view text, std::string_view whole) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing `end` rejects trailing characters, as in "80x", and the range test rejects "0" and
    // "70000". `whole` serves only to quote the full setting in the message.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535)
        return Error{"\"" + std::string(whole) + "\": the port must be a number from 1 to 65535"};
    return uint16_t(value);
}

// The match is exact, including case, and `out` keeps its value on an error.
Status parse_switch(std::string_view value, std::string_view on, std::string_view off, bool& out) {
    if (value == on) out = true;
    else if (value == off) out = false;
    else return Error{"expected " + std::string(on) + " or " + std::string(off) + ", not \"" + std::string(value) + "\""};
    return {};
}

Status parse_outputs(std::string_view value, ReadingPrefs& out) {
    // Cleared first, so a repeated `outputs` setting replaces the earlier one and an empty value
    // means no outputs.
    out.outputs.clear();
    while (!value.empty()) {
        const size_t comma = value.find(',');
        const std::string_view one = trim(value.substr(0, comma));
        // Without a comma the rest becomes empty and ends the loop. "stdout,, stdout" yields one
        // target: the empty part is skipped and the repeat is found in the list.
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        if (one.empty()) continue;
        Result<TextTarget> t = parse_text_target(one);
        if (!t) return t.error();
        if (std::find(out.outputs.begin(), out.outputs.end(), *t) == out.outputs.end()) out.outputs.push_back(*t);
    }
    return {};
}

Status parse_pair(std::string_view key, std::string_view value, ReadingPrefs& out) {
    if (key == "stream") return parse_switch(value, "on", "off", out.stream);
    if (key == "voice") return parse_switch(value, "on", "off", out.voice);
    if (key == "skipped_pages") return parse_switch(value, "yes", "no", out.skipped_pages);
    if (key == "outputs") return parse_outputs(value, out);
    return Error{"unknown setting \"" + std::string(key) + "\" (stream, outputs, skipped_pages, voice)"};
}

}  // namespace

Result<TextTarget> parse_text_target(std::string_view text) {
    TextTarget t;
    // A default-constructed target already stands for stdout, so nothing needs setting.
    if (text == "stdout") return t;
    if (text == "clipboard") {
        t.kind = TextTarget::Kind::Clipboard;
        return t;
    }
    if (text.starts_with("ws://")) {
        std::string_view rest = text.substr(5);
        if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
        // Splitting at the last colon keeps a bracketed IPv6 host whole, so "[::1]:8080" is
        // refused for its host rather than for its port.
        const size_t colon = rest.rfind(':');
        if (colon == std::string_view::npos) return Error{"\"" + std::string(text) + "\": give the port, as ws://127.0.0.1:PORT"};
        const std::string_view host = rest.substr(0, colon);
        if (host != "127.0.0.1" && host != "localhost")
            return Error{"\"" + std::string(text) +
                         "\": the text stream listens on the loopback address 127.0.0.1 only, so that no other "
                         "machine can read the game's text"};
        Result<uint16_t> port = parse_port(rest.substr(colon + 1), text);
        if (!port) return port.error();
        // Only the port is kept. The host was merely checked, so a target given as localhost is
        // later written out as 127.0.0.1.
        t.kind = TextTarget::Kind::WebSocket;
        t.port = *port;
        return t;
    }
    // ".jsonl" is itself six characters long, so the size test demands a name in front of it.
    if (text.size() > 6 && text.ends_with(".jsonl")) {
        t.kind = TextTarget::Kind::File;
        t.path = std::string(text);
        return t;
    }
    return Error{"\"" + std::string(text) + "\": not a text output (stdout, clipboard, ws://127.0.0.1:PORT or FILE.jsonl)"};
}

// The names must remain ones that parse_text_target() accepts, because the saved file is read back
// through it.
std::string text_target_name(const TextTarget& t) {
    switch (t.kind) {
        case TextTarget::Kind::Stdout: return "stdout";
        case TextTarget::Kind::Clipboard: return "clipboard";
        case TextTarget::Kind::WebSocket: return "ws://127.0.0.1:" + std::to_string(t.port);
        case TextTarget::Kind::File: return t.path;
    }
    return {};
}

bool ReadingPrefs::has(TextTarget::Kind kind) const {
    return std::any_of(outputs.begin(), outputs.end(), [&](const TextTarget& t) { return t.kind == kind; });
}

// Gives the first WebSocket target's port, or the default when there is none, so the result is
// usable even while that output is off.
uint16_t ReadingPrefs::port() const {
    for (const TextTarget& t : outputs)
        if (t.kind == TextTarget::Kind::WebSocket) return t.port;
    return kDefaultStreamPort;
}

// Works on the first target of the kind. `port` matters only for a WebSocket, and switching off a
// kind that is not listed changes nothing.
void ReadingPrefs::set(TextTarget::Kind kind, bool on, uint16_t port) {
    auto at = std::find_if(outputs.begin(), outputs.end(), [&](const TextTarget& t) { return t.kind == kind; });
    if (!on) {
        if (at != outputs.end()) outputs.erase(at);
        return;
    }
    TextTarget t;
    t.kind = kind;
    if (kind == TextTarget::Kind::WebSocket) t.port = port;
    // Replacing in place updates the port and keeps the list's order. An existing file target is
    // left alone, since `t` has no path and would wipe out the stored one.
    if (at == outputs.end()) outputs.push_back(t);
    else if (kind != TextTarget::Kind::File) *at = t;
}

std::string reading_prefs_path() { return settings_file_path("reading.conf"); }

Result<ReadingPrefs> parse_reading_prefs(std::string_view text, const std::string& name) {
    // Starts from the defaults, so a key that the text leaves out keeps its default value.
    ReadingPrefs prefs;
    Q_TRY(parse_setting_lines(text, name, [&](std::string_view key, std::string_view value) {
        return parse_pair(key, value, prefs);
    }));
    return prefs;
}

std::string reading_prefs_text(const ReadingPrefs& p) {
    std::string text = "# quelon34 reading: the text stream's outputs (stdout, clipboard, ws://127.0.0.1:PORT,\n"
                       "# FILE.jsonl) and self-voicing\n";
    text += std::string("stream = ") + (p.stream ? "on" : "off") + "\n";
    text += "outputs = ";
    for (size_t i = 0; i < p.outputs.size(); ++i) text += (i ? ", " : "") + text_target_name(p.outputs[i]);
    text += "\n";
    text += std::string("skipped_pages = ") + (p.skipped_pages ? "yes" : "no") + "\n";
    text += std::string("voice = ") + (p.voice ? "on" : "off") + "\n";
    return text;
}

ReadingPrefs load_reading_prefs(const std::string& path) {
    const std::optional<std::string> text = read_settings_text(path, 16384, "reading settings");
    // Having no text to parse is not reported here; the defaults apply.
    if (!text) return {};
    Result<ReadingPrefs> parsed = parse_reading_prefs(*text, path);
    if (parsed) return *parsed;
    // One setting that fails to parse discards the others from the file too, so the result is
    // never a mixture of a broken file and defaults.
    log_line(parsed.message() + "; using the default reading settings");
    return {};
}

Status save_reading_prefs(const std::string& path, const ReadingPrefs& prefs) {
    return write_settings_file(path, reading_prefs_text(prefs), "reading settings");
}

}  // namespace q
