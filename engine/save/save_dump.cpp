/*
 * Reports the save flags and counters as JSON, together with an entry for each slot file found in
 * the save folder. File names are filtered and turned into slot numbers first; then each match is
 * opened to read its header, size and date. Nothing here changes the engine, and a file that
 * cannot be read still gets an entry, with fewer fields or marked as damaged.
 */
#include "engine/save/save_dump.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <string>

#include "common/game_path.h"
#include "engine/engine.h"
#include "engine/save/slot_file.h"

namespace q {
namespace {

// The casts to unsigned char matter: toupper is undefined for a negative char, which a byte above
// 127 can be.
bool iequal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "<prefix><digits>.SAV" gives the slot number; -1 for any other name.
long slot_of(std::string_view prefix, std::string_view name) {
    // Eight is four digits plus ".SAV", so "12.SAV" after the prefix is refused while five digits
    // pass.
    if (name.size() < prefix.size() + 8 || !iequal(name.substr(0, prefix.size()), prefix)) return -1;
    if (!iequal(name.substr(name.size() - 4), ".SAV")) return -1;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    long n = 0;
    for (char c : digits) {
        // Testing n before it is multiplied keeps it at 655,359 or less, so a long run of digits
        // cannot overflow a 32-bit long. The return below refuses what is still above 65535.
        if (c < '0' || c > '9' || n > 65535) return -1;
        n = n * 10 + (c - '0');
    }
    return n <= 65535 ? n : -1;
}

nlohmann::json slot_entry(const std::string& dir, const std::string& name, long slot) {
    nlohmann::json e{{"slot", slot}, {"file", name}};
    std::string path = join_game_path(dir, name);
    FILE* f = open_game_file(path);
    // An entry with only slot and file means the file could not be opened.
    if (!f) return e;
    uint8_t head[kSlotHeaderBytes] = {};
    size_t got = std::fread(head, 1, sizeof head, f);
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    e["size"] = size;
    // The short-circuit keeps head[3] from being judged after a short read. A failed ftell gives
    // -1, which becomes a huge unsigned size, matches no code and ends up as damaged.
    if (got == sizeof head && check_slot(head[3], uint64_t(size)) == SlotCheck::kAccepted) {
        uint8_t date[kSlotDateBytes] = {};
        if (std::fseek(f, long(slot_date_offset(head[3])), SEEK_SET) == 0 && std::fread(date, 1, sizeof date, f) == sizeof date) {
            SlotDate d = read_slot_date(date);
            char text[32];
            // The widest values, a five-digit year and three digits for each other field, take 25
            // characters and the terminator, so 32 is enough even for a nonsense date.
            std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", d.year, d.month, d.day, d.hour,
                          d.minute, d.second);
            e["date"] = text;
        }
    } else {
        e["date"] = nullptr;
        e["damaged"] = true;
    }
    std::fclose(f);
    return e;
}

}  // namespace

void dump_save_state(const Engine& eng, nlohmann::json& j) {
    const SaveState& s = eng.save;
    nlohmann::json out;
    out["capture_ready"] = s.capture_ready != 0;
    out["load_pending"] = s.load_pending != 0;
    out["restored"] = s.restored != 0;
    out["title_pending"] = s.title_pending != 0;
    out["title_reveal"] = s.title_reveal != 0;
    out["closing"] = s.closing != 0;
    out["writes"] = s.writes;
    out["restores"] = s.restores;
    out["title_returns"] = s.title_returns;
    nlohmann::json slots = nlohmann::json::array();
    const std::string& dir = eng.res.paths.sav;
    // Taking data() as a C string ends the prefix at its first NUL.
    const std::string prefix = eng.res.config.save_prefix.data();
    if (!dir.empty())
        for (const std::string& name : list_files(dir))
            if (long slot = slot_of(prefix, name); slot >= 0) slots.push_back(slot_entry(dir, name, slot));
    out["slots"] = std::move(slots);
    out["channel_closes"] = s.channel_closes;
    j["save"] = std::move(out);
}

}  // namespace q
