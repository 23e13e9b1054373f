// Placeholder until this group's handlers land; the owner replaces this file.
#include "engine/script/command_groups.h"

namespace q {

void register_disc_commands(OpcodeTable&) {}

}  // namespace q
