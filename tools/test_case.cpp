/*
 * Reads the settings of a test case from its events file and checks what a run produced against
 * the expected files. The picture, the dump's fields and the sound's digest are checked in turn,
 * each adding to the shared lists of problems and notes, so one failure does not hide the others.
 * With `update`, expectations that differ are rewritten from the run. A missing picture or digest
 * is recorded even without it, while a missing field list just means there is nothing to check.
 */
#include "tools/test_case.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "common/game_path.h"
#include "common/png_io.h"
#include "tools/options.h"

namespace q::tool {

namespace fs = std::filesystem;

namespace {

// Carriage returns are stripped as well, because files are read in binary mode and lines may end
// in CR LF. A blank line gives an empty string.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// A file that cannot be opened gives no lines, the same as an empty one.
std::vector<std::string> lines_of(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

bool write_text(const fs::path& file, const std::string& text) {
    return bool(write_file_atomic(file.string(), reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// "contexts.0.scenario" in the dump; null when it is not there.
const nlohmann::json* field_at(const nlohmann::json& root, const std::string& path) {
    // The result points into `root` and is valid only while that lives unchanged. Each part is a
    // key in an object or an index in an array, so a key that itself contains a dot cannot be
    // reached.
    const nlohmann::json* at = &root;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '.');) {
        if (at->is_object()) {
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            long i = 0;
            // The index must lie inside the array: with three elements, 0 to 2 are accepted.
            if (!option_number(part, 0, long(at->size()) - 1, i)) return nullptr;
            at = &(*at)[size_t(i)];
        } else {
            // Parts are left over but the value is a plain one, so the path leads nowhere.
            return nullptr;
        }
    }
    return at;
}

void check_fields(const TestCase& c, const fs::path& dump_file, bool update, std::vector<std::string>& problems,
                  std::vector<std::string>& notes) {
    const fs::path expect = c.expected(".expect");
    if (!fs::exists(expect)) return;
    std::ifstream in(dump_file, std::ios::binary);
    // With exceptions off, a missing or broken dump gives a discarded value instead of throwing.
    nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
    if (dump.is_discarded()) {
        problems.push_back(dump_file.string() + ": the run wrote no readable dump");
        return;
    }
    std::vector<std::string> lines = lines_of(expect);
    bool changed = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string line = trimmed(lines[n]);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = expect.string() + ":" + std::to_string(n + 1);
        // The first " = " splits the line, so the value may contain another one; the spaces are
        // required, and a=1 is reported as a problem.
        const size_t eq = line.find(" = ");
        if (eq == std::string::npos) {
            problems.push_back(where + ": expected PATH = JSON");
            continue;
        }
        const std::string path = trimmed(line.substr(0, eq));
        nlohmann::json want = nlohmann::json::parse(line.substr(eq + 3), nullptr, false);
        if (want.is_discarded()) {
            problems.push_back(where + ": the value is not JSON");
            continue;
        }
        const nlohmann::json* got = field_at(dump, path);
        // Values are compared as JSON, so spacing and the order of keys in an object do not
        // matter.
        if (got && *got == want) continue;
        const std::string got_text = got ? got->dump() : "nothing";
        // Only a path found in the dump can be updated; one that is missing stays a problem even
        // then, as there is no value to write.
        if (update && got) {
            // Replaced in place by its index, so comments, blank lines and matching entries keep
            // their position when the file is written back.
            lines[n] = path + " = " + got->dump();
            changed = true;
            notes.push_back(where + ": " + path + " is now " + got_text);
        } else {
            problems.push_back(where + ": " + path + " is " + got_text + ", expected " + want.dump());
        }
    }
    if (changed) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        if (!write_text(expect, text)) problems.push_back(expect.string() + ": cannot be written");
    }
}

// The expected picture in grey with every pixel that differs in red.
Status write_diff(const fs::path& out, int w, int h, const std::vector<uint8_t>& want, const std::vector<uint8_t>& got,
                  size_t& differing) {
    // Both pictures must hold w * h * 4 bytes, as they are read with the same index; the caller
    // compares the sizes first.
    std::vector<uint8_t> diff(size_t(w) * size_t(h) * 4);
    differing = 0;
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
        const uint8_t* a = &want[i * 4];
        const uint8_t* b = &got[i * 4];
        uint8_t* d = &diff[i * 4];
        if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
            ++differing;
            d[0] = 255, d[1] = 0, d[2] = 0;
        } else {
            // Dividing the sum of three channels by 6 gives half their mean, so white (765)
            // becomes 127 and the red pixels stand out.
            const uint8_t grey = uint8_t((a[0] + a[1] + a[2]) / 6);
            d[0] = d[1] = d[2] = grey;
        }
        d[3] = 255;
    }
    return write_png_rgba(out.string(), w, h, diff.data());
}

void check_screenshot(const TestCase& c, const fs::path& shot, bool update, std::vector<std::string>& problems,
                      std::vector<std::string>& notes) {
    // A negative time means the case wants no screenshot; 0 is a valid time.
    if (c.screenshot_ms < 0) return;
    const fs::path want_file = c.expected(".png"), new_file = c.expected(".new.png"),
                   diff_file = c.expected(".diff.png");
    std::error_code ec;
    int gw = 0, gh = 0;
    std::vector<uint8_t> got;
    // Read before the update branch, so that a picture that cannot be decoded never replaces the
    // expected one.
    if (Status s = read_png_rgba(shot.string(), gw, gh, got); !s) {
        problems.push_back("the run took no screenshot: " + s.message());
        return;
    }
    if (update || !fs::exists(want_file)) {
        // Has to be asked before the copy, after which the file exists in either case.
        const bool first = !fs::exists(want_file);
        fs::copy_file(shot, want_file, fs::copy_options::overwrite_existing, ec);
        if (ec) problems.push_back(want_file.string() + ": cannot be written: " + ec.message());
        else notes.push_back(want_file.string() + (first ? ": recorded" : ": updated"));
        // Leftovers of an earlier failed run would no longer match the new picture. Removing a
        // file that is not there is no error.
        fs::remove(new_file, ec);
        fs::remove(diff_file, ec);
        return;
    }
    int ww = 0, wh = 0;
    std::vector<uint8_t> want;
    if (Status s = read_png_rgba(want_file.string(), ww, wh, want); !s) {
        problems.push_back(s.message());
        return;
    }
    // Decoded pixels are compared rather than file bytes, so a PNG that is merely compressed
    // differently still passes.
    if (ww == gw && wh == gh && want == got) {
        fs::remove(new_file, ec);
        fs::remove(diff_file, ec);
        return;
    }
    // The new picture is kept beside the expected one for comparing by eye.
    fs::copy_file(shot, new_file, fs::copy_options::overwrite_existing, ec);
    size_t differing = 0;
    if (ww == gw && wh == gh) {
        // The differing pixels are counted before the file is written, so the number below holds
        // even if writing fails.
        if (Status s = write_diff(diff_file, ww, wh, want, got, differing); !s) problems.push_back(s.message());
        problems.push_back(want_file.string() + ": " + std::to_string(differing) + " pixels differ at " +
                           std::to_string(c.screenshot_ms) + " ms; see " + new_file.filename().string() + " and " +
                           diff_file.filename().string());
    } else {
        problems.push_back(want_file.string() + ": the screenshot is " + std::to_string(gw) + "x" + std::to_string(gh) +
                           ", expected " + std::to_string(ww) + "x" + std::to_string(wh));
    }
}

void check_audio(const TestCase& c, const fs::path& audio, bool update, std::vector<std::string>& problems,
                 std::vector<std::string>& notes) {
    if (!c.audio) return;
    const fs::path want_file = c.expected(".audio");
    const std::string got = file_digest(audio);
    std::string want;
    if (fs::exists(want_file)) {
        std::vector<std::string> lines = lines_of(want_file);
        // The last line that is neither blank nor a comment wins.
        for (const std::string& l : lines)
            if (!trimmed(l).empty() && trimmed(l)[0] != '#') want = trimmed(l);
    }
    // Tested before `update`, so a matching file is not rewritten.
    if (want == got) return;
    // `want` is empty when the file is missing or holds only comments, and the digest is then
    // recorded as for a first run.
    if (update || want.empty()) {
        if (!write_text(want_file, "# the digest of the case's sound (qtool test --update writes it)\n" + got + "\n"))
            problems.push_back(want_file.string() + ": cannot be written");
        else notes.push_back(want_file.string() + (want.empty() ? ": recorded" : ": updated"));
        return;
    }
    problems.push_back(want_file.string() + ": the sound differs (" + got + ", expected " + want + ")");
}

}  // namespace

Result<TestCase> read_test_case(const fs::path& events) {
    TestCase c;
    c.name = events.stem().string();
    c.events = events;
    // The case's own file is the input unless an events line names another.
    c.input = events;
    std::vector<std::string> lines = lines_of(events);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string line = trimmed(lines[n]);
        // Other lines are left alone here, including plain # comments.
        if (line.rfind("#!", 0) != 0) continue;
        std::stringstream words(line.substr(2));
        std::string key, value;
        // For "#! until 5000" the key is "until" and the value "5000"; further words are ignored.
        // If a key is repeated, the later line wins.
        words >> key >> value;
        const std::string where = events.string() + ":" + std::to_string(n + 1);
        if (key == "until") {
            if (!option_number(value, 1, 600000, c.until_ms)) return Error{where + ": until takes 1-600000 ms"};
        } else if (key == "screenshot") {
            if (!option_number(value, 0, 600000, c.screenshot_ms)) return Error{where + ": screenshot takes 0-600000 ms"};
        } else if (key == "audio") {
            c.audio = true;
        } else if (key == "events") {
            // Relative to the folder of the case's file, not to the working directory.
            c.input = events.parent_path() / value;
            if (value.empty() || !fs::is_regular_file(c.input))
                return Error{where + ": the events file '" + c.input.string() + "' is not there"};
        } else {
            return Error{where + ": unknown '#! " + key + "' (until, screenshot, audio and events are known)"};
        }
    }
    // The accepted range starts at 1, so 0 means no line has set it.
    if (c.until_ms == 0) return Error{events.string() + ": no '#! until MS' line says how long the case runs"};
    // Checked after the loop because the two lines may come in either order. A screenshot at
    // exactly the end is allowed.
    if (c.screenshot_ms > c.until_ms) return Error{events.string() + ": the screenshot is taken after the run ends"};
    return c;
}

void check_case(const TestCase& c, const CaseOutputs& got, bool update, std::vector<std::string>& problems,
                std::vector<std::string>& notes) {
    check_screenshot(c, got.screenshot, update, problems, notes);
    check_fields(c, got.dump, update, problems, notes);
    check_audio(c, got.audio, update, problems, notes);
}

std::string file_digest(const fs::path& file) {
    std::vector<uint8_t> bytes;
    (void)read_game_file(file.string(), bytes);
    // FNV-1a over all the bytes: xor first, then multiply, with the 64-bit overflow wrapping as
    // the hash expects. The byte count is added to the text, so no bytes at all give "fnv1a64
    // cbf29ce484222325 0". Recorded .audio files hold this exact text, so changing the format
    // makes them all differ.
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    char out[64];
    std::snprintf(out, sizeof out, "fnv1a64 %016llx %zu", static_cast<unsigned long long>(h), bytes.size());
    return out;
}

}  // namespace q::tool
