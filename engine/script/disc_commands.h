// The disc protocol: is disc N installed, which disc is in the drive, switch disc.
#pragma once
#include <cstdint>

namespace q {

struct Engine;

// 1 when "Install GAME<N>" (N = 1..4) is nonzero, else 0. When the registry key
// cannot be opened shows the installation error and posts a forced close.
int32_t disc_installed_query(Engine& eng, uint8_t n);

// 0 when the disc identity file cannot be read, 1 when its identity byte equals
// N, else 2. The byte is at offset 3 (the first byte for the secondary context).
int32_t disc_in_drive_query(Engine& eng, uint8_t n, int context);

// Switches to disc N, re-reading every data file of the new disc.
void switch_disc(Engine& eng, uint8_t n);

}  // namespace q
