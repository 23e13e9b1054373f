/*
 * Supplies the key tables and applies them. Built-in tables come from a fixed generator, a text
 * file can replace them by name, and the scrambler XORs sample bytes with the table of the sound's
 * group. Both sides of a scrambled file must use the same table, so changing a seed or the
 * generator makes files scrambled with the defaults unreadable.
 */
#include "engine/sound/sound_keys.h"

#include "common/game_path.h"

namespace q {

namespace {

// A fixed table per group, from a small xorshift generator seeded per group.
std::array<uint8_t, kSoundKeyBytes> generated_table(uint32_t seed) {
    std::array<uint8_t, kSoundKeyBytes> t{};
    // The seed must not be zero, because shifts and XORs would then yield zero for the whole
    // table.
    uint32_t x = seed;
    for (uint8_t& b : t) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = uint8_t(x >> 11);
    }
    return t;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

SoundKeys default_sound_keys() {
    SoundKeys k;
    k.effect = generated_table(0x4D534531u);  // "MSE1"
    k.voice = generated_table(0x4B4F4531u);   // "KOE1"
    k.bgm = generated_table(0x42474D31u);     // "BGM1"
    return k;
}

// Parsing works on a copy that is stored only after the last line, so an error leaves `keys`
// untouched. If a name appears twice, the later line wins.
Status read_sound_keys_file(const std::string& path, SoundKeys& keys) {
    std::vector<uint8_t> bytes;
    if (!read_game_file(path, bytes)) return {};
    std::string text(bytes.begin(), bytes.end());
    SoundKeys read = keys;
    size_t start = 0;
    // The count rises on skipped lines too, so an error names the line as an editor shows it.
    for (int number = 1; start < text.size(); ++number) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The comment is cut before the equals sign is sought, so a commented-out key line is
        // skipped.
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        std::array<uint8_t, kSoundKeyBytes>* table = name == "effect" ? &read.effect
                                                    : name == "voice" ? &read.voice
                                                    : name == "bgm"   ? &read.bgm
                                                                      : nullptr;
        if (!table) continue;
        std::string where = path + ":" + std::to_string(number);
        if (value.size() != 2 * kSoundKeyBytes)
            return error_at(where, "the " + name + " key table must be 512 hexadecimal digits, not " +
                                       std::to_string(value.size()) + " characters");
        for (size_t i = 0; i < size_t(kSoundKeyBytes); ++i) {
            // The high digit comes first: "3f" gives 3 * 16 + 15 = 63.
            int hi = hex_digit(value[2 * i]), lo = hex_digit(value[2 * i + 1]);
            if (hi < 0 || lo < 0) return error_at(where, "the " + name + " key table has a character that is not hexadecimal");
            (*table)[i] = uint8_t(hi * 16 + lo);
        }
    }
    keys = read;
    return {};
}

// Writes the high digit first, as the reader expects, so the output can be pasted into a key file.
std::string key_table_hex(const std::array<uint8_t, kSoundKeyBytes>& table) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (uint8_t b : table) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The table repeats after 256 bytes, so byte 300 uses entry 44. Data cut from the middle of a
// chunk would therefore meet the wrong entries unless the cut falls on a multiple of 256.
void scramble_sound_data(std::vector<uint8_t>& data, const std::array<uint8_t, kSoundKeyBytes>& key) {
    for (size_t i = 0; i < data.size(); ++i) data[i] ^= key[i & 0xFF];
}

}  // namespace q
