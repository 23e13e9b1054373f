/*
 * Reads and replaces names kept as CP932 byte arrays inside the game configuration. The views
 * handed out point into that configuration, so their text changes with the record.
 */
#include "engine/resources/name_table.h"

#include <cstring>

#include "common/sjis.h"

namespace q {
namespace {

bool valid(int record) { return record >= 0 && record < kNameRecords; }

// The longest prefix of `sjis` of at most `room` bytes that ends between characters.
size_t whole_characters(std::string_view sjis, size_t room) {
    // With room for 3 bytes and two double-byte characters, the first brings i to 2 and the second
    // would need 4, so the result is 2.
    size_t i = 0;
    while (i < sjis.size()) {
        const size_t step = sjis_is_lead(uint8_t(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
        if (i + step > room) break;
        i += step;
    }
    return i;
}

}  // namespace

std::string_view current_name(const GameConfig& c, int record) {
    if (!valid(record)) return {};
    const auto& n = c.names[size_t(record)].current;
    return std::string_view(n.data(), strnlen(n.data(), n.size()));
}

void set_current_name(GameConfig& c, int record, std::string_view cp932) {
    if (!valid(record)) return;
    auto& n = c.names[size_t(record)].current;
    const size_t len = whole_characters(cp932, n.size() - 1);
    std::memcpy(n.data(), cp932.data(), len);
    // Clearing the whole tail supplies the terminator and removes what a longer old name left
    // behind.
    std::memset(n.data() + len, 0, n.size() - len);
}

void current_name_from_edit_copy(GameConfig& c, int record) {
    if (!valid(record)) return;
    NameRecord& n = c.names[size_t(record)];
    n.current = n.edit;
    n.current.back() = '\0';
}

}  // namespace q
