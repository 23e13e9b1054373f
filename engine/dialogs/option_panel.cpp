/*
 * Lays out the option dialog as one flat table of controls, with a table of bindings beside it
 * that says, at the same index, which setting a control shows. build_option_panel resets both,
 * adds the shared buttons and tabs, then the six pages, and selects the last used tab. The
 * controls of all pages stay in the table together; changing tabs just switches their visibility.
 * show_option_settings follows the bindings to fill in current values, and option_value_from_edit
 * turns typed text back into a setting. The option state's voice, snow, picture and reading fields
 * must be filled in before building.
 */
#include "engine/dialogs/option_panel.h"

#include <algorithm>
#include <cstring>

#include "engine/dialogs/dialog_controls.h"
#include "engine/dialogs/dialog_pictures.h"
#include "engine/dialogs/reading_page.h"

namespace q {
namespace {

// One row of a layout. `text` is the caption, or for a picture the name under which
// load_dialog_pictures hands it to the window.
struct Ctl {
    int16_t id;
    PanelKind kind;
    const char* text;
    int16_t x, y, w, h;
};

PanelControl make(const Ctl& c, int8_t page) {
    PanelControl p;
    p.id = c.id;
    p.kind = c.kind;
    p.text = c.text;
    p.x = c.x, p.y = c.y, p.w = c.w, p.h = c.h;
    // -1 marks a control shared by all tabs; select_option_tab then leaves its visibility alone.
    p.tab_page = page;
    return p;
}

// Keeps the binding at the index the control got. A negative index means there is no slot to bind.
// Controls added without a binding get the empty one and are passed over when settings are shown.
int add(DialogPanel& panel, OptionState& o, const PanelControl& c, OptionBinding b = {}) {
    int i = add_control(panel, c);
    if (i >= 0) o.bindings[size_t(i)] = b;
    return i;
}

// Radios need no group of their own: those bound to the same setting act as one, because
// show_option_settings turns on the one whose value matches and turns off the rest.
void radio(DialogPanel& panel, OptionState& o, int8_t page, const Ctl& c, OptionSetting s, int8_t value) {
    add(panel, o, make(c, page), OptionBinding{s, value, false});
}

// One trackbar row: label, left mark, trackbar, right mark, edit; all 18 high.
// The trackbar comes first in the table so that the row's name finds it.
void slider_row(DialogPanel& panel, OptionState& o, int8_t page, int16_t first_id, const char* label,
                const char* left, const char* right, int16_t y, OptionSetting s) {
    // A row uses five ids in a row: label, left mark, trackbar, right mark and edit are first_id +
    // 0 to + 4. A row starting at 151 ends at 155, so the next one can start at 156.
    PanelControl bar = make({int16_t(first_id + 2), PanelKind::Slider, label, 105, int16_t(y - 3), 125, 18}, page);
    // The same range limits typed numbers in option_value_from_edit, so the trackbar and the edit
    // of a row agree on their ends.
    const SettingRange range = setting_range(s);
    bar.min = range.min, bar.max = range.max, bar.page = range.page;
    add(panel, o, bar, OptionBinding{s, 0, false});
    add(panel, o, make({first_id, PanelKind::Static, label, 36, y, 60, 18}, page));
    add(panel, o, make({int16_t(first_id + 1), PanelKind::Static, left, 92, y, 18, 18}, page));
    add(panel, o, make({int16_t(first_id + 3), PanelKind::Static, right, 232, y, 18, 18}, page));
    // The edit gets a name of its own, such as "Ｒｅｄ edit", so that it can be told from the
    // trackbar. The number it shows goes into text_value.
    std::string edit_name = std::string(label) + " edit";
    PanelControl edit = make({int16_t(first_id + 4), PanelKind::Edit, "", 253, int16_t(y - 4), 42, 18}, page);
    edit.text = edit_name;
    add(panel, o, edit, OptionBinding{s, 0, true});
}

void system_page(DialogPanel& p, OptionState& o) {
    const int8_t pg = 0;
    add(p, o, make({105, PanelKind::Group, "まだ読んでいないメッセージの早送り", 18, 37, 295, 67}, pg));
    radio(p, o, pg, {106, PanelKind::Radio, "読み逃さないように、早送りできなくする", 36, 56, 259, 18}, OptionSetting::SkipUnread, 0);
    radio(p, o, pg, {107, PanelKind::Radio, "早送りできるようにする", 36, 78, 259, 18}, OptionSetting::SkipUnread, 1);
    add(p, o, make({108, PanelKind::Group, "「早送りする」モードで選択画面になったら…", 18, 112, 295, 67}, pg));
    radio(p, o, pg, {109, PanelKind::Radio, "「早送りする」モードを終了する", 36, 131, 259, 18}, OptionSetting::ChoiceInSkip, 0);
    radio(p, o, pg, {110, PanelKind::Radio, "「早送りする」モードを継続する", 36, 153, 259, 18}, OptionSetting::ChoiceInSkip, 1);
    // With the snow group beside it this box ends at 18 + 158 = 176, left of that group's start at
    // 185; without it the box takes the full 295.
    add(p, o, make({111, PanelKind::Group, "起動時の表示モード", 18, 187, int16_t(o.has_snow ? 158 : 295), 89}, pg));
    radio(p, o, pg, {112, PanelKind::Radio, "前回終了時のモード", 36, 206, 122, 18}, OptionSetting::Startup, 0);
    radio(p, o, pg, {113, PanelKind::Radio, "ウィンドウ", 36, 228, 122, 18}, OptionSetting::Startup, 1);
    radio(p, o, pg, {114, PanelKind::Radio, "フルスクリーン", 36, 250, 122, 18}, OptionSetting::Startup, 2);
    if (!o.has_snow) return;
    add(p, o, make({115, PanelKind::Group, "雪の表示方法", 185, 187, 128, 89}, pg));
    // The values run opposite to the order on the page: the upper radio stores 1, the lower one 0.
    radio(p, o, pg, {116, PanelKind::Radio, "アニメーション", 203, 214, 92, 18}, OptionSetting::Snow, 1);
    radio(p, o, pg, {117, PanelKind::Radio, "静止画", 203, 243, 92, 18}, OptionSetting::Snow, 0);
}

void message_page(DialogPanel& p, OptionState& o) {
    const int8_t pg = 1;
    add(p, o, make({150, PanelKind::Group, "文字表示速度", 18, 37, 295, 67}, pg));
    slider_row(p, o, pg, 151, "表示間隔", "速", "遅", 56, OptionSetting::TextSpeed);
    slider_row(p, o, pg, 156, "自動送り", "速", "遅", 79, OptionSetting::AutoSpeed);
    add(p, o, make({161, PanelKind::Group, "背景色", 18, 110, 295, 113}, pg));
    slider_row(p, o, pg, 162, "Ｒｅｄ", "淡", "濃", 129, OptionSetting::Red);
    slider_row(p, o, pg, 167, "Ｇｒｅｅｎ", "淡", "濃", 152, OptionSetting::Green);
    slider_row(p, o, pg, 172, "Ｂｌｕｅ", "淡", "濃", 175, OptionSetting::Blue);
    slider_row(p, o, pg, 177, "透明度", "淡", "濃", 198, OptionSetting::Opacity);
    add(p, o, make({182, PanelKind::Group, "フォント", 18, 229, 295, 47}, pg));
    // The box's value is a place in the face list, not the setting itself; option_set turns it
    // into a face name, and show_option_settings finds the place again.
    add(p, o, make({kOptionFont, PanelKind::Combo, "フォント", 36, 246, 259, 18}, pg), OptionBinding{OptionSetting::Font});
}

void sound_page(DialogPanel& p, OptionState& o) {
    const int8_t pg = 2;
    // The two layouts use separate ids: without voices the page takes 250 to 271, with voices it
    // starts at 300. With two rows instead of three in the game group, the rows can also stand
    // further apart.
    if (!o.has_voices) {
        add(p, o, make({250, PanelKind::Group, "システムボリューム", 18, 37, 295, 115}, pg));
        slider_row(p, o, pg, 251, "マスター", "小", "大", 72, OptionSetting::Master);
        slider_row(p, o, pg, 256, "ＷＡＶＥ", "小", "大", 111, OptionSetting::Wave);
        add(p, o, make({261, PanelKind::Group, "ゲームボリューム", 18, 161, 295, 115}, pg));
        slider_row(p, o, pg, 262, "ＢＧＭ", "小", "大", 196, OptionSetting::Bgm);
        slider_row(p, o, pg, 267, "効果音", "小", "大", 235, OptionSetting::Effect);
        return;
    }
    add(p, o, make({300, PanelKind::Group, "システムボリューム", 18, 37, 295, 69}, pg));
    slider_row(p, o, pg, 301, "マスター", "小", "大", 57, OptionSetting::Master);
    slider_row(p, o, pg, 306, "ＷＡＶＥ", "小", "大", 81, OptionSetting::Wave);
    add(p, o, make({311, PanelKind::Group, "ゲームボリューム", 18, 114, 295, 93}, pg));
    slider_row(p, o, pg, 312, "ＢＧＭ", "小", "大", 134, OptionSetting::Bgm);
    slider_row(p, o, pg, 317, "効果音", "小", "大", 158, OptionSetting::Effect);
    slider_row(p, o, pg, 322, "声", "小", "大", 182, OptionSetting::Voice);
    add(p, o, make({327, PanelKind::Group, "声を出力する時のＢＧＭと効果音", 18, 215, 295, 59}, pg));
    radio(p, o, pg, {kOptionDuckOn, PanelKind::Radio, "声を聞きやすくするためにボリュームを下げる", 36, 232, 259, 18},
          OptionSetting::Ducking, 1);
    radio(p, o, pg, {kOptionDuckOff, PanelKind::Radio, "ボリュームはそのまま", 36, 251, 259, 18}, OptionSetting::Ducking, 0);
}

void version_page(DialogPanel& p, OptionState& o, std::string_view site) {
    const int8_t pg = 3;
    PanelControl picture = make({350, PanelKind::Picture, kVersionPictureName, 23, 42, 284, 144}, pg);
    // For a picture the value tells whether its file was loaded; when it is 0 the placeholder is
    // shown. No binding is given, so refilling the settings leaves it alone.
    picture.value = o.version_picture;
    add(p, o, picture);
    PanelControl group = make({351, PanelKind::Group, "", 23, 195, 284, 78}, pg);
    // Assigned here because Ctl holds a plain C string, while a string_view need not end in a
    // zero.
    group.text.assign(site);
    add(p, o, group);
    PanelControl banner = make({kOptionBanner, PanelKind::PictureButton, kBannerPictureName, 64, 213, 208, 48}, pg);
    banner.value = o.banner_picture;
    add(p, o, banner);
}

// The window's own page: how large the picture is shown and how it is scaled.
void display_page(DialogPanel& p, OptionState& o) {
    const int8_t pg = 4;
    add(p, o, make({400, PanelKind::Group, "ウィンドウの大きさ", 18, 37, 295, 111}, pg));
    radio(p, o, pg, {401, PanelKind::Radio, "等倍 (640×480)", 36, 56, 259, 18}, OptionSetting::Scale, 1);
    radio(p, o, pg, {402, PanelKind::Radio, "２倍 (1280×960)", 36, 78, 259, 18}, OptionSetting::Scale, 2);
    radio(p, o, pg, {403, PanelKind::Radio, "３倍 (1920×1440)", 36, 100, 259, 18}, OptionSetting::Scale, 3);
    // 0 is also what set_display_choice stores for a scale outside 1 to 3.
    radio(p, o, pg, {404, PanelKind::Radio, "ウィンドウに合わせる", 36, 122, 259, 18}, OptionSetting::Scale, 0);
    add(p, o, make({405, PanelKind::Group, "拡大の仕方", 18, 156, 295, 67}, pg));
    radio(p, o, pg, {406, PanelKind::Radio, "くっきり (ドットのまま)", 36, 175, 259, 18}, OptionSetting::Filter, 0);
    radio(p, o, pg, {407, PanelKind::Radio, "なめらか", 36, 197, 259, 18}, OptionSetting::Filter, 1);
}

// The engine's own reading page: the text stream's outputs for the tools of
// learners and translators, and self-voicing. The files and stdout chosen on
// the command line are listed, not edited.
void reading_page(DialogPanel& p, OptionState& o) {
    const int8_t pg = 5;
    // This page's groups are 375 wide and end at 18 + 375 = 393, still within the tab frame, which
    // ends at 8 + 417 = 425.
    add(p, o, make({420, PanelKind::Group, "テキストの出力（学習・翻訳の道具へ）", 18, 37, 375, 155}, pg));
    radio(p, o, pg, {421, PanelKind::Radio, "出力しない", 36, 56, 172, 18}, OptionSetting::ReadingStream, 0);
    radio(p, o, pg, {422, PanelKind::Radio, "出力する", 212, 56, 176, 18}, OptionSetting::ReadingStream, 1);
    radio(p, o, pg, {423, PanelKind::Radio, "クリップボードへ送らない", 36, 78, 172, 18}, OptionSetting::ReadingClipboard, 0);
    radio(p, o, pg, {424, PanelKind::Radio, "クリップボードへ送る", 212, 78, 176, 18}, OptionSetting::ReadingClipboard, 1);
    radio(p, o, pg, {425, PanelKind::Radio, "WebSocket で送らない", 36, 100, 172, 18}, OptionSetting::ReadingWebSocket, 0);
    radio(p, o, pg, {426, PanelKind::Radio, "WebSocket で送る", 212, 100, 176, 18}, OptionSetting::ReadingWebSocket, 1);
    add(p, o, make({427, PanelKind::Static, "ポート (127.0.0.1)", 36, 124, 172, 18}, pg));
    PanelControl port = make({428, PanelKind::Edit, "ポート", 212, 120, 60, 18}, pg);
    // Bound like the edit of a trackbar row, but with no trackbar beside it: the port is changed
    // by typing alone.
    add(p, o, port, OptionBinding{OptionSetting::ReadingPort, 0, true});
    radio(p, o, pg, {429, PanelKind::Radio, "早送りのページは送らない", 36, 146, 172, 18}, OptionSetting::ReadingSkipped, 0);
    radio(p, o, pg, {430, PanelKind::Radio, "早送りのページも送る", 212, 146, 176, 18}, OptionSetting::ReadingSkipped, 1);
    std::string others;
    // Just the stdout and file targets are gathered, with ", " between two of them; with none, the
    // label says so and names the option that adds one.
    for (const TextTarget& t : o.reading.outputs)
        if (t.kind == TextTarget::Kind::Stdout || t.kind == TextTarget::Kind::File)
            others += (others.empty() ? "" : ", ") + text_target_name(t);
    add(p, o, make({431, PanelKind::Static, "", 36, 168, 350, 18}, pg));
    // The last slot is taken to be the label just added, so nothing may be added between these two
    // statements.
    p.controls[size_t(p.count - 1)].text = "ほかの出力: " + (others.empty() ? std::string("なし (--text-out で指定)") : others);
    add(p, o, make({432, PanelKind::Group, "読み上げ（V キーでも切り替え）", 18, 200, 375, 45}, pg));
    radio(p, o, pg, {433, PanelKind::Radio, "読み上げない", 36, 219, 172, 18}, OptionSetting::ReadingVoice, 0);
    radio(p, o, pg, {434, PanelKind::Radio, "読み上げる", 212, 219, 176, 18}, OptionSetting::ReadingVoice, 1);
}

// Lives as long as the program, so option_binding can return a reference to it for an index
// outside the table.
const OptionBinding kNoBinding{};

}  // namespace

void build_option_panel(DialogPanel& panel, OptionState& o, std::string_view short_title,
                        const std::vector<std::string>& faces, std::string_view site) {
    reset_panel(panel, "OPTION", std::string(short_title) + " - 設定", 432, 327);  // wider than the resource: room for the engine's own tabs
    // The array outlives the dialog, and the pages differ with voices and snow, so bindings of an
    // earlier build must not stay behind at indexes that now hold other controls.
    o.bindings.fill(OptionBinding{});
    PanelControl ok = make({kOptionOk, PanelKind::Button, "OK", 143, 295, 68, 24}, -1);
    ok.is_default = true;
    add(panel, o, ok);
    add(panel, o, make({kOptionCancel, PanelKind::Button, "ｷｬﾝｾﾙ", 219, 295, 68, 24}, -1));
    PanelControl apply = make({kOptionApply, PanelKind::Button, "適用", 295, 295, 68, 24}, -1);
    // Nothing differs from the snapshot at opening; the first change made in the dialog enables
    // the button.
    apply.enabled = false;
    add(panel, o, apply);
    add(panel, o, make({kOptionDefaults, PanelKind::Button, "初期化", 8, 295, 68, 24}, -1));
    add(panel, o, make({kOptionTabs, PanelKind::Group, "", 8, 8, 417, 279}, -1));
    // Ids must rise by one in page order, since the page number is worked out from them. Each tab
    // starts where the one before ends: 10 + 60 = 70, 70 + 120 = 190, and so on to 362 + 62 = 424,
    // just inside the frame's right edge at 425.
    const Ctl tabs[kOptionTabCount] = {
        // widths shared by label length, so that every label fits the strip
        {kOptionTab0, PanelKind::Tab, "システム", 10, 8, 60, 20},
        {kOptionTab0 + 1, PanelKind::Tab, "メッセージウィンドウ", 70, 8, 120, 20},
        {kOptionTab0 + 2, PanelKind::Tab, "サウンド", 190, 8, 56, 20},
        {kOptionTab0 + 3, PanelKind::Tab, "バージョン情報", 246, 8, 86, 20},
        {kOptionTab0 + 4, PanelKind::Tab, "表示", 332, 8, 30, 20},
        {kOptionTab0 + 5, PanelKind::Tab, "読み上げ", 362, 8, 62, 20},
    };
    for (const Ctl& t : tabs) add(panel, o, make(t, -1));
    system_page(panel, o);
    message_page(panel, o);
    sound_page(panel, o);
    version_page(panel, o, site);
    display_page(panel, o);
    reading_page(panel, o);
    // Must be in the same order as the option state's faces_sjis, because a choice is looked up
    // there by its index.
    panel.choices = faces;
    panel.focus = find_control_id(panel, kOptionOk);
    // Has to come after the last control is added, as it sets visibility for those already in the
    // table. last_tab is kept in the option state, so the dialog reopens on the tab left selected.
    select_option_tab(panel, o, o.last_tab);
}

void select_option_tab(DialogPanel& panel, OptionState& o, int tab) {
    // A number outside the tabs falls back to the first page, so one page is showing whatever is
    // passed.
    if (tab < 0 || tab >= kOptionTabCount) tab = 0;
    o.last_tab = tab;
    for (int i = 0; i < panel.count; ++i) {
        PanelControl& c = panel.controls[size_t(i)];
        // Tabs carry page -1 and stay visible; their value marks the selected one. The shared
        // buttons and the frame match neither branch and are left as they are.
        if (c.kind == PanelKind::Tab) c.value = c.id == kOptionTab0 + tab;
        else if (c.tab_page >= 0) c.visible = c.tab_page == tab;
    }
    ++panel.revision;
}

const OptionBinding& option_binding(const OptionState& o, int index) {
    // The limit is the size of the table, not the number of controls in use; unused slots hold the
    // empty binding that building put there.
    if (index < 0 || index >= kPanelControls) return kNoBinding;
    return o.bindings[size_t(index)];
}

int32_t option_value_from_edit(OptionSetting which, std::string_view text) {
    const SettingRange r = setting_range(which);
    const int32_t step = setting_percent_step(which);
    // Percent settings are typed in steps: with a step of 100, "50" gives 5000. A step of 0 means
    // the number is taken as it is. The clamp comes before the narrowing to int32_t, and a number
    // outside the range ends at the nearer limit.
    return int32_t(std::clamp<long long>(parse_edit_number(text) * (step ? step : 1), r.min, r.max));
}

std::string option_edit_text(OptionSetting which, int32_t value) {
    const int32_t step = setting_percent_step(which);
    // The reverse of the edit's conversion, rounded down: with a step of 100, 5099 shows as 50.
    // More than 100 percent shows as 100, and a step of 0 shows the value itself.
    return std::to_string(step ? std::min(value / step, 100) : value);
}

void show_option_settings(DialogPanel& panel, const OptionState& o, const UserSettings& s) {
    for (int i = 0; i < panel.count; ++i) {
        PanelControl& c = panel.controls[size_t(i)];
        const OptionBinding& b = o.bindings[size_t(i)];
        if (b.setting == OptionSetting::None) continue;
        // Scale, filter and the reading settings come from the option state; the rest come from
        // the user settings passed in.
        const int32_t v = b.setting == OptionSetting::Scale    ? o.display.scale
                          : b.setting == OptionSetting::Filter ? o.display.smooth
                          : is_reading_setting(b.setting)      ? reading_choice(o, b.setting)
                                                               : user_setting(s, b.setting);
        switch (c.kind) {
            // For a switch setting any non-zero value counts as on, so a stored 5 lights the radio
            // with value 1. Other settings need an exact match, and with none all their radios are
            // off.
            case PanelKind::Radio: c.value = is_switch_setting(b.setting) ? ((v != 0) == (b.radio_value != 0)) : v == b.radio_value; break;
            case PanelKind::Slider: c.value = v; break;
            case PanelKind::Edit: c.text_value = option_edit_text(b.setting, v); break;
            case PanelKind::Combo: {
                // Stays -1 when the stored face is not in the list, which leaves the box without a
                // selection.
                c.value = -1;
                // The comparison stops at the size of the stored field, so a name that fills it
                // needs no closing zero. If two entries match, the later one is taken.
                for (size_t k = 0; k < o.faces_sjis.size(); ++k)
                    if (std::strncmp(o.faces_sjis[k].c_str(), s.font_face.data(), s.font_face.size()) == 0)
                        c.value = int32_t(k);
                break;
            }
            default: break;
        }
    }
    // Raised on each refill, even when no value came out different.
    ++panel.revision;
}

}  // namespace q
