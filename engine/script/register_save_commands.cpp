// Saving and loading commands: the save screen request (0xC0), the write of a
// slot (0xC1), the load of a slot (0xC3), a slot's date (0xC4) and its
// thumbnail (0xC5-0xC8).
#include <cstdio>

#include "common/file_access.h"
#include "common/game_path.h"
#include "common/log.h"
#include "common/sjis.h"
#include "engine/engine.h"
#include "engine/graphics/picture_loaders.h"
#include "engine/graphics/raw_picture.h"
#include "engine/script/engine_graphics.h"
#include "engine/save/capture.h"
#include "engine/save/slot_file.h"
#include "engine/save/thumbnail.h"
#include "engine/script/save_flow.h"
#include "engine/session/close_request.h"
#include "engine/script/command_groups.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/variables.h"

namespace q {
namespace {

void request_save_screen(Engine& eng) {
    eng.game.save_request = true;
    toggle_present(eng);
}

void write_slot(Engine& eng) {
    uint16_t slot = read_word(eng);
    toggle_present(eng);
    if (stopped(eng) || !eng.save.capture_ready || eng.game.save_request) return;
    LocalDate date = eng.plat.clock ? eng.plat.clock->local_date() : LocalDate{};
    const std::string path = slot_path(eng, slot);
    Status st = write_captured_slot(eng.save, path, date);
    if (st) return;
    // The player hears of it at once, so that they do not quit believing the game
    // saved; the reason goes on stderr and into the report log.
    report(eng.reports, st.message());
    show_box(eng, cp932_to_utf8(eng.res.config.window_title.data()),
             "ERROR : CMD_SAVE : " + path + "に書き込めません｡", BoxButtons::Ok);
}

void load_slot(Engine& eng) {
    uint16_t slot = read_word(eng);
    std::string cover = read_string(eng);
    uint8_t transition = read_byte(eng);
    toggle_present(eng);
    if (!stopped(eng)) begin_load(eng, slot, cover.c_str(), transition);
}

// The date of a slot into seven variables: exists, year, month, day, hour,
// minute, second; zeros for a slot that cannot be read.
void read_slot_header(Engine& eng) {
    uint16_t slot = read_word(eng);
    uint16_t vars[7];
    for (uint16_t& v : vars) v = read_raw16(eng);
    toggle_present(eng);
    eng.game.work = true;
    if (stopped(eng)) return;
    int32_t values[7] = {};
    const std::string path = slot_path(eng, slot);
    uint8_t date[kSlotDateBytes] = {};
    if (read_game_file_at(path, slot_date_offset(eng.res.config.thumbnail_code), date, sizeof date)) {
        SlotDate d = read_slot_date(date);
        int32_t got[7] = {1, d.year, d.month, d.day, d.hour, d.minute, d.second};
        std::copy(got, got + 7, values);
    }
    for (int i = 0; i < 7; ++i) set_var(eng.script, vars[i], values[i]);
}

enum class ThumbStart : uint8_t { kPending, kAtOnce };

struct ThumbRequest {
    uint16_t slot = 0;
    int layer = 0;
    uint32_t x = 0, y = 0;
    uint8_t transition = 0;
    ThumbStart start = ThumbStart::kPending;
    const char* loader = "CMD_THUMBLOAD1";  // named in the failure message
};

// Reads the slot's thumbnail into the layer's back slot with a pending
// transition, started at once for kAtOnce. The system layer is not for
// thumbnails. A thumbnail that cannot be read halts the scripts with the
// loader's failure message.
void show_thumbnail(Engine& eng, const ThumbRequest& r) {
    if (r.layer < 0 || r.layer >= kSystemLayer) return;
    const GameConfig& config = eng.res.config;
    const ThumbnailSize size = thumbnail_size(config.thumbnail_code);
    const std::string path = slot_path(eng, r.slot);
    uint8_t* pixels = begin_raw_picture(eng.gfx, r.layer, size.bytes());
    const Status read = pixels ? read_thumbnail_pixels(path, size.bytes(), pixels)
                               : error_at(path, "there is not enough memory for the thumbnail");
    if (!read) {
        abandon_raw_picture(eng.gfx);
        log_line(read.message());
        show_box(eng, cp932_to_utf8(config.window_title.data()),
                 std::string("ERROR : ") + r.loader + " : " + path + "を読み込めません｡", BoxButtons::Ok);
        halt_and_close(eng.session, CloseKind::Fatal);
        return;
    }
    show_raw_picture(eng, {r.layer, uint32_t(size.width), uint32_t(size.height), r.x, r.y, r.transition,
                           r.start == ThumbStart::kAtOnce});
}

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
    if (Start == ThumbStart::kAtOnce) set_present(eng);
    else toggle_present(eng);
    eng.game.work = true;
    if (!stopped(eng)) show_thumbnail(eng, r);
}

}  // namespace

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
