// Saving and loading: the capture of a save, the load of a slot with its
// covering picture and closing transition, and the return to the title.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace q {

struct SaveState {
    // The capture buffer: the record being prepared (grows only) and its length.
    std::vector<uint8_t> capture;
    uint32_t capture_length = 0;
    bool capture_ready = false;
    bool save_in_progress = false;   // the save screen runs for a capture

    // Load of a slot (0xC3) and the restored game waiting for the load screen to end.
    bool load_pending = false;
    bool restored = false;
    std::string load_path;           // the slot file phase 1 checked
    uint8_t load_transition = 0;     // transition-table index given to 0xC3

    // The closing transition of the secondary context after a load.
    bool closing = false;
    uint32_t closing_start = 0, closing_duration = 0;

    // Return to the title.
    bool title_pending = false;
    bool title_reveal = false;

    // Shared by the load and the title return.
    uint32_t start_time = 0;
    uint32_t duration = 0;

    // Direct closes of all twenty sound channels asked for (the restore and the
    // title's second phase), counted until the sound side closes them itself.
    uint32_t channel_closes = 0;

    // Counts for the dump and tests.
    uint32_t writes = 0;             // slot files written
    uint32_t restores = 0;
    uint32_t title_returns = 0;

    // Test hook: a slot write stops between the temporary file and the rename.
    bool stop_before_rename = false;
};

}  // namespace q
