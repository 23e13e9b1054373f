// The disc protocol: is disc N installed (0x2D), which disc is in the drive
// (0x2E), switch to disc N (0x36). The answers go to the running context's
// result variable.
#include "engine/script/disc_commands.h"
#include "engine/script/command_groups.h"
#include "engine/script/handler_helpers.h"
#include "engine/script/operands.h"
#include "engine/script/variables.h"
#include "engine/engine.h"

namespace q {
namespace {

void disc_installed(Engine& eng) {
    uint8_t n = read_byte(eng);
    if (!stopped(eng)) set_var(eng.script, result_variable(eng.script), disc_installed_query(eng, n));
    toggle_present(eng);
}

void disc_in_drive(Engine& eng) {
    uint8_t n = read_byte(eng);
    if (!stopped(eng)) set_var(eng.script, result_variable(eng.script), disc_in_drive_query(eng, n, running_context(eng)));
    toggle_present(eng);
}

void disc_switch(Engine& eng) {
    uint8_t n = read_byte(eng);
    if (!stopped(eng)) switch_disc(eng, n);
    toggle_present(eng);
}

}  // namespace

void register_disc_commands(OpcodeTable& table) {
    auto& h = table.handlers;
    h[0x2D] = disc_installed;
    h[0x2E] = disc_in_drive;
    h[0x36] = disc_switch;
}

}  // namespace q
