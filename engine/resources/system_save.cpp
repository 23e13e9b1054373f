/*
 * Keeps the settings, names and persistent variables in step between memory and the fixed-size
 * save file. A load clears leftover temporaries, then reads the file or replaces it with a fresh
 * one, and last caches the resolved path for later writes. Later writes patch bytes in place, so
 * the file's size stays as created. The current names live in GameConfig and not in UserSettings,
 * which is why encoding and decoding take the whole ResourceState. The flag left_alone, set when a
 * damaged file could not be moved, turns both write routes off until the next load.
 */
#include "engine/resources/system_save.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "common/byte_reader.h"
#include "common/file_access.h"
#include "common/game_path.h"
#include "common/log.h"
#include "common/regular_file.h"
#include "engine/resources/resource_state.h"

namespace q {
namespace {

constexpr const char* kFileName = "QUELON34.SAV";

// Offsets inside the settings block (file offset - 3).
enum SettingsField : uint32_t {
    kFullScreen = 0,
    kWindowLeft = 1,
    kWindowTop = 5,
    kSkipUnread = 9,
    kChoiceInSkip = 10,
    kStartupDisplay = 11,
    kSnowAnimated = 12,
    kTextSpeed = 13,
    kAutoSpeed = 14,
    kBgRed = 15,
    kBgGreen = 16,
    kBgBlue = 17,
    kBgOpacity = 18,
    kFontFace = 19,
    kMasterVolume = 147,
    kWaveVolume = 151,
    kBgmVolume = 155,
    kEffectVolume = 157,
    kVoiceVolume = 159,
    kVoiceDucking = 161,
    kNames = 162,
};
// 162 + 26 x 128 = 3490 in the block, plus 3 for the "SAV" mark gives 3493. The remaining 506
// bytes of the 3996-byte block are written as zeros.
static_assert(kNames + kSaveNameCount * kSaveNameBytes == 3490, "names end at file offset 3493");

// High byte first, as in the rest of the file: 10000 (0x2710) is stored as 27 10.
void put_u16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }

// Copies a NUL-terminated field into a smaller or larger one, always terminated.
template <size_t N>
void copy_field(std::array<char, N>& dst, const uint8_t* src, size_t src_size) {
    // Stopping at n + 1 < N keeps one byte free for the NUL, so a 128-byte field yields at most
    // 127 characters even when the file holds no terminator.
    size_t n = 0;
    while (n < src_size && n + 1 < N && src[n] != 0) ++n;
    std::memcpy(dst.data(), src, n);
    // Clears the whole tail, so nothing of a longer earlier string survives behind the new one.
    std::fill(dst.begin() + long(n), dst.end(), '\0');
}

// The inverse of copy_field. dst_size must be at least 1, because dst_size - 1 is unsigned and
// would wrap.
template <size_t N>
void put_field(uint8_t* dst, size_t dst_size, const std::array<char, N>& src) {
    std::memset(dst, 0, dst_size);
    // strnlen stops at the array's end, so a source without a NUL is not read past its bounds.
    size_t n = strnlen(src.data(), N);
    std::memcpy(dst, src.data(), std::min(n, dst_size - 1));
}

void note_write(ResourceState& res, size_t bytes) {
    ++res.system_save.writes;
    res.system_save.bytes_written += bytes;
}

// Tells once a run that the system save cannot be written, with the reason.
void tell_write_failure(SystemSaveState& st, const std::string& path, const std::string& why) {
    // keep_damaged_aside sets this flag too, so its own report also silences this one for the rest
    // of the run.
    if (st.write_failure_told) return;
    st.write_failure_told = true;
    report(st.reports, path + ": " + why + "; the settings, persistent variables and read flags of this run are not kept");
}

// Writes into an existing file only, never past its end. A file that is missing
// is skipped; one that is there but takes no write is told once.
bool write_into(ResourceState& res, const std::string& path, uint32_t offset, const uint8_t* data, size_t size) {
    // No report here: the reason was told when the file was left alone.
    if (res.system_save.left_alone) return false;
    // Cleared first so that strerror below cannot name an error left by some earlier call.
    errno = 0;
    bool ok = write_game_file_at(path, offset, data, size);
    // Saved at once, because game_file_size in the else branch may change errno.
    const int err = errno;
    if (ok) {
        note_write(res, size);
    } else if (std::optional<uint64_t> now = game_file_size(path)) {
        // The settings block ends at 3 + 3996 = 3999, so a file of 3000 bytes is told as too
        // short; a file long enough is told with the system's error instead.
        tell_write_failure(res.system_save, path,
                           *now < offset + size ? "is " + std::to_string(*now) + " bytes now, too short to be written"
                                                : std::string("cannot be written: ") + std::strerror(err));
    }
    return ok;
}

// A fresh file: the current settings, zero persistent variables and read flags.
void create_fresh(ResourceState& res, bool allow_defaults, size_t size) {
    SystemSaveState& st = res.system_save;
    // Without defaults, as on a disc switch, the settings and window position in memory stay and
    // are encoded into the new file. The names come from the configuration in both cases.
    if (allow_defaults) {
        st.settings = default_settings(res.config);
        res.system_save.window_x = 0;
        res.system_save.window_y = 0;
        st.loaded_x = 0;
        st.loaded_y = 0;
    }
    // Matches the zeros written below, and wipes whatever a failed read left in the mirror.
    st.mirror.fill(0);
    st.created = true;
    // Zero filling supplies the persistent block and the read flags. The size from
    // system_save_size is at least 43999, so the mark and the settings block fit.
    std::vector<uint8_t> file(size, 0);
    std::memcpy(file.data(), "SAV", 3);
    encode_settings_block(res, res.system_save.window_x, res.system_save.window_y, file.data() + kSaveSettingsOffset);
    make_game_folders(res.paths.sav);  // a game copied without its empty SAV folder
    std::string path = resolve_for_write(system_save_path(res));
    // An empty resolved path becomes an Error without a message, so the report below then gives no
    // reason after the colon.
    Status written = path.empty() ? Status(Error{}) : write_file_atomic(path, file.data(), file.size());
    if (!written) {
        std::string problem = "cannot create the system save";
        if (!written.message().empty()) problem += ": " + written.message();
        tell_write_failure(st, system_save_path(res), problem);
        // Memory is already set up by now, so the run goes on with these values although no file
        // was made.
        return;
    }
    note_write(res, file.size());
}

}  // namespace

// Plain concatenation: paths.sav must already end in a separator.
std::string system_save_path(const ResourceState& res) { return res.paths.sav + kFileName; }

// Fields not assigned here keep the initialisers of UserSettings: mixer volumes 65535, game
// volumes 10000 and full screen off.
UserSettings default_settings(const GameConfig& config) {
    UserSettings s;
    const DefaultSettings& d = config.defaults;
    s.skip_unread = d.skip_unread;
    s.choice_in_skip = d.choice_in_skip;
    s.startup_display = d.startup_display;
    s.snow_animated = config.default_snow;
    s.text_speed = d.text_speed;
    s.auto_speed = d.auto_speed;
    s.bg_red = d.bg_red;
    s.bg_green = d.bg_green;
    s.bg_blue = d.bg_blue;
    s.bg_opacity = d.bg_opacity;
    s.font_face = config.default_font;
    // Guarantees a terminator even if the configured name fills the array.
    s.font_face.back() = '\0';
    s.voice_ducking = config.text.voice_ducking;
    return s;
}

// `out` must have room for kSaveSettingsBytes. The position comes from the arguments, not from
// window_x and window_y, so the caller decides which one is stored.
void encode_settings_block(const ResourceState& res, int32_t x, int32_t y, uint8_t* out) {
    const UserSettings& s = res.system_save.settings;
    // Gives the bytes after the last name a fixed value, so equal settings encode to equal blocks.
    std::memset(out, 0, kSaveSettingsBytes);
    out[kFullScreen] = s.full_screen_at_exit;
    // The casts keep negative coordinates intact: -8 is stored as FFFFFFF8 and
    // decode_settings_block casts it back to -8.
    put_u32be(out + kWindowLeft, uint32_t(x));
    put_u32be(out + kWindowTop, uint32_t(y));
    out[kSkipUnread] = s.skip_unread;
    out[kChoiceInSkip] = s.choice_in_skip;
    out[kStartupDisplay] = s.startup_display;
    out[kSnowAnimated] = s.snow_animated;
    out[kTextSpeed] = s.text_speed;
    out[kAutoSpeed] = s.auto_speed;
    out[kBgRed] = s.bg_red;
    out[kBgGreen] = s.bg_green;
    out[kBgBlue] = s.bg_blue;
    out[kBgOpacity] = s.bg_opacity;
    put_field(out + kFontFace, kSaveFontBytes, s.font_face);
    put_u32be(out + kMasterVolume, s.master_volume);
    put_u32be(out + kWaveVolume, s.wave_volume);
    put_u16(out + kBgmVolume, s.bgm_volume);
    put_u16(out + kEffectVolume, s.effect_volume);
    put_u16(out + kVoiceVolume, s.voice_volume);
    out[kVoiceDucking] = s.voice_ducking;
    for (uint32_t i = 0; i < kSaveNameCount; ++i)
        put_field(out + kNames + i * kSaveNameBytes, kSaveNameBytes, res.config.names[i].current);
}

void decode_settings_block(ResourceState& res, const uint8_t* in, bool take_settings) {
    if (take_settings) {
        UserSettings& s = res.system_save.settings;
        s.full_screen_at_exit = in[kFullScreen];
        res.system_save.window_x = int32_t(get_u32be(in + kWindowLeft));
        res.system_save.window_y = int32_t(get_u32be(in + kWindowTop));
        // A separate copy, because note_window_position later moves window_x and window_y only.
        res.system_save.loaded_x = res.system_save.window_x;
        res.system_save.loaded_y = res.system_save.window_y;
        s.skip_unread = in[kSkipUnread];
        s.choice_in_skip = in[kChoiceInSkip];
        s.startup_display = in[kStartupDisplay];
        s.snow_animated = in[kSnowAnimated];
        s.text_speed = in[kTextSpeed];
        s.auto_speed = in[kAutoSpeed];
        s.bg_red = in[kBgRed];
        s.bg_green = in[kBgGreen];
        s.bg_blue = in[kBgBlue];
        s.bg_opacity = in[kBgOpacity];
        copy_field(s.font_face, in + kFontFace, kSaveFontBytes);
        s.master_volume = get_u32be(in + kMasterVolume);
        s.wave_volume = get_u32be(in + kWaveVolume);
        s.bgm_volume = get_u16be(in + kBgmVolume);
        s.effect_volume = get_u16be(in + kEffectVolume);
        s.voice_volume = get_u16be(in + kVoiceVolume);
        s.voice_ducking = in[kVoiceDucking];
    }
    // Outside the condition: the names are taken from the file on each successful load, even when
    // the settings in memory are kept.
    for (uint32_t i = 0; i < kSaveNameCount; ++i)
        copy_field(res.config.names[i].current, in + kNames + i * kSaveNameBytes, kSaveNameBytes);
}

namespace {

void load_or_create(ResourceState& res, bool allow_defaults);

// Ignores the extension's case and wants at least one character before it: "a.sav" passes, ".SAV"
// alone does not.
bool is_save_name(std::string_view name) {
    constexpr std::string_view kExt = ".SAV";
    if (name.size() <= kExt.size()) return false;
    // The uint8_t cast matters for Shift-JIS bytes above 7F, since std::toupper is undefined for
    // negative values.
    for (size_t i = 0; i < kExt.size(); ++i)
        if (std::toupper(uint8_t(name[name.size() - kExt.size() + i])) != kExt[i]) return false;
    return true;
}

// The temporary files of slot and system saves whose writer died before its
// rename (a crash, a kill, a power cut) are removed, and the run says so.
void remove_cut_short_saves(ResourceState& res) {
    std::vector<std::string> removed = remove_stale_temporaries(res.paths.sav, is_save_name);
    if (removed.empty()) return;
    std::string names;
    for (const std::string& n : removed) names += (names.empty() ? "" : ", ") + n;
    report(res.system_save.reports, res.paths.sav + ": removed " + std::to_string(removed.size()) +
                            " temporary file(s) of saves cut short: " + names);
}

// Remembers where the system save lies now (empty when it does not or the path is too long).
void remember_resolved_path(SystemSaveState& st, const std::string& path) {
    std::string found = resolve_existing(path);
    st.resolved_path.fill('\0');
    // The strict comparison leaves room for the NUL, so 1023 characters fit. An empty result sends
    // write_system_save_bytes through write_into, which looks the path up again.
    if (found.size() < st.resolved_path.size()) std::copy(found.begin(), found.end(), st.resolved_path.begin());
}

}  // namespace

// The path is remembered last, because load_or_create may move the old file away and put a new one
// in its place.
void load_system_save(ResourceState& res, bool allow_defaults) {
    remove_cut_short_saves(res);
    load_or_create(res, allow_defaults);
    remember_resolved_path(res.system_save, system_save_path(res));
}

namespace {

// A system save that is there but of the wrong size or unreadable keeps its
// persistent variables and names for whoever looks: it is moved to a free name
// and the fresh one takes its place. When it cannot be moved, it is left as it
// is, this run keeps its settings in memory only, and nothing is written into it.
bool keep_damaged_aside(ResourceState& res, const std::string& path, std::optional<uint64_t> size, size_t expected,
                        bool allow_defaults) {
    SystemSaveState& st = res.system_save;
    const std::string what = size ? "is " + std::to_string(*size) + " bytes, not " + std::to_string(expected)
                                  : "cannot be read: " + unreadable_reason(path);
    Result<std::string> aside = move_to_free_name(path, ".damaged");
    if (aside) {
        report(st.reports, path + ": " + what + "; kept as " + *aside + " and a fresh one made");
        return true;
    }
    report(st.reports, path + ": " + what + "; " + aside.message() +
                           ", so it is left as it is and this run's settings are not kept");
    // Does in memory what create_fresh would have done, since the caller returns without calling
    // it.
    if (allow_defaults) st.settings = default_settings(res.config);
    st.mirror.fill(0);
    st.created = true;
    // The first flag blocks both write routes; the second prevents another report of a loss
    // already told above.
    st.left_alone = st.write_failure_told = true;
    return false;
}

void load_or_create(ResourceState& res, bool allow_defaults) {
    size_t expected = system_save_size(res.config.text.read_flag_bytes);
    const std::string path = system_save_path(res);
    std::array<uint8_t, kSaveSettingsBytes> block{};
    SystemSaveState& st = res.system_save;
    // Reset on each load, so a file left alone on one disc does not block writes to the next
    // disc's save.
    st.left_alone = false;
    const std::optional<uint64_t> size = game_file_size(path);
    // An empty optional compares unequal, so a missing file fails before any read. With 100
    // read-flag bytes the size must be 43999 + 1000000 = 1043999. The settings go into a local
    // block and stay untouched if a read fails; the mirror is read directly, and both failure
    // paths zero it. Only its first 36164 bytes are loaded, ending at offset 40164, before the
    // read flags.
    bool ok = size == uint64_t(expected) &&
              read_game_file_at(path, kSaveSettingsOffset, block.data(), block.size()) &&
              read_game_file_at(path, kPersistentOffset, st.mirror.data(), kStoredPersistentBytes);
    // A path that resolves to nothing skips the move and goes straight to a fresh file; an
    // existing one must be moved aside first, or it would be overwritten.
    if (!ok && !resolve_existing(path).empty() && !keep_damaged_aside(res, path, size, expected, allow_defaults))
        return;
    if (!ok) {
        create_fresh(res, allow_defaults, expected);
        return;
    }
    decode_settings_block(res, block.data(), allow_defaults);
    st.created = false;
}

}  // namespace

void write_settings_block(ResourceState& res, int32_t x, int32_t y, bool full_screen) {
    // Stored before encoding, because encode_settings_block takes the flag from the settings.
    res.system_save.settings.full_screen_at_exit = uint8_t(full_screen ? 1 : 0);
    std::array<uint8_t, kSaveSettingsBytes> block{};
    encode_settings_block(res, x, y, block.data());
    write_into(res, system_save_path(res), kSaveSettingsOffset, block.data(), block.size());
    // Disc 0 receives the same block, names included. With save_root "s/" its file is
    // "s/0/QUELON34.SAV"; without one it lies under the install root in "0/SAV/".
    if (res.paths.disc != 0) {
        const Paths& p = res.paths;
        std::string disc0 = (p.save_root.empty() ? p.install_root + "0/SAV/" : p.save_root + "0/") + kFileName;
        write_into(res, disc0, kSaveSettingsOffset, block.data(), block.size());
    }
}

// Changes the file only; a caller that alters persistent variables must keep the mirror in step
// itself.
bool write_system_save_bytes(ResourceState& res, uint32_t offset, const uint8_t* data, size_t size) {
    if (res.system_save.left_alone) return false;
    const char* known = res.system_save.resolved_path.data();
    // A failure on the remembered path is not final: write_into resolves the path afresh, and does
    // its own counting and reporting.
    if (known[0] && write_resolved_file_at(known, offset, data, size)) {
        note_write(res, size);
        return true;
    }
    return write_into(res, system_save_path(res), offset, data, size);  // moved or never found: look again
}

bool read_system_save_bytes(const ResourceState& res, uint32_t offset, uint8_t* out, size_t size) {
    const bool ok = bool(read_game_file_at(system_save_path(res), offset, out, size));
    // Zeroes the whole buffer, so a partial read is never mistaken for data; the size test avoids
    // memset on an empty buffer.
    if (!ok && size) std::memset(out, 0, size);
    return ok;
}

void note_window_position(SystemSaveState& st, int32_t x, int32_t y) {
    st.window_x = x;
    st.window_y = y;
}

void note_full_screen_at_exit(SystemSaveState& st, bool full_screen) {
    st.settings.full_screen_at_exit = full_screen ? 1 : 0;
}

// Stored without clamping, unlike set_user_setting.
void note_mixer_volumes(SystemSaveState& st, uint32_t master, uint32_t wave) {
    st.settings.master_volume = master;
    st.settings.wave_volume = wave;
}

}  // namespace q
