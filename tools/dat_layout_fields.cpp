/*
 * Maps the numbers of the layout block to names through one constant table. An entry gives a
 * group's name, the offset of its first number and the names of its parts, which stand for
 * consecutive numbers from that offset on. The description reader walks the table through
 * layout_groups() both to recognise keys and to place values, so the order of the part names
 * decides where a value lands.
 */
#include "tools/dat_layout_fields.h"

#include <array>

#include "engine/resources/layout_block.h"

namespace q::tool {
namespace {

constexpr std::string_view kPoint[] = {"x", "y"};
// The second number is the right edge here but the top in kArea, so the two four-part lists are
// not interchangeable.
constexpr std::string_view kSource[] = {"left", "right", "top", "bottom"};
constexpr std::string_view kArea[] = {"left", "top", "width", "height"};
constexpr std::string_view kBackground[] = {"left", "top", "height"};
constexpr std::string_view kBar[] = {"left_piece_left", "left_piece_right", "middle_piece_left", "middle_piece_right",
                                     "right_piece_left", "right_piece_right", "top", "bottom", "ref_left",
                                     "ref_right", "band_top", "band_bottom", "baseline"};

// An empty part list marks a group that is written as a plain number, not a table.
constexpr std::span<const std::string_view> single{};

constexpr LayoutGroup kGroups[] = {
    {"save_scenario", kLayoutSaveScenario, single},
    {"load_scenario", kLayoutLoadScenario, single},
    {"window_origin", kLayoutWindowOrigin, kPoint},
    {"background", kLayoutBackground, kBackground},
    {"frame1_source", kLayoutFrame1Source, kSource},
    {"frame1_position", kLayoutFrame1Position, kPoint},
    {"frame2_source", kLayoutFrame2Source, kSource},
    {"frame2_position", kLayoutFrame2Position, kPoint},
    {"frame3_source", kLayoutFrame3Source, kSource},
    {"frame4_source", kLayoutFrame4Source, kSource},
    {"text_origin", kLayoutTextOrigin, kPoint},
    {"area1", kLayoutArea1, kArea},
    {"panel5_source", kLayoutPanel5Source, kSource},
    {"panel5_position", kLayoutPanel5Position, kPoint},
    {"hot_spot1", kLayoutHotSpot1, kSource},
    {"wait_cursor_bottom", kLayoutWaitCursorBottom, single},
    {"area2", kLayoutArea2, kArea},
    {"panel6_source", kLayoutPanel6Source, kSource},
    {"panel7_source", kLayoutPanel7Source, kSource},
    {"panel6_position", kLayoutPanel6Position, kPoint},
    {"hot_spot2", kLayoutHotSpot2, kSource},
    {"panel8_source", kLayoutPanel8Source, kSource},
    {"panel9_source", kLayoutPanel9Source, kSource},
    {"panel8_position", kLayoutPanel8Position, kPoint},
    {"hot_spot3", kLayoutHotSpot3, kSource},
    {"bar_a", kLayoutBarA, kBar},
    {"bar_b", kLayoutBarB, kBar},
};

}  // namespace

std::span<const LayoutGroup> layout_groups() { return kGroups; }

}  // namespace q::tool
