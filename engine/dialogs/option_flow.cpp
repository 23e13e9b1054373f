/*
 * Turns presses and new values in the option dialog into setting changes that take effect at once,
 * then refills the panel from what is stored. option_press and option_set are the way in; Enter
 * and Esc pick a control and go through option_press, and single value changes other than the font
 * end in store_and_apply. Opening and 適用 take a snapshot of the settings, and キャンセル puts it back.
 * Closing just raises requests for the idle pass, after which presses and new values are ignored.
 * The timer needs the deadline and the last seen mixer values that opening sets.
 */
#include "engine/dialogs/option_flow.h"

#include <algorithm>
#include <cstring>

#include "common/log.h"
#include "common/sjis.h"
#include "engine/dialogs/dialog_controls.h"
#include "engine/dialogs/option_panel.h"
#include "engine/dialogs/display_page.h"
#include "engine/dialogs/reading_page.h"
#include "engine/dialogs/web_site.h"
#include "engine/engine.h"
#include "engine/script/game_requests.h"
#include "engine/session/play_modes.h"
#include "engine/sound/mixer_volume.h"
#include "engine/sound/sound_fades.h"
#include "engine/text/glyph_font_list.h"
#include "engine/text/glyph_fonts.h"
#include "engine/text/message_render.h"

namespace q {
namespace {

constexpr uint32_t kMixerTimerMs = 100;

UserSettings& settings(Engine& eng) { return eng.res.system_save.settings; }

int panel_index(const Engine& eng, int id) { return find_control_id(eng.dialogs.panel, id); }

// An id the panel lacks is ignored. This does not set panel_changed, so callers refill the panel
// or set the flag themselves.
void set_enabled(Engine& eng, int id, bool enabled) {
    int i = panel_index(eng, id);
    if (i >= 0) eng.dialogs.panel.controls[size_t(i)].enabled = enabled;
}

void enable_apply(Engine& eng) { set_enabled(eng, kOptionApply, true); }

// The message window shows the new colour, opacity or font at its next drawing.
void redraw_message(Engine& eng) {
    if (eng.text.msg.text_shown || eng.script.flow.choice.open) invalidate_message_window(eng.text);
}

// A failed rebuild is logged, not passed on, and the message is redrawn either way.
void recreate_font(Engine& eng) {
    Status made = recreate_message_font(eng.glyphs, eng.plat.fonts, eng.res);
    if (!made) log_error(made.error());
    redraw_message(eng);
}

bool any_channel_fading(const Engine& eng) {
    for (const SoundChannel& c : eng.sound.channels)
        if (c.fading_in || c.fading_out) return true;
    return false;
}

// The system mixer's master and wave controls; where the machine has no such
// control the slider keeps the stored setting.
void set_mixer(Engine& eng, OptionSetting which, int32_t value) {
    const bool master = which == OptionSetting::Master;
    // A negative value becomes 0 before the cast; as uint32_t, -1 would turn into 4294967295.
    set_mixer_volume(master ? eng.sound.master : eng.sound.wave, eng.plat.mixer,
                   master ? MixerLine::Master : MixerLine::Wave, uint32_t(std::max(value, 0)));
}

uint32_t mixer_value(Engine& eng, OptionSetting which) {
    const bool master = which == OptionSetting::Master;
    MixerControl& m = master ? eng.sound.master : eng.sound.wave;
    const UserSettings& u = eng.res.system_save.settings;
    // With the stored setting as the reading, a machine without the control gives the timer no
    // difference to notice.
    if (!m.available) return master ? u.master_volume : u.wave_volume;
    return get_mixer_volume(m, eng.plat.mixer, master ? MixerLine::Master : MixerLine::Wave);
}

// What a stored setting changes beyond itself.
void apply_setting(Engine& eng, OptionSetting which) {
    const UserSettings& u = settings(eng);
    switch (which) {
        case OptionSetting::Red:
        case OptionSetting::Green:
        case OptionSetting::Blue:
        case OptionSetting::Opacity: redraw_message(eng); break;
        case OptionSetting::Font: recreate_font(eng); break;
        case OptionSetting::Master:
        case OptionSetting::Wave: {
            set_mixer(eng, which, user_setting(u, which));
            // Noted as seen, so that the timer does not take this change for one made outside the
            // game when the mixer reads back the same value.
            if (which == OptionSetting::Master) eng.dialogs.option.mixer_master_seen = u.master_volume;
            else eng.dialogs.option.mixer_wave_seen = u.wave_volume;
            break;
        }
        case OptionSetting::Bgm: set_group_volume(eng.sound, SoundGroup::Bgm, u.bgm_volume); break;
        case OptionSetting::Effect: set_group_volume(eng.sound, SoundGroup::Effect, u.effect_volume); break;
        case OptionSetting::Voice: set_group_volume(eng.sound, SoundGroup::Voice, u.voice_volume); break;
        default: break;
    }
}

void apply_all(Engine& eng, bool font_changed) {
    // Red stands for the other colours and the opacity too, since all four lead to the same
    // redraw. The font is left to the flag, so it is rebuilt just when the face differs.
    for (OptionSetting s : {OptionSetting::Red, OptionSetting::Master, OptionSetting::Wave, OptionSetting::Bgm,
                            OptionSetting::Effect, OptionSetting::Voice})
        apply_setting(eng, s);
    if (font_changed) recreate_font(eng);
}

void show_settings(Engine& eng) {
    show_option_settings(eng.dialogs.panel, eng.dialogs.option, settings(eng));
    eng.dialogs.panel_changed = true;
}

ReadingPlaces reading_places(Engine& eng) {
    return {eng.reading, eng.session, eng.plat.reading, eng.options.reading_file};
}

void store_and_apply(Engine& eng, OptionSetting which, int32_t value) {
    // Display and reading settings are kept outside UserSettings. When one of these helpers takes
    // the setting, the stored game settings are not touched.
    if (set_display_choice(eng, which, value) || set_reading_choice(eng.dialogs.option, reading_places(eng), which, value)) {
        show_settings(eng);
        enable_apply(eng);
        return;
    }
    set_user_setting(settings(eng), which, value);
    if (which == OptionSetting::ChoiceInSkip && value) stop_skip(eng.session);  // 「継続する」 ends skipping now
    apply_setting(eng, which);
    show_settings(eng);
    const bool mixer = which == OptionSetting::Master || which == OptionSetting::Wave;
    // While a sound channel fades, a master or wave change still takes effect but leaves 適用 as it
    // was.
    if (!mixer || !any_channel_fading(eng)) enable_apply(eng);
}

// The dialog stays open until the idle pass acts on the request; until then option_press and
// option_set check it and refuse further input.
void close_option_dialog(Engine& eng) {
    eng.dialogs.option_close_request = true;
    eng.dialogs.focus_request = true;
}

void take_snapshot(Engine& eng) {
    OptionState& o = eng.dialogs.option;
    o.snapshot = settings(eng);
    // The two volumes come from the mixer rather than the stored settings, so キャンセル returns the
    // machine to the levels it had when the snapshot was taken.
    o.snapshot.master_volume = mixer_value(eng, OptionSetting::Master);
    o.snapshot.wave_volume = mixer_value(eng, OptionSetting::Wave);
    o.mixer_master_seen = o.snapshot.master_volume;
    o.mixer_wave_seen = o.snapshot.wave_volume;
    o.display_snapshot = o.display;
    o.reading_snapshot = o.reading;
}

void apply_button(Engine& eng) {
    take_snapshot(eng);
    DialogPanel& p = eng.dialogs.panel;
    // Focus must leave 適用 once it is disabled: option_enter prefers a focused button, and
    // option_press would then refuse it, so Enter would do nothing.
    set_enabled(eng, kOptionApply, false);
    int ok = panel_index(eng, kOptionOk);
    // Clears the default mark everywhere but on OK, because option_enter takes the first marked
    // control it finds.
    for (int i = 0; i < p.count; ++i) p.controls[size_t(i)].is_default = i == ok;
    p.focus = ok;
    eng.dialogs.panel_changed = true;
}

void cancel_button(Engine& eng) {
    const UserSettings& u = settings(eng);
    const OptionState& o = eng.dialogs.option;
    // `u` refers to the live settings, so the faces have to be compared before the next call
    // overwrites them.
    const bool font_changed = std::string_view(u.font_face.data()) != std::string_view(o.snapshot.font_face.data());
    set_user_settings(eng.res.system_save, o.snapshot);
    // Restoring the stored values is not enough: the mixer, the group volumes and the message
    // window must be brought back in line with them as well.
    apply_all(eng, font_changed);
    set_display_prefs(eng, o.display_snapshot);
    set_reading_prefs(eng.dialogs.option, reading_places(eng), eng.dialogs.option.reading_snapshot);
    close_option_dialog(eng);
}

void defaults_button(Engine& eng) {
    const UserSettings& u = settings(eng);
    const OptionState& o = eng.dialogs.option;
    UserSettings d = default_settings(eng.res.config);
    const bool font_changed = std::string_view(u.font_face.data()) != std::string_view(d.font_face.data());
    // Carried over from the live settings, so 初期化 leaves it unchanged.
    d.full_screen_at_exit = u.full_screen_at_exit;
    // Master and wave return to the last snapshot instead of a game default, since they are the
    // machine's levels and not the game's own.
    d.master_volume = o.snapshot.master_volume;
    d.wave_volume = o.snapshot.wave_volume;
    d.bgm_volume = d.effect_volume = d.voice_volume = 10000;
    set_user_settings(eng.res.system_save, d);
    apply_all(eng, font_changed);
    set_display_prefs(eng, DisplayPrefs{});
    set_reading_prefs(eng.dialogs.option, reading_places(eng), ReadingPrefs{});
    show_settings(eng);
    // No snapshot is taken here, so キャンセル after 初期化 still brings back the earlier settings.
    enable_apply(eng);
}

// The offered faces, and with them the face in use and the game's default when
// the list lacks them (a Windows face such as ＭＳ ゴシック is served by its
// stand-in and is not installed under its own name): the box always shows the
// current face and 初期化 can show the default.
void faces_for(Engine& eng, std::vector<std::string>& utf8) {
    OptionState& o = eng.dialogs.option;
    o.faces_sjis.clear();
    if (eng.plat.fonts) option_font_list(*eng.plat.fonts, o.faces_sjis);
    const UserSettings defaults = default_settings(eng.res.config);
    for (const char* face : {static_cast<const char*>(settings(eng).font_face.data()), defaults.font_face.data()}) {
        // strnlen bounds the read, so a name that fills all kSaveFontBytes needs no closing zero.
        const std::string f(face, strnlen(face, kSaveFontBytes));
        if (!f.empty() && std::find(o.faces_sjis.begin(), o.faces_sjis.end(), f) == o.faces_sjis.end())
            o.faces_sjis.push_back(f);
    }
    // Sorting comes before the conversion, so that entry k of the UTF-8 list and entry k of
    // faces_sjis are the same face. option_set relies on this when it turns a place in the combo
    // box into a name.
    std::sort(o.faces_sjis.begin(), o.faces_sjis.end());
    utf8.clear();
    for (const std::string& f : o.faces_sjis) utf8.push_back(cp932_to_utf8(f));
}

// The banner opens the maker's web site in the desktop's browser, if there is
// one and its address is a web page or a local file.
void open_web_site(Engine& eng, OptionState& o) {
    if (o.site.empty()) {
        log_line("no web site is set for this game (quelon34 --site-url ADDRESS sets one)");
        return;
    }
    if (!web_address_opens(o.site)) {
        log_line("the web site \"" + o.site + "\" is not an http, https or file address; it is not opened");
        return;
    }
    // Counts accepted addresses, also when there is no window to open them.
    ++o.urls_opened;
    if (eng.plat.window) eng.plat.window->open_url(o.site);
}

}  // namespace

void open_option_dialog(Engine& eng) {
    DialogState& d = eng.dialogs;
    if (d.open != DialogName::None) return;
    OptionState& o = d.option;
    // Both flags must be set before the panel is built, as the system and sound pages choose their
    // layout by them.
    o.has_voices = eng.res.config.text.has_voices;
    o.has_snow = eng.res.config.snow_option != 0;
    // An address once found is kept for later openings; an empty one is looked up again each time.
    if (o.site.empty()) o.site = web_site_address(eng.options.site_url, eng.res.paths.install_root);
    std::vector<std::string> faces;
    faces_for(eng, faces);
    build_option_panel(d.panel, o, cp932_to_utf8(eng.res.config.short_title.data()), faces, web_site_label(o.site));
    take_snapshot(eng);
    show_settings(eng);
    d.open = DialogName::Option;
    // A request left set would make option_press and option_set refuse all input to the new
    // dialog.
    d.option_close_request = false;
    set_dialog_open(eng.game, true);
    // The first mixer check is due one interval after opening. Without a clock the 0 is not used,
    // as option_timer returns first.
    o.next_timer_ms = eng.plat.main_clock ? eng.plat.main_clock->now_ms() + kMixerTimerMs : 0;
    d.panel_changed = true;
}

void option_press(Engine& eng, int index) {
    DialogState& d = eng.dialogs;
    // Also catches the -1 that panel_index gives for a missing id and option_enter gives when it
    // finds no target.
    if (d.open != DialogName::Option || d.option_close_request || index < 0 || index >= d.panel.count) return;
    const PanelControl& c = d.panel.controls[size_t(index)];
    if (!c.enabled || !c.visible) return;
    const OptionBinding& b = option_binding(d.option, index);
    if (c.kind == PanelKind::Tab) {
        // The tab's number is its distance from the first tab's id: kOptionTab0 + 2 selects page
        // 2, the sound page.
        select_option_tab(d.panel, d.option, c.id - kOptionTab0);
        d.panel_changed = true;
        return;
    }
    if (c.kind == PanelKind::Radio) {
        // Pressing the radio that is already on changes nothing and does not enable 適用.
        if (!c.value) store_and_apply(eng, b.setting, b.radio_value);
        return;
    }
    switch (c.id) {
        // Changes were stored and applied as they were made, so OK has nothing left to do but
        // close.
        case kOptionOk: close_option_dialog(eng); break;
        case kOptionCancel: cancel_button(eng); break;
        case kOptionApply: apply_button(eng); break;
        case kOptionDefaults: defaults_button(eng); break;
        case kOptionBanner: open_web_site(eng, d.option); break;
        default: break;
    }
}

void option_set(Engine& eng, int index, int32_t value, const std::string& text, bool from_text) {
    DialogState& d = eng.dialogs;
    if (d.open != DialogName::Option || d.option_close_request || index < 0 || index >= d.panel.count) return;
    const PanelControl& c = d.panel.controls[size_t(index)];
    const OptionBinding& b = option_binding(d.option, index);
    if (!c.enabled || !c.visible || b.setting == OptionSetting::None) return;
    switch (c.kind) {
        case PanelKind::Slider: store_and_apply(eng, b.setting, value); break;
        case PanelKind::Edit: store_and_apply(eng, b.setting, option_value_from_edit(b.setting, text)); break;
        // The passed value is ignored; the radio's own binding says what gets stored.
        case PanelKind::Radio: option_press(eng, index); break;
        case PanelKind::Combo: {
            int k = value;
            if (from_text) {  // a face by its name
                // Stays -1 when no name matches and is then refused below, just like an index
                // outside the list.
                k = -1;
                for (size_t i = 0; i < d.panel.choices.size(); ++i)
                    if (d.panel.choices[i] == text) k = int(i);
            }
            if (k < 0 || size_t(k) >= d.option.faces_sjis.size()) {
                log_line("dialog: no font \"" + text + "\" in the list");
                return;
            }
            // A face is text, so it cannot go through store_and_apply, which takes an int32_t; the
            // same steps are done here by hand.
            set_font_face(settings(eng), d.option.faces_sjis[size_t(k)]);
            apply_setting(eng, OptionSetting::Font);
            show_settings(eng);
            enable_apply(eng);
            break;
        }
        default: break;
    }
}

void option_enter(Engine& eng) {
    const DialogPanel& p = eng.dialogs.panel;
    int target = -1;
    // A focused button wins over the default one. Tabs and the banner are of other kinds, so with
    // the focus there Enter goes to the default button.
    if (p.focus >= 0 && p.focus < p.count && p.controls[size_t(p.focus)].kind == PanelKind::Button) target = p.focus;
    for (int i = 0; target < 0 && i < p.count; ++i)
        if (p.controls[size_t(i)].is_default) target = i;
    option_press(eng, target);
}

void option_cancel(Engine& eng) { option_press(eng, panel_index(eng, kOptionCancel)); }

void option_timer(Engine& eng) {
    OptionState& o = eng.dialogs.option;
    if (!eng.plat.main_clock) return;
    const uint32_t now = eng.plat.main_clock->now_ms();
    // The signed difference keeps working when the millisecond count wraps: with a deadline of
    // 4294967290 and now at 5, it is 11, so the check is due.
    if (int32_t(now - o.next_timer_ms) < 0) return;
    // Counted from now, not from the missed deadline, so a late pass is not followed by a burst of
    // catching up.
    o.next_timer_ms = now + kMixerTimerMs;
    const uint32_t master = mixer_value(eng, OptionSetting::Master), wave = mixer_value(eng, OptionSetting::Wave);
    if (master == o.mixer_master_seen && wave == o.mixer_wave_seen) return;
    // The raw readings are kept, while the settings get them capped at 65535. Keeping the capped
    // value instead would make a higher reading look new at each check.
    o.mixer_master_seen = master;
    o.mixer_wave_seen = wave;
    // the user changed them outside the game
    set_user_setting(settings(eng), OptionSetting::Master, int32_t(std::min(master, 65535u)));
    set_user_setting(settings(eng), OptionSetting::Wave, int32_t(std::min(wave, 65535u)));
    // 適用 is not enabled here, and the snapshot keeps its older levels.
    show_settings(eng);
}

}  // namespace q
