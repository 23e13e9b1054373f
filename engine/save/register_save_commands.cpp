// Saving and loading commands: the save screen request (0xC0), the write of a
// slot (0xC1), the load of a slot (0xC3), a slot's date (0xC4) and its
// thumbnail (0xC5-0xC8).
#include "engine/save/register_save_commands.h"

#include <cstdio>

#include "common/game_path.h"
#include "common/log.h"
#include "engine/engine.h"
#include "engine/save/capture.h"
#include "engine/save/save_flow.h"
#include "engine/save/slot_file.h"
#include "engine/save/thumbnail_commands.h"
#include "engine/script/operands.h"
#include "engine/script/variables.h"

namespace q {
namespace {

// Flips the bit, so two flips with nothing between them restore its old value.
void toggle_present(Engine& eng) { eng.game.present_bit ^= 1; }
bool stopped(Engine& eng) { return current_context(eng).stopped != 0; }

void request_save_screen(Engine& eng) {
    eng.game.save_request = 1;
    toggle_present(eng);
}

void write_slot(Engine& eng) {
    // The operand is read and the bit flipped before the checks, so the command is consumed even
    // when nothing is written.
    uint16_t slot = read_word(eng);
    toggle_present(eng);
    // A save request that is still waiting blocks the write too, because its capture has yet to be
    // taken.
    if (stopped(eng) || !eng.save.capture_ready || eng.game.save_request) return;
    // Without a clock the slot gets the default LocalDate.
    LocalDate date = eng.plat.clock ? eng.plat.clock->local_date() : LocalDate{};
    Status st = write_captured_slot(eng.save, slot_path(eng, slot), date);
    if (!st) log_line(st.message());
}

void load_slot(Engine& eng) {
    uint16_t slot = read_word(eng);
    std::string cover = read_string(eng);
    uint8_t transition = read_byte(eng);
    toggle_present(eng);
    // The cover pointer is valid only until this handler returns, as the string is local.
    if (!stopped(eng)) begin_load(eng, slot, cover.c_str(), transition);
}

// The date of a slot into seven variables: exists, year, month, day, hour,
// minute, second; zeros for a slot that cannot be read.
void read_slot_header(Engine& eng) {
    uint16_t slot = read_word(eng);
    uint16_t vars[7];
    // The seven variable numbers are consumed before the stop check, so a stopped context still
    // moves past the whole command.
    for (uint16_t& v : vars) v = read_raw16(eng);
    toggle_present(eng);
    eng.game.work = 1;
    if (stopped(eng)) return;
    // The values stay zero until the whole date has been read, so a missing or short file reports
    // exists = 0 and no partial date.
    int32_t values[7] = {};
    const std::string path = slot_path(eng, slot);
    if (FILE* f = open_game_file(path)) {
        uint8_t date[kSlotDateBytes] = {};
        // The offset follows the configured thumbnail code; the code in the file's own header is
        // not consulted.
        bool ok = std::fseek(f, long(slot_date_offset(eng.res.config.thumbnail_code)), SEEK_SET) == 0 &&
                  std::fread(date, 1, sizeof date, f) == sizeof date;
        std::fclose(f);
        if (ok) {
            SlotDate d = read_slot_date(date);
            int32_t got[7] = {1, d.year, d.month, d.day, d.hour, d.minute, d.second};
            std::copy(got, got + 7, values);
        }
    }
    for (int i = 0; i < 7; ++i) set_var(eng.script, vars[i], values[i]);
}

// One body serves four opcodes: At adds two coordinates between the layer and the transition, and
// Start chooses the pending or the immediate display. The reads must stay in this order, which is
// the order of the operands in the script.
template <bool At, ThumbStart Start>
void thumbnail_cmd(Engine& eng) {
    ThumbRequest r;
    r.slot = read_word(eng);
    r.layer = read_byte_one(eng);
    if (At) {
        r.x = read_dword(eng);
        r.y = read_dword(eng);
    }
    r.transition = read_byte(eng);
    r.start = Start;
    r.loader = Start == ThumbStart::kPending ? (At ? "CMD_THUMBLOAD2" : "CMD_THUMBLOAD1")
                                             : (At ? "CMD_THUMBDISP2" : "CMD_THUMBDISP1");
    // Sets the bit instead of flipping it, so it ends as 1 whatever it was before.
    if (Start == ThumbStart::kAtOnce) eng.game.present_bit = 1;
    else toggle_present(eng);
    eng.game.work = 1;
    if (!stopped(eng)) show_thumbnail(eng, r);
}

}  // namespace

// 0xC2 is not touched here; its entry in the table stays as it was.
void register_save_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0xC0] = request_save_screen;
    h[0xC1] = write_slot;
    h[0xC3] = load_slot;
    h[0xC4] = read_slot_header;
    h[0xC5] = thumbnail_cmd<false, ThumbStart::kPending>;
    h[0xC6] = thumbnail_cmd<true, ThumbStart::kPending>;
    h[0xC7] = thumbnail_cmd<false, ThumbStart::kAtOnce>;
    h[0xC8] = thumbnail_cmd<true, ThumbStart::kAtOnce>;
}

}  // namespace q
