// The command catalogue: every command of the script language with its
// source-language name, its operands in stream order, what it does to the
// present bit and whether its behaviour is built. The opcode table, the
// assembler, the disassembler and the tests all read this one table.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text/text_key.h"

namespace q {

class ByteReader;

// Operand forms, in the order they appear in the command stream. All multi-byte
// values are big-endian.
enum class Operand : uint8_t {
    None = 0,
    // Tagged value forms: a non-zero tag byte is followed by a u16 variable index,
    // a zero tag by an immediate of the form's width.
    Byte,         // b: 8-bit immediate or the low 8 bits of a variable
    ByteOne,      // b1: as b, a variable's value reduced by 1 (8-bit wrap)
    Word,         // w: 16-bit immediate or the low 16 bits of a variable
    WordOne,      // w1: as w, a variable's value reduced by 1 (frame numbers)
    Dword,        // d: 32-bit immediate or a variable
    Hundredths,   // h: 32-bit immediate, or a variable multiplied by 100
    String,       // s: NUL-terminated bytes, copied into the string scratch
    // Raw fields without a tag.
    Raw8,         // r8
    Raw16,        // r16
    Raw32,        // r32: a signed constant
    Var,          // r16 variable index
    Target,       // r32 script position (a jump or call target)
    MessageNo,    // r16 message number of a page wait (read flags)
    // Compound forms.
    Text,         // scrambled message text up to the byte that descrambles to 0x00;
                  // a descrambled FF 02 is followed by three unscrambled colour
                  // components (tag byte, then 1 byte for tag 0 or 2 bytes otherwise)
    Name,         // scrambled speaker name up to the byte that descrambles to 0x01
    Condition,    // r16 token length L, r32 target, L bytes of 5-byte tokens
    Choices,      // r8 count N, r8 width, N NUL-terminated item texts
    CommitFlags,  // r8 count N, N r8 flags
    KeyFrames,    // r8 ignored, r8 count N, N x (d x, d y, d depth,
                  //   3 x (r8 direction, h amount), d arrival time)
    FrameFiles,   // r16 count N, N x s file
    FrameSteps,   // r16 count N, N x (w1 frame, d end time)
    ViewPath,     // r8 ignored, r8 count N, N x (d x, d row, d ms)
};

// How an operand form lies in the stream. The form's row in kOperandForms
// gives the widths, the terminator and a list's elements; the skippers, the
// assembler, the disassembler and the command list read the shape and the row.
enum class OperandShape : uint8_t {
    Nothing,    // no bytes
    Tagged,     // a tag byte; non-zero: a u16 variable index, zero: an immediate of `width` bytes
    Raw,        // `width` bytes without a tag
    Variable,   // a u16 variable index
    Target,     // a u32 script position
    Message,    // a u16 message number
    String,     // NUL-terminated bytes
    Scrambled,  // text scrambled with the text key, up to the byte that descrambles to `terminator`
    Condition,  // u16 token length L, u32 target, L bytes of tokens
    Choices,    // u8 count N, u8 width, N strings
    List,       // [a u8 the engine ignores], a count of `width` bytes, each item the `elements` in order
};

constexpr int kMaxListElements = 10;

struct OperandFormInfo {
    Operand form = Operand::None;
    OperandShape shape = OperandShape::Nothing;
    uint8_t width = 0;          // the bytes of the value (Tagged, Raw...) or of a list's count
    bool is_signed = false;     // a raw value shown signed
    uint8_t terminator = 0;     // Scrambled
    bool lead_byte = false;     // List: a byte before the count
    uint8_t element_count = 0;  // List: an item of one element is written bare, of more as a tuple
    std::array<Operand, kMaxListElements> elements{};
    const char* items = "";     // List: what its items are called ("too many frame files")
    const char* spelling = "";  // in scenario source, as the command list shows it
    const char* name = "";      // for listings and messages
};

namespace catalogue_detail {
constexpr OperandFormInfo form(Operand f, OperandShape shape, uint8_t width, const char* spelling, const char* name) {
    OperandFormInfo i;
    i.form = f, i.shape = shape, i.width = width, i.spelling = spelling, i.name = name;
    return i;
}

constexpr OperandFormInfo scrambled(Operand f, uint8_t terminator, const char* spelling, const char* name) {
    OperandFormInfo i = form(f, OperandShape::Scrambled, 0, spelling, name);
    i.terminator = terminator;
    return i;
}

template <typename... Elements>
constexpr OperandFormInfo list(Operand f, bool lead_byte, uint8_t count_width, const char* items,
                               const char* spelling, const char* name, Elements... elements) {
    static_assert(sizeof...(Elements) <= kMaxListElements);
    OperandFormInfo i = form(f, OperandShape::List, count_width, spelling, name);
    i.lead_byte = lead_byte, i.items = items;
    i.element_count = uint8_t(sizeof...(Elements));
    i.elements = {elements...};
    return i;
}
}  // namespace catalogue_detail

// clang-format off
inline constexpr std::array kOperandForms = [] {
    using namespace catalogue_detail;
    using O = Operand;
    using S = OperandShape;
    constexpr O d = O::Dword, h = O::Hundredths, r8 = O::Raw8;
    OperandFormInfo raw32 = form(O::Raw32, S::Raw, 4, "raw32", "raw constant");
    raw32.is_signed = true;
    return std::array{
        form(O::None, S::Nothing, 0, "", "nothing"),
        form(O::Byte, S::Tagged, 1, "byte", "byte"),
        form(O::ByteOne, S::Tagged, 1, "byte1", "one-based byte"),
        form(O::Word, S::Tagged, 2, "word", "word"),
        form(O::WordOne, S::Tagged, 2, "word1", "one-based word"),
        form(O::Dword, S::Tagged, 4, "dword", "dword"),
        form(O::Hundredths, S::Tagged, 4, "hundredths", "hundredths"),
        form(O::String, S::String, 0, "\"string\"", "string"),
        form(O::Raw8, S::Raw, 1, "raw8", "raw byte"),
        form(O::Raw16, S::Raw, 2, "raw16", "raw u16"),
        raw32,
        form(O::Var, S::Variable, 2, "V[i]", "variable"),
        form(O::Target, S::Target, 4, "label", "label"),
        form(O::MessageNo, S::Message, 2, "[message]", "message number"),
        scrambled(O::Text, kTextTerminator, "\"text\"", "message text"),
        scrambled(O::Name, kNameTerminator, "\"name\"", "speaker name"),
        form(O::Condition, S::Condition, 0, "CONDITION else label", "condition"),
        form(O::Choices, S::Choices, 0, "width, [\"item\", ...]", "choice items"),
        list(O::CommitFlags, false, 1, "flags", "[flag, ...]", "commit flags", r8),
        list(O::KeyFrames, true, 1, "key-frames",
             "raw8, [(dword x, dword y, dword depth, raw8, hundredths, raw8, hundredths, raw8, hundredths, dword time), ...]",
             "key-frames", d, d, d, r8, h, r8, h, r8, h, d),
        list(O::FrameFiles, false, 2, "frame files", "[\"file\", ...]", "frame files", O::String),
        list(O::FrameSteps, false, 2, "frame steps", "[(word1 frame, dword time), ...]", "frame steps", O::WordOne, d),
        list(O::ViewPath, true, 1, "way-points", "raw8, [(dword x, dword row, dword ms), ...]", "view path", d, d, d),
    };
}();
// clang-format on

constexpr bool operand_forms_in_order() {
    for (size_t i = 0; i < kOperandForms.size(); ++i)
        if (size_t(kOperandForms[i].form) != i) return false;
    return true;
}
static_assert(operand_forms_in_order(), "one row per operand form, in the enum's order");

// The row of an operand form.
constexpr const OperandFormInfo& operand_form(Operand f) {
    return size_t(f) < kOperandForms.size() ? kOperandForms[size_t(f)] : kOperandForms[0];
}

// What a command does to the present bit.
enum class PresentRule : uint8_t {
    Set,             // stores 1
    Toggle,          // stores 1 minus its value
    SetWhenChanged,  // stores 1 when the command changes the window state, else untouched
};

// The subsystem a command belongs to (for listings and documentation).
enum class CommandGroup : uint8_t {
    Text, Scenario, Variables, Flow, System, Fields, Graphics, Motion, Save, Disc, Sound, Movie,
};

constexpr int kMaxOperands = 10;

struct CommandInfo {
    uint16_t opcode = 0;
    const char* mnemonic = "";   // the name in scenario source
    const char* name = "";       // what it does, in a few words
    CommandGroup group = CommandGroup::System;
    PresentRule present = PresentRule::Toggle;
    bool live = false;           // its behaviour is built; otherwise the command only
                                 // consumes its operands and applies its present rule
    uint8_t operand_count = 0;
    std::array<Operand, kMaxOperands> operands{};
};

namespace catalogue_detail {
using O = Operand;
using P = PresentRule;
using G = CommandGroup;
constexpr bool kLive = true;
constexpr bool kLater = false;

template <typename... Ops>
constexpr CommandInfo cmd(uint16_t op, const char* mnemonic, const char* name, G group, P present, bool live,
                          Ops... ops) {
    static_assert(sizeof...(Ops) <= kMaxOperands);
    return CommandInfo{op, mnemonic, name, group, present, live, uint8_t(sizeof...(Ops)), {ops...}};
}
}  // namespace catalogue_detail

// clang-format off
inline constexpr std::array kCatalogue = [] {
    using namespace catalogue_detail;
    constexpr O b = O::Byte, b1 = O::ByteOne, w = O::Word, d = O::Dword, h = O::Hundredths, s = O::String;
    constexpr O r8 = O::Raw8, r32 = O::Raw32, var = O::Var;
    return std::array{
    // Text and message window.
    cmd(0x0000, "text", "message text", G::Text, P::Set, kLive, O::Text),
    cmd(0x0001, "name", "speaker name", G::Text, P::Set, kLive, O::Name),
    cmd(0x0003, "page_wait", "page wait", G::Text, P::Set, kLive, O::MessageNo),
    cmd(0x0004, "timed_page_wait", "timed page wait", G::Text, P::Set, kLive, O::MessageNo, d),
    cmd(0x0007, "backlog_push", "backlog push", G::Text, P::Set, kLive),
    cmd(0x000B, "message_wait_switches", "message wait switches", G::Text, P::Set, kLive, b, b),
    cmd(0x0113, "erase_on_command_on", "erase on command on", G::Text, P::Set, kLive),
    cmd(0x0114, "erase_on_command_off", "erase on command off", G::Text, P::Set, kLive),
    cmd(0x0115, "message_window_on", "message window on", G::Text, P::SetWhenChanged, kLive),
    cmd(0x0116, "message_window_off", "message window off", G::Text, P::SetWhenChanged, kLive),
    // Scenario flow.
    cmd(0x0005, "end", "end", G::Scenario, P::Set, kLive),
    cmd(0xFFFF, "end2", "end (second code)", G::Scenario, P::Set, kLive),
    cmd(0x0033, "call_scenario", "call scenario", G::Scenario, P::Toggle, kLive, w),
    cmd(0x0034, "return_scenario", "return from scenario", G::Scenario, P::Toggle, kLive),
    cmd(0x0035, "jump_scenario", "jump to scenario", G::Scenario, P::Toggle, kLive, w),
    cmd(0x00C2, "start_load_screen", "start load screen", G::Scenario, P::Toggle, kLive),
    // Variables and expressions.
    cmd(0x000C, "clear_all", "clear all variables", G::Variables, P::Toggle, kLive),
    cmd(0x000D, "clear_bank0", "clear bank 0", G::Variables, P::Toggle, kLive),
    cmd(0x000E, "clear_bank1", "clear bank 1", G::Variables, P::Toggle, kLive),
    cmd(0x000F, "clear_bank2", "clear bank 2", G::Variables, P::Toggle, kLive),
    cmd(0x0010, "result", "select result variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x0011, "copy", "copy variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x0012, "set", "set", G::Variables, P::Toggle, kLive, r32),
    cmd(0x0013, "add_var", "add variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x0014, "add", "add", G::Variables, P::Toggle, kLive, r32),
    cmd(0x0015, "sub_var", "subtract variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x0016, "sub", "subtract", G::Variables, P::Toggle, kLive, r32),
    cmd(0x0017, "mul_var", "multiply by variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x0018, "mul", "multiply", G::Variables, P::Toggle, kLive, r32),
    cmd(0x0019, "div_var", "divide by variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x001A, "div", "divide", G::Variables, P::Toggle, kLive, r32),
    cmd(0x001B, "mod_var", "remainder by variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x001C, "mod", "remainder", G::Variables, P::Toggle, kLive, r32),
    cmd(0x001D, "or_var", "or variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x001E, "or", "or", G::Variables, P::Toggle, kLive, r32),
    cmd(0x001F, "and_var", "and variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x0020, "and", "and", G::Variables, P::Toggle, kLive, r32),
    cmd(0x0021, "xor_var", "xor variable", G::Variables, P::Toggle, kLive, var),
    cmd(0x0022, "xor", "xor", G::Variables, P::Toggle, kLive, r32),
    cmd(0x002C, "random", "random", G::Variables, P::Toggle, kLive, w),
    cmd(0x0037, "local_time", "local time", G::Variables, P::Toggle, kLive, var, var, var),
    cmd(0x003B, "elapsed", "elapsed time", G::Variables, P::Toggle, kLive),
    cmd(0x0040, "if", "conditional jump", G::Variables, P::Toggle, kLive, O::Condition),
    // Control flow, waits and the mouse.
    cmd(0x0006, "click_wait", "click wait", G::Flow, P::Set, kLive),
    cmd(0x0008, "wait_noclick", "wait, click-proof", G::Flow, P::Set, kLive, d),
    cmd(0x0009, "wait", "wait", G::Flow, P::Set, kLive, d),
    cmd(0x000A, "effect_no_wait", "effect no-wait switch", G::Flow, P::Set, kLive, b, b),
    cmd(0x0028, "choice", "choice", G::Flow, P::Set, kLive, O::Choices),
    cmd(0x0030, "jump", "jump", G::Flow, P::Toggle, kLive, O::Target),
    cmd(0x0031, "call", "call", G::Flow, P::Toggle, kLive, O::Target),
    cmd(0x0032, "return", "return", G::Flow, P::Toggle, kLive),
    cmd(0x0038, "timer_start", "timer start", G::Flow, P::Toggle, kLive),
    cmd(0x0039, "timer_wait_noclick", "timer wait, click-proof", G::Flow, P::Toggle, kLive, d),
    cmd(0x003A, "timer_wait", "timer wait", G::Flow, P::Toggle, kLive, d),
    cmd(0x003C, "timer_advance", "timer advance", G::Flow, P::Toggle, kLive, d),
    cmd(0x0048, "click_position_wait", "click-position wait", G::Flow, P::Toggle, kLive, var, var, var),
    cmd(0x0049, "sample_mouse", "sample mouse", G::Flow, P::Toggle, kLive, var, var, var),
    cmd(0x004A, "start_mouse_tracking", "start mouse tracking", G::Flow, P::Toggle, kLive,
        var, var, var, var, var, var, var, var, var),
    cmd(0x004B, "stop_mouse_tracking", "stop mouse tracking", G::Flow, P::Toggle, kLive),
    // Engine switches, layer clearing and text-input fields.
    cmd(0x005A, "clear_all_layers", "clear all layers", G::Graphics, P::Set, kLive),
    cmd(0x005B, "clear_scene_layers", "clear scene layers", G::Graphics, P::Set, kLive),
    cmd(0x005C, "clear_overlay_layers", "clear overlay layers", G::Graphics, P::Set, kLive),
    cmd(0x0110, "release_buffers", "release idle buffers", G::System, P::Toggle, kLive),
    cmd(0x0111, "allow_saving", "allow saving", G::System, P::Toggle, kLive),
    cmd(0x0112, "forbid_saving", "forbid saving", G::System, P::Toggle, kLive),
    cmd(0x0120, "allow_skipping", "allow skipping", G::System, P::Toggle, kLive),
    cmd(0x0121, "forbid_skipping", "forbid skipping", G::System, P::Toggle, kLive),
    cmd(0x0122, "presentation_on", "presentation on", G::System, P::Set, kLive),
    cmd(0x0123, "presentation_off", "presentation off", G::System, P::Set, kLive),
    cmd(0x0124, "present_carry_on", "present carry on", G::System, P::Set, kLive),
    cmd(0x0125, "take_snapshot", "take scene snapshot", G::System, P::Toggle, kLive),
    cmd(0x0128, "open_edit_field", "open edit field", G::Fields, P::Set, kLive, b, r8, w, w, w, w),
    cmd(0x0129, "close_all_fields", "close all fields", G::Fields, P::Set, kLive),
    cmd(0x012A, "close_edit_field", "close edit field", G::Fields, P::Set, kLive, b),
    cmd(0x012B, "refresh_edit_fields", "refresh edit fields", G::Fields, P::Set, kLive),
    cmd(0x012C, "refresh_edit_field", "refresh edit field", G::Fields, P::Set, kLive, b),
    cmd(0x012D, "check_edit_field", "check edit field", G::Fields, P::Toggle, kLive, b, var),
    cmd(0x012E, "open_display_field", "open display field", G::Fields, P::Set, kLive, b, r8, w, w, w, w),
    cmd(0x012F, "close_display_field", "close display field", G::Fields, P::Set, kLive, b),
    // Layers, pictures, transitions and snow.
    cmd(0x0050, "canvas", "declare canvas", G::Graphics, P::Set, kLive, b1, d, d),
    cmd(0x0051, "plane3d", "set 3D plane", G::Graphics, P::Set, kLive, b1, d, d, d, d, b),
    cmd(0x0052, "canvas_plane3d", "declare canvas and 3D plane", G::Graphics, P::Set, kLive,
        b1, d, d, d, d, d, d, b),
    cmd(0x0053, "free_layer", "free layer", G::Graphics, P::Set, kLive, b1),
    cmd(0x0054, "move_view", "move view", G::Graphics, P::Set, kLive, b1, d, d),
    cmd(0x0058, "place3d", "place 3D plane", G::Graphics, P::Set, kLive, b1, d, d, d, h, h, h),
    cmd(0x0059, "move_view_place3d", "move view and place 3D plane", G::Graphics, P::Set, kLive,
        b1, d, d, d, d, d, h, h, h),
    cmd(0x0060, "load_picture", "load picture", G::Graphics, P::Toggle, kLive, b1, s, b),
    cmd(0x0061, "load_picture_at", "load picture at", G::Graphics, P::Toggle, kLive, b1, s, d, d, b),
    cmd(0x0062, "load_picture_now", "load picture, start at once", G::Graphics, P::Set, kLive, b1, s, b),
    cmd(0x0063, "load_picture_at_now", "load picture at, start at once", G::Graphics, P::Set, kLive,
        b1, s, d, d, b),
    cmd(0x0068, "set_pivot", "set pivot", G::Graphics, P::Set, kLive, b1, d, d),
    cmd(0x0070, "commit", "commit layers", G::Graphics, P::Set, kLive, O::CommitFlags),
    cmd(0x0071, "commit_snow", "commit layers and snow", G::Graphics, P::Set, kLive, O::CommitFlags, r8, r8, r8),
    cmd(0x0072, "commit_all", "commit all", G::Graphics, P::Set, kLive),
    cmd(0x0073, "replace_pending", "replace, pending", G::Graphics, P::Toggle, kLive, b1, b),
    cmd(0x0074, "replace", "replace", G::Graphics, P::Set, kLive, b1, b),
    cmd(0x0075, "fade_swap_pending", "fade out and swap, pending", G::Graphics, P::Toggle, kLive, b1, b),
    cmd(0x0076, "fade_swap", "fade out and swap", G::Graphics, P::Set, kLive, b1, b),
    cmd(0x0077, "fade_clear_pending", "fade out and clear, pending", G::Graphics, P::Toggle, kLive, b1, b),
    cmd(0x0078, "fade_clear", "fade out and clear", G::Graphics, P::Set, kLive, b1, b),
    cmd(0x0079, "load_snow", "load snow set", G::Graphics, P::Toggle, kLive, b),
    cmd(0x007A, "stop_snow", "stop snow", G::Graphics, P::Toggle, kLive),
    cmd(0x007B, "snow_in_pending", "snow fade-in, pending", G::Graphics, P::Toggle, kLive, b1, b),
    cmd(0x007C, "snow_in", "snow fade-in", G::Graphics, P::Set, kLive, b1, b),
    cmd(0x007D, "snow_out_pending", "snow fade-out, pending", G::Graphics, P::Toggle, kLive, b1, b),
    cmd(0x007E, "snow_out", "snow fade-out", G::Graphics, P::Set, kLive, b1, b),
    // Motion, frame animation and screen windows.
    cmd(0x0080, "scroll_pending", "scroll, pending", G::Motion, P::Toggle, kLive, b1, d, d, d),
    cmd(0x0081, "scroll", "scroll", G::Motion, P::Set, kLive, b1, d, d, d),
    cmd(0x0084, "move3d_pending", "3D move, pending", G::Motion, P::Toggle, kLive, b1, d, d, d, d, d, d),
    cmd(0x0085, "move3d", "3D move", G::Motion, P::Set, kLive, b1, d, d, d, d, d, d),
    cmd(0x0086, "rotate3d_pending", "3D rotation, pending", G::Motion, P::Toggle, kLive,
        b1, r8, h, d, r8, h, d, r8, h, d),
    cmd(0x0087, "rotate3d", "3D rotation", G::Motion, P::Set, kLive, b1, r8, h, d, r8, h, d, r8, h, d),
    cmd(0x0088, "spin3d_pending", "3D spin, pending", G::Motion, P::Toggle, kLive,
        b1, r8, h, d, r8, h, d, r8, h, d),
    cmd(0x0089, "spin3d", "3D spin", G::Motion, P::Set, kLive, b1, r8, h, d, r8, h, d, r8, h, d),
    cmd(0x008A, "end_rotations_at_commit", "end rotations at commit", G::Motion, P::Toggle, kLive, b1),
    cmd(0x008B, "end_rotations", "end rotations", G::Motion, P::Set, kLive, b1),
    cmd(0x008C, "zoom_width_pending", "zoom to width, pending", G::Motion, P::Toggle, kLive, b1, d, d),
    cmd(0x008D, "zoom_width", "zoom to width", G::Motion, P::Set, kLive, b1, d, d),
    cmd(0x008E, "zoom_height_pending", "zoom to height, pending", G::Motion, P::Toggle, kLive, b1, d, d),
    cmd(0x008F, "zoom_height", "zoom to height", G::Motion, P::Set, kLive, b1, d, d),
    cmd(0x0090, "shake_pending", "shake, pending", G::Motion, P::Toggle, kLive, b1, d, d, d, d, d, d),
    cmd(0x0091, "shake", "shake", G::Motion, P::Set, kLive, b1, d, d, d, d, d, d),
    cmd(0x0092, "shake3d_pending", "3D shake, pending", G::Motion, P::Toggle, kLive,
        b1, d, d, d, d, d, d, d, d, d),
    cmd(0x0093, "shake3d", "3D shake", G::Motion, P::Set, kLive, b1, d, d, d, d, d, d, d, d, d),
    cmd(0x0096, "key_path_pending", "key-frame path, pending", G::Motion, P::Toggle, kLive, b1, O::KeyFrames),
    cmd(0x0097, "key_path", "key-frame path", G::Motion, P::Set, kLive, b1, O::KeyFrames),
    cmd(0x0098, "load_frames", "load frames", G::Motion, P::Toggle, kLive, b1, d, d, O::FrameFiles),
    cmd(0x0099, "play_frames_pending", "play frames once, pending", G::Motion, P::Toggle, kLive,
        b1, O::FrameSteps),
    cmd(0x009A, "play_frames", "play frames once", G::Motion, P::Set, kLive, b1, O::FrameSteps),
    cmd(0x009B, "loop_frames_pending", "play frames looped, pending", G::Motion, P::Toggle, kLive,
        b1, O::FrameSteps),
    cmd(0x009C, "loop_frames", "play frames looped", G::Motion, P::Set, kLive, b1, O::FrameSteps),
    cmd(0x009D, "stop_frames", "stop frames", G::Motion, P::Set, kLive, b1),
    cmd(0x009E, "view_path_pending", "view path, pending", G::Motion, P::Toggle, kLive, b1, O::ViewPath),
    cmd(0x009F, "view_path", "view path", G::Motion, P::Set, kLive, b1, O::ViewPath),
    cmd(0x00A0, "set_screen_window", "set screen window", G::Motion, P::Set, kLive, b1, d, d, d, d),
    cmd(0x00A1, "remove_screen_window", "remove screen window", G::Motion, P::Set, kLive, b1),
    // Saving, loading and discs.
    cmd(0x00C0, "request_save_screen", "request save screen", G::Save, P::Toggle, kLive),
    cmd(0x00C1, "write_slot", "write slot", G::Save, P::Toggle, kLive, w),
    cmd(0x00C3, "load_slot", "load slot", G::Save, P::Toggle, kLive, w, s, b),
    cmd(0x00C4, "read_slot_header", "read slot header", G::Save, P::Toggle, kLive,
        w, var, var, var, var, var, var, var),
    cmd(0x00C5, "thumbnail_load", "thumbnail load 1", G::Save, P::Toggle, kLive, w, b1, b),
    cmd(0x00C6, "thumbnail_load_at", "thumbnail load 2", G::Save, P::Toggle, kLive, w, b1, d, d, b),
    cmd(0x00C7, "thumbnail_show", "thumbnail show 1", G::Save, P::Set, kLive, w, b1, b),
    cmd(0x00C8, "thumbnail_show_at", "thumbnail show 2", G::Save, P::Set, kLive, w, b1, d, d, b),
    cmd(0x002D, "disc_installed", "disc installed query", G::Disc, P::Toggle, kLive, b),
    cmd(0x002E, "disc_in_drive", "disc in drive query", G::Disc, P::Toggle, kLive, b),
    cmd(0x0036, "switch_disc", "switch disc", G::Disc, P::Toggle, kLive, b),
    // Sound.
    cmd(0x00E0, "se_loop", "effect loop", G::Sound, P::Toggle, kLive, s, b1),
    cmd(0x00E1, "se_loop_wait", "effect loop, wait", G::Sound, P::Toggle, kLive, s, b1),
    cmd(0x00E2, "se_once", "effect once", G::Sound, P::Toggle, kLive, s, b1),
    cmd(0x00E3, "se_once_wait", "effect once, wait", G::Sound, P::Toggle, kLive, s, b1),
    cmd(0x00E4, "se_stop", "effect stop", G::Sound, P::Toggle, kLive, b1),
    cmd(0x00E5, "se_stop_all", "all effects stop", G::Sound, P::Toggle, kLive),
    cmd(0x00E6, "se_fade_in_loop", "effect fade-in loop", G::Sound, P::Toggle, kLive, s, b1, d),
    cmd(0x00E7, "se_fade_in_loop_wait", "effect fade-in loop, wait", G::Sound, P::Toggle, kLive, s, b1, d),
    cmd(0x00E8, "se_fade_in_once", "effect fade-in once", G::Sound, P::Toggle, kLive, s, b1, d),
    cmd(0x00E9, "se_fade_in_once_wait", "effect fade-in once, wait", G::Sound, P::Toggle, kLive, s, b1, d),
    cmd(0x00EA, "se_fade_out", "effect fade-out", G::Sound, P::Toggle, kLive, b1, d),
    cmd(0x00EB, "se_fade_out_all", "all effects fade-out", G::Sound, P::Toggle, kLive, d),
    cmd(0x00EE, "voice", "voice", G::Sound, P::Toggle, kLive, s, b1),
    cmd(0x00EF, "voice_wait", "voice, wait", G::Sound, P::Toggle, kLive, s, b1),
    cmd(0x00F0, "bgm_loop", "music loop", G::Sound, P::Toggle, kLive, b, b1),
    cmd(0x00F1, "bgm_loop_wait", "music loop, wait", G::Sound, P::Toggle, kLive, b, b1),
    cmd(0x00F2, "bgm_once", "music once", G::Sound, P::Toggle, kLive, b, b1),
    cmd(0x00F3, "bgm_stop", "music stop", G::Sound, P::Toggle, kLive, b1),
    cmd(0x00F4, "bgm_stop_all", "all music stop", G::Sound, P::Toggle, kLive),
    cmd(0x00F5, "bgm_fade_in_loop", "music fade-in loop", G::Sound, P::Toggle, kLive, b, b1, d),
    cmd(0x00F6, "bgm_fade_in_loop_wait", "music fade-in loop, wait", G::Sound, P::Toggle, kLive, b, b1, d),
    cmd(0x00F7, "bgm_fade_in_once", "music fade-in once", G::Sound, P::Toggle, kLive, b, b1, d),
    cmd(0x00F8, "bgm_fade_out", "music fade-out", G::Sound, P::Toggle, kLive, b1, d),
    cmd(0x00F9, "bgm_fade_out_all", "all music fade-out", G::Sound, P::Toggle, kLive, d),
    cmd(0x0100, "bgm_release", "release held music", G::Sound, P::Toggle, kLive, b1),
    cmd(0x0101, "bgm_release_all", "release all held music", G::Sound, P::Toggle, kLive),
    cmd(0x0104, "bgm_hold", "hold music", G::Sound, P::Toggle, kLive, b, b1),
    // Movies.
    cmd(0x0130, "movie_loop", "movie loop", G::Movie, P::Toggle, kLive, s),
    cmd(0x0132, "movie_wait", "movie, wait", G::Movie, P::Toggle, kLive, s),
    cmd(0x0134, "movie_once", "movie once", G::Movie, P::Toggle, kLive, s),
    cmd(0x0136, "movie_wait2", "movie, wait (second code)", G::Movie, P::Toggle, kLive, s),
    cmd(0x0140, "movie_stop", "stop movie", G::Movie, P::Toggle, kLive),
    };
}();
// clang-format on

static_assert(kCatalogue.size() == 179, "the script language has 179 commands");

// The catalogue entry of an opcode, nullptr for an opcode without a command.
const CommandInfo* find_command(uint16_t opcode);

// The catalogue entry with this source-language name, nullptr when none.
const CommandInfo* find_command(std::string_view mnemonic);

// Short name of an operand form for listings and messages ("byte", "one-based byte", ...).
inline const char* operand_form_name(Operand form) { return operand_form(form).name; }

// Moves `in` past one operand of the given form (reading exactly what the VM's
// decoders read). False when the operand does not fit in the bytes that remain.
bool skip_operand(Operand form, ByteReader& in, uint8_t text_key);

// Moves `in` past all operands of a command (the opcode already consumed).
bool skip_operands(const CommandInfo& cmd, ByteReader& in, uint8_t text_key);

}  // namespace q
