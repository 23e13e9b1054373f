// The text stream's and self-voicing's switches: the menu toggles, the
// option page and the settings the program starts with.
#pragma once

#include "engine/textout/textout_state.h"

namespace q {

class Reading;

// Sets both switches and hands them to the service. Turning the voice on says
// so (in the voice); turning it off says that too, before it goes quiet.
void set_reading_switches(TextOutState& t, Reading* out, bool stream, bool voice);

// Whether pages passed while fast-forwarding are streamed too.
void set_stream_skipped_pages(TextOutState& t, bool on);

}  // namespace q
