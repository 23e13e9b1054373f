// Where the window opens: the position saved in the system save when some display
// shows the window's top-left area, else centred.
#pragma once
#include <cstdint>
#include <vector>

namespace q {

struct DisplayRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// True with the position to use when the point 16 units inside the saved corner
// lies on one of `displays`; false when the window is to be centred. The saved
// numbers come from a file and may be anything: they are clamped to just beyond
// the displays' area before any arithmetic, which keeps the sums in range without
// changing which positions count as shown.
bool saved_position_shown(int32_t saved_x, int32_t saved_y, const std::vector<DisplayRect>& displays, int& x,
                          int& y);

}  // namespace q
