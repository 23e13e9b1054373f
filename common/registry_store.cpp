/*
 * Keeps registry keys and values in memory and converts them to and from REGEDIT4 text. Loading
 * reads the file, walks it line by line and feeds each key and value through the same create and
 * set calls that other code uses, so repeated names merge in one place. Vectors hold the entries
 * in file order, while hash maps from the folded name to a vector position make lookups quick; the
 * two must change together. Saving first checks that the text would read back unchanged, then
 * writes it atomically. A separate search picks which registry file to use.
 */
#include "common/registry_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/game_path.h"
#include "common/regular_file.h"

namespace q {
namespace {

constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Bytes of multi-byte UTF-8 characters lie outside A to Z and pass unchanged, so folding never
// alters the length of a name.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Names compare without the case of ASCII letters; the indexes hold them folded.
std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = fold(c);
    return out;
}

bool starts_with_folded(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && same_name(s.substr(0, prefix.size()), prefix);
}

// A carriage return is dropped only at the end, which lets files with CRLF line ends parse like
// those with LF.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// One line at a time; the line's number counts from 1.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : text_(text) {}
    bool next(std::string_view& line) {
        // Text ending in a newline gives no extra empty line: after "a\n" the position is 2, equal
        // to the size.
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        // On a last line without a newline this lands one past the size, which the >= test above
        // accepts as the end.
        pos_ = end + 1;
        ++number_;
        return true;
    }
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t pos_ = 0;
    int number_ = 0;
};

// Reads a quoted string with \\ and \" escapes at the start of `s`; `s` moves past it.
Status parse_quoted(std::string_view& s, std::string& out) {
    out.clear();
    if (s.empty() || s.front() != '"') return Error{"expected a quoted name"};
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        // The rest after the closing quote stays in `s`, so the caller can check what follows.
        if (c == '"') { s.remove_prefix(i + 1); return {}; }
        if (c != '\\') { out += c; continue; }
        if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) {
            return Error{"unknown escape in a quoted string (only \\\\ and \\\" are allowed)"};
        }
        // Stepping over the escaped character here keeps an escaped quote from ending the string:
        // a\"b between quotes yields a"b.
        out += s[++i];
    }
    return Error{"unterminated quoted string"};
}

bool parse_hex_dword(std::string_view s, uint32_t& out) {
    // Eight digits fill 32 bits exactly, so the shift below never loses a digit. "1f" gives 1,
    // then 1 * 16 + 15 = 31.
    if (s.empty() || s.size() > 8) return false;
    out = 0;
    for (char c : s) {
        int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                  : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (digit < 0) return false;
        out = (out << 4) | uint32_t(digit);
    }
    return true;
}

// The value part after '=': "text" or dword:XXXXXXXX.
Status parse_value(std::string_view s, RegistryValue& value) {
    if (!s.empty() && s.front() == '"') {
        value.kind = RegistryValue::Kind::String;
        if (Status quoted = parse_quoted(s, value.text); !quoted) return quoted;
        // Trailing blanks are accepted, but anything else after the closing quote fails the line.
        if (!trim(s).empty()) return Error{"unexpected text after the value"};
        return {};
    }
    if (starts_with_folded(s, "dword:")) {
        value.kind = RegistryValue::Kind::Dword;
        if (parse_hex_dword(trim(s.substr(6)), value.number)) return {};
        return Error{"a dword needs 1 to 8 hexadecimal digits"};
    }
    if (s == "-") return Error{"deleting values is not supported"};
    return Error{"unsupported value type (only \"text\" and dword:XXXXXXXX are supported)"};
}

// "Name"=value or @=value.
Status parse_value_line(std::string_view line, std::string& name, RegistryValue& value) {
    // The default value is stored under the empty name, which append_value turns back into @.
    if (!line.empty() && line.front() == '@') {
        name.clear();
        line.remove_prefix(1);
    } else if (Status quoted = parse_quoted(line, name); !quoted) {
        return quoted;
    }
    // The name has already been consumed as a quoted string, so an '=' inside it is not mistaken
    // for the separator.
    line = trim(line);
    if (line.empty() || line.front() != '=') return Error{"expected '=' after the value name"};
    return parse_value(trim(line.substr(1)), value);
}

// A key name as the reader takes it: blanks and trailing backslashes removed
// until neither is left at its ends.
std::string_view normal_key_name(std::string_view name) {
    for (;;) {
        std::string_view before = name;
        name = trim(name);
        while (!name.empty() && name.back() == '\\') name.remove_suffix(1);
        if (name == before) return name;
    }
}

// Whether `key` can be written as a key line that reads back as the same name,
// and if not, why.
Status writable_key(std::string_view key) {
    if (key.find('\n') != std::string_view::npos) return Error{"a key name cannot hold a line break"};
    if (key.empty()) return Error{"empty key name"};
    // The reader would normalise such a name to a different one, so the key would come back
    // renamed.
    if (normal_key_name(key) != key) return Error{"a key name cannot start or end with blanks or a backslash"};
    // parse_key_line refuses a leading '-' as a request to delete the key, so a file holding one
    // could not be loaded again.
    if (key.front() == '-') return Error{"a key name cannot start with '-'"};
    return {};
}

// Whether `text` can be written between quotes: the escapes of the file format
// are \\ and \" only, so nothing can stand for a line break.
Status writable_text(std::string_view text) {
    if (text.find('\n') != std::string_view::npos) return Error{"a line break cannot be stored in the registry file"};
    return {};
}

Status parse_key_line(std::string_view line, std::string& key) {
    // The caller passes a non-empty line starting with '['. A lone "[" fails here, so the length
    // is at least 2 and the subtraction below cannot wrap.
    if (line.back() != ']') return Error{"a key line must end with ']'"};
    key.assign(normal_key_name(line.substr(1, line.size() - 2)));
    if (key.empty()) return Error{"empty key name"};
    if (key.front() == '-') return Error{"deleting keys is not supported"};
    return {};
}

bool is_header(std::string_view line) { return line == kHeader4 || line == kHeader5; }

// The inverse of parse_quoted: only backslashes and quotes get an escape, since the reader rejects
// other escapes.
void append_quoted(std::string& out, std::string_view s) {
    out += '"';
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    out += '"';
}

void append_value(std::string& out, const std::string& name, const RegistryValue& v) {
    if (name.empty()) out += '@';
    else append_quoted(out, name);
    out += '=';
    if (v.kind == RegistryValue::Kind::String) {
        append_quoted(out, v.text);
    } else {
        // "dword:" plus 8 digits and the terminator takes 15 bytes. The number 255 is written as
        // dword:000000ff.
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", v.number);
        out += buf;
    }
    out += '\n';
}

// Reads a whole file. `missing` tells an absent file from an unreadable one.
bool read_text_file(const std::string& path, std::string& out, bool& missing, int& err) {
    missing = false;
    int fd = open_regular_file(path.c_str(), O_RDONLY);
    if (fd < 0) {
        // Saved at once, because later calls may overwrite errno.
        err = errno;
        missing = (err == ENOENT);
        return false;
    }
    bool ok = true;
    err = 0;
    char buf[4096];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A read interrupted by a signal is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) { ok = false; err = errno; }
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return ok;
}

bool file_exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates every missing folder on the way to `path`'s folder.
void make_parent_folders(const std::string& path) {
    // Starting at 1 skips the root slash: "/a/b/c.reg" makes "/a" and "/a/b", and the last
    // component is left alone. Results are ignored because mkdir also fails for folders that
    // already exist; a folder that is really missing makes the later write fail.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
}

// An unset variable and an empty one look the same to callers.
std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// With XDG_CONFIG_HOME set to "/x" this gives "/x/quelon34/registry.reg". Without it the base is
// .config under HOME, and with neither set the result is empty, meaning no candidate.
std::string config_home_candidate() {
    std::string base = env_or_empty("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = env_or_empty("HOME");
        if (home.empty()) return {};
        base = home + "/.config";
    }
    if (base.back() != '/') base += '/';
    return base + "quelon34/registry.reg";
}

std::string in_folder(const std::string& folder, const char* file) {
    // An empty folder gives no candidate at all, rather than a path in the file system root.
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace

void RegistryStore::clear() {
    // The index holds positions in keys_, so both are emptied together.
    keys_.clear();
    key_index_.clear();
}

Status RegistryStore::load(const std::string& native_path) {
    // Emptied first, so a missing or unreadable file leaves no entries from an earlier load.
    clear();
    std::string text;
    bool missing = false;
    int err = 0;
    if (read_text_file(native_path, text, missing, err)) return parse(text, native_path);
    if (missing) return {};
    return error_at(native_path, "cannot read: " + open_problem(err));
}

Status RegistryStore::parse(std::string_view text, const std::string& name_for_errors) {
    clear();
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
    LineCursor lines(text);
    auto fail = [&](const std::string& problem) -> Status {
        // A failed parse leaves an empty store, never a half-filled one. The line number is raised
        // to at least 1 because the UTF-16 check fails before any line has been read.
        clear();
        return error_at(name_for_errors + ":" + std::to_string(std::max(1, lines.number())), problem);
    };
    // FF FE and FE FF are the UTF-16 byte order marks; looking at the first byte catches both
    // orders.
    if (text.size() >= 2 && (uint8_t(text[0]) == 0xFF || uint8_t(text[0]) == 0xFE))
        return fail("UTF-16 text is not supported; save the file as UTF-8");
    bool header_seen = false;
    std::string key, name;
    bool in_key = false;
    std::string_view raw;
    while (lines.next(raw)) {
        std::string_view line = trim(raw);
        // Skipped before the header test, so blank lines and comments may come ahead of the
        // header.
        if (line.empty() || line.front() == ';') continue;
        if (!header_seen) {
            if (!is_header(line)) return fail("expected \"REGEDIT4\" or \"Windows Registry Editor Version 5.00\"");
            header_seen = true;
        } else if (line.front() == '[') {
            if (Status st = parse_key_line(line, key); !st) return fail(st.message());
            // Created even if no value follows, so empty keys survive a load and save. A key that
            // appears twice continues the first one.
            create_key(key);
            in_key = true;
        } else {
            RegistryValue value;
            if (!in_key) return fail("value outside of any [key]");
            if (Status st = parse_value_line(line, name, value); !st) return fail(st.message());
            // A name repeated within a key replaces the earlier value, so the last line wins.
            if (value.kind == RegistryValue::Kind::String) set_string(key, name, value.text);
            else set_dword(key, name, value.number);
        }
    }
    return {};
}

Status RegistryStore::check_writable() const {
    auto fail = [&](const Key& k, const std::string& what, const Status& st) -> Status {
        return Error{"cannot write " + what + "[" + k.name + "]: " + st.message()};
    };
    for (const Key& k : keys_) {
        if (Status st = writable_key(k.name); !st) return fail(k, "", st);
        for (const auto& [name, value] : k.values) {
            Status st = writable_text(name);
            // Only strings need the check, as a dword is written as plain hexadecimal digits.
            if (st && value.kind == RegistryValue::Kind::String) st = writable_text(value.text);
            if (!st) return fail(k, "value \"" + name + "\" of ", st);
        }
    }
    return {};
}

std::string RegistryStore::to_text() const {
    // The REGEDIT4 header is written whichever header was read, and comments from a loaded file
    // are not kept.
    std::string out(kHeader4);
    out += "\n\n";
    for (const Key& k : keys_) {
        out += '[' + k.name + "]\n";
        for (const auto& [name, value] : k.values) append_value(out, name, value);
        out += '\n';
    }
    return out;
}

Status RegistryStore::save(const std::string& native_path) const {
    // Checked before the folders are made, so a refused store leaves nothing behind on disk.
    if (Status writable = check_writable(); !writable) return error_at(native_path, writable.message());
    make_parent_folders(native_path);
    std::string text = to_text();
    return write_file_atomic(native_path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The pointer leads into keys_, so adding a key can invalidate it. The name must come without
// trailing backslashes, as none are removed here.
RegistryStore::Key* RegistryStore::find_key(std::string_view key) {
    auto it = key_index_.find(folded(key));
    return it == key_index_.end() ? nullptr : &keys_[it->second];
}

const RegistryStore::Key* RegistryStore::find_key(std::string_view key) const {
    auto it = key_index_.find(folded(key));
    return it == key_index_.end() ? nullptr : &keys_[it->second];
}

bool RegistryStore::key_exists(std::string_view key) const {
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    if (find_key(key)) return true;
    // A key also exists when it is only the parent of a stored one: "A\B" is found through
    // "A\B\C". The backslash test keeps "A\Bc" from counting as a child of "A\B".
    for (const Key& k : keys_) {
        if (k.name.size() > key.size() && starts_with_folded(k.name, key) && k.name[key.size()] == '\\') return true;
    }
    return false;
}

std::optional<std::string> RegistryStore::get_string(std::string_view key, std::string_view name) const {
    const Key* k = find_key(key);
    if (!k) return std::nullopt;
    auto it = k->value_index.find(folded(name));
    if (it == k->value_index.end()) return std::nullopt;
    const RegistryValue& v = k->values[it->second].second;
    // A value of the other kind reads as absent; dwords are not converted to text.
    return v.kind == RegistryValue::Kind::String ? std::optional(v.text) : std::nullopt;
}

std::optional<uint32_t> RegistryStore::get_dword(std::string_view key, std::string_view name) const {
    const Key* k = find_key(key);
    if (!k) return std::nullopt;
    auto it = k->value_index.find(folded(name));
    if (it == k->value_index.end()) return std::nullopt;
    const RegistryValue& v = k->values[it->second].second;
    return v.kind == RegistryValue::Kind::Dword ? std::optional(v.number) : std::nullopt;
}

void RegistryStore::create_key(std::string_view key) {
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    // keys_.size() is the position the new key is about to take. If the folded name is already
    // indexed, nothing is added and the first spelling stays.
    if (key_index_.emplace(folded(key), keys_.size()).second) keys_.push_back(Key{std::string(key), {}, {}});
}

void RegistryStore::set_value(std::string_view key, std::string_view name, const RegistryValue& value) {
    // Comes before find_key because adding a key may move the vector's elements. With the same
    // backslashes stripped below, the lookup then always succeeds.
    create_key(key);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    Key* k = find_key(key);
    auto [it, added] = k->value_index.emplace(folded(name), k->values.size());
    if (!added) {
        // Replaces the contents and possibly the kind, but keeps the position and the first
        // spelling of the name, so the order in the file is stable.
        k->values[it->second].second = value;
        return;
    }
    k->values.emplace_back(std::string(name), value);
}

void RegistryStore::set_string(std::string_view key, std::string_view name, std::string_view value) {
    RegistryValue v;
    v.kind = RegistryValue::Kind::String;
    v.text.assign(value);
    set_value(key, name, v);
}

void RegistryStore::set_dword(std::string_view key, std::string_view name, uint32_t value) {
    RegistryValue v;
    v.kind = RegistryValue::Kind::Dword;
    v.number = value;
    set_value(key, name, v);
}

std::string hkcu_key(std::string_view subkey) {
    std::string out = "HKEY_CURRENT_USER\\";
    out += subkey;
    return out;
}

std::string find_registry_file(const std::string& option_path, const std::string& install_root) {
    const std::string from_env = env_or_empty("QUELON34_REGISTRY");
    const std::string candidates[] = {option_path, from_env, in_folder(install_root, "registry.reg"),
                                      config_home_candidate()};
    // Empty candidates are passed over, since file_exists rejects an empty path.
    for (const std::string& c : candidates)
        if (file_exists(c)) return c;
    // Nothing exists yet: an explicit choice is where the file is to be created.
    if (!option_path.empty()) return option_path;
    // The install folder is used only if its file already exists; it is never chosen as the place
    // for a new one.
    if (!from_env.empty()) return from_env;
    // Still empty when neither XDG_CONFIG_HOME nor HOME is set, so callers can receive an empty
    // path.
    return candidates[3];
}

}  // namespace q
