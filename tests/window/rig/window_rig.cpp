/*
 * Starts the engine on an X server of its own, sends it mouse and key events through XTEST, and
 * reads back what it did from a JSON state dump and from the pixels of its window. start() brings
 * the parts up in order (folder, display, window manager, sound, engine, window), each needing the
 * ones before it, and the destructor ends the engine first and the X server last. Input and state
 * meet in layout_: a dump with a window part refreshes it, and clicks given in game coordinates
 * are scaled by it. The waits are built on poll(); wait_until() asks the engine for a new dump on
 * each round.
 */
#include "window/rig/window_rig.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/run_program.h"

namespace q::rig {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

Display* X(void* d) { return static_cast<Display*>(d); }

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Looks in fixed folders and not in PATH, so the caller's environment does not change what is
// found. The first hit wins; an empty string means not installed, which the callers turn into a
// skip.
std::string find_program(const char* name) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/", "/usr/sbin/"})
        if (access((std::string(dir) + name).c_str(), X_OK) == 0) return std::string(dir) + name;
    return {};
}

// Asking also reaps: waitpid hands the status out once, and a later call for the same pid gets an
// error, which counts as exited too. So `status` is written only by the call that reaps the child.
// A pid of 0 or below is answered without waitpid, which would read it as a group or as any child.
bool exited(pid_t pid, int* status = nullptr) {
    if (pid <= 0) return true;
    int st = 0;
    pid_t r = waitpid(pid, &st, WNOHANG);
    // Death by a signal is reported as a shell does it, 128 plus the signal: SIGKILL (9) gives
    // 137, SIGSEGV (11) gives 139.
    if (r == pid && status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return r == pid || r < 0;
}

// Ends a child: SIGTERM, then SIGKILL after `grace_ms`.
void end_child(pid_t& pid, int grace_ms = 2000) {
    // kill() with -1 would signal every process the user may signal. As the pid is set to -1 at
    // the end, ending a child twice does nothing.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    auto deadline = Clock::now() + std::chrono::milliseconds(grace_ms);
    int st;
    // 0 means the child still runs. Its pid (reaped here) and -1 (no such child any more) both end
    // the loop.
    while (waitpid(pid, &st, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be refused, so this wait may block; it keeps the child from staying
            // behind as a zombie.
            waitpid(pid, &st, 0);
            break;
        }
        sleep_ms(10);
    }
    pid = -1;
}

pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::pair<std::string, std::string>>& env, const fs::path& out, const fs::path& err,
            const std::string& lock_dir) {
    test::ProgramRun run;
    run.program = program;
    run.args = args;
    run.env = env;
    run.lock_dir = lock_dir;
    return test::start_program(run, out, err);
}

// Reads the first item of a 32-bit property. 0 stands for a missing property, another type or a
// failed request alike, so callers take 0 as "not set".
unsigned long window_property(Display* d, Window w, const char* name, Atom type) {
    // With True the atom is only looked up: a name nobody has interned cannot be set on any
    // window.
    Atom prop = XInternAtom(d, name, True);
    if (prop == None) return 0;
    Atom actual;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long value = 0;
    // Xlib hands format 32 data over as an array of longs, 8 bytes each on a 64-bit system, hence
    // the cast to unsigned long and not to a 32-bit type.
    if (XGetWindowProperty(d, w, prop, 0, 1, False, type, &actual, &format, &n, &after, &data) == Success && data &&
        n == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return value;
}

// The viewable window of process `pid` with the largest area.
void find_pid_window(Display* d, Window w, pid_t pid, Window& best, long& best_area) {
    // The caller starts best_area at 0. A 1x1 helper window of the same process loses to a 640x480
    // one (307200), and of two equal windows the first one met stays.
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
        window_property(d, w, "_NET_WM_PID", XA_CARDINAL) == unsigned(pid) && long(a.width) * a.height > best_area) {
        best = w;
        best_area = long(a.width) * a.height;
    }
    // The whole tree is walked, because a window manager puts a client inside a frame of its own
    // and it is then no direct child of the root.
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n; ++i) find_pid_window(d, children[i], pid, best, best_area);
    if (children) XFree(children);
}

// Xlib's default handler ends the program on an error. Windows can go away between being listed
// and being asked about; with this handler such a request just reports failure to its caller.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// utime + stime of a process, in clock ticks; -1 when it is gone.
long process_ticks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program name stands in parentheses and may itself hold spaces or a ')', so the fields
    // are counted from the last one.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    // Skipping ") " leaves the text at field 3, the state letter, which is why the loop counts
    // from 3 to reach utime (14) and stime (15).
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atol(field.c_str());
        if (i == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
}

bool write_png(const std::string& path, const Image& img) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so the cleanup below also serves the
    // later png calls, which need no checks of their own.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(img.w), png_uint_32(img.h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(size_t(img.w) * 3);
    for (int y = 0; y < img.h; ++y) {
        for (int x = 0; x < img.w; ++x) {
            // A pixel is 0xRRGGBB and the casts keep the low byte: 0x3366CC is written as 33, 66,
            // CC.
            uint32_t p = img.at(x, y);
            row[size_t(x) * 3] = png_byte(p >> 16);
            row[size_t(x) * 3 + 1] = png_byte(p >> 8);
            row[size_t(x) * 3 + 2] = png_byte(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only here, so a full disk can show up as a failed close.
    return std::fclose(f) == 0;
}

struct KeyName {
    std::vector<std::string> modifiers;
    std::string key;
};

// Splits names such as "ctrl+shift+a" into Control_L, Shift_L and the key "a". A modifier other
// than ctrl, shift and alt is passed on as the X keysym name it was given as.
KeyName split_key(const std::string& name) {
    KeyName k;
    size_t start = 0;
    for (;;) {
        size_t plus = name.find('+', start);
        // A plus at the very end belongs to the key: "ctrl++" gives Control_L and "+", and a lone
        // "+" is a key without modifiers.
        if (plus == std::string::npos || plus + 1 >= name.size()) break;
        std::string m = name.substr(start, plus - start);
        k.modifiers.push_back(m == "ctrl" ? "Control_L" : m == "shift" ? "Shift_L" : m == "alt" ? "Alt_L" : m);
        start = plus + 1;
    }
    k.key = name.substr(start);
    return k;
}

}  // namespace

// Counts the pixels that differ within a rectangle, ignoring the top byte. Images of different
// size count as different all over, so a resize shows as w * h changed pixels. The rectangle is
// cut to the image: x = -5 with w = 10 compares columns 0 to 4.
int differing_pixels(const Image& a, const Image& b, int x, int y, int w, int h) {
    if (a.w != b.w || a.h != b.h) return w * h;
    int n = 0;
    for (int yy = std::max(0, y); yy < std::min(a.h, y + h); ++yy)
        for (int xx = std::max(0, x); xx < std::min(a.w, x + w); ++xx)
            if ((a.at(xx, yy) & 0xFFFFFF) != (b.at(xx, yy) & 0xFFFFFF)) ++n;
    return n;
}

// Nothing is started here; start() does that, so that a test can be skipped or failed with a
// reason.
WindowRig::WindowRig(RigOptions options) : options_(std::move(options)) {}

WindowRig::~WindowRig() {
    // There is no current test when a rig is destroyed outside one, hence the null checks. A
    // failed test, or QUELON_RIG_KEEP beginning with 1, keeps the folder.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const bool failed = info && info->result() && info->result()->Failed();
    const char* keep = std::getenv("QUELON_RIG_KEEP");
    const bool keeping = !dir_.empty() && (failed || (keep && *keep == '1'));
    // Has to come before the engine is stopped, as its windows go with it.
    if (keeping) describe_windows();
    stop_engine();
    // The connection is closed while Xvfb still runs: Xlib ends the whole program when it finds
    // its server gone.
    if (dpy_) XCloseDisplay(X(dpy_));
    dpy_ = nullptr;
    end_child(wm_pid_);
    end_child(pulse_pid_);
    end_child(xvfb_pid_);
    if (dir_.empty()) return;
    if (keeping) {
        std::fprintf(stderr, "window rig: screenshots and logs kept in %s\n", dir_.c_str());
        return;
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// For a kept folder: the windows on the display, and which one the rig drove.
void WindowRig::describe_windows() {
    if (!dpy_) return;
    std::ofstream out(dir_ / "windows.txt");
    out << "driven window " << window_ << "\n";
    // A std::function and not a plain lambda, because it calls itself.
    std::function<void(Window, int)> walk = [&](Window w, int depth) {
        XWindowAttributes a{};
        const bool ok = XGetWindowAttributes(X(dpy_), w, &a);
        out << std::string(size_t(depth) * 2, ' ') << w << (ok ? "" : " (gone)") << " " << a.x << "," << a.y << " "
            << a.width << "x" << a.height << " map " << a.map_state << " pid "
            << window_property(X(dpy_), w, "_NET_WM_PID", XA_CARDINAL) << "\n";
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        // The root is depth 0, so windows down to depth 4 are listed and their children are not.
        if (depth > 3 || !XQueryTree(X(dpy_), w, &root, &parent, &children, &n)) return;
        for (unsigned i = 0; i < n; ++i) walk(children[i], depth + 1);
        if (children) XFree(children);
    };
    walk(DefaultRootWindow(X(dpy_)), 0);
}

// Marks that something the rig needs is not there, as distinct from a failure. It returns false so
// that a start step can leave with `return skip(...)`.
bool WindowRig::skip(std::string& why, const std::string& text) {
    skipped_ = true;
    why = text;
    return false;
}

// Stops at the first step that fails, with the reason in `why`. What already runs is left for the
// destructor to end.
bool WindowRig::start(std::string& why) {
    dir_ = test::fresh_temp_dir("rig");
    if (dir_.empty()) return (why = "cannot make the rig's folder"), false;
    if (!start_display(why)) return false;
    if (options_.window_manager && !start_window_manager(why)) return false;
    if (options_.sound && !start_pulse(why)) return false;
    if (!start_engine(why)) return false;
    // Without a game window there is nothing to drive yet: the test picks its window with
    // use_window_titled() before it sends input or takes pictures.
    if (!options_.game_window) return true;
    return find_window(why);
}

// A display number of its own: Xvfb's lock file decides between rigs started
// at the same time, so a number taken meanwhile just moves on to the next.
bool WindowRig::start_display(std::string& why) {
    const std::string xvfb = find_program("Xvfb");
    if (xvfb.empty()) return skip(why, "Xvfb is not installed");
    // With the default base the numbers :400 to :599 are tried.
    const char* base_env = std::getenv("QUELON_RIG_DISPLAY_BASE");
    const int base = base_env ? std::atoi(base_env) : 400;
    const std::string screen = std::to_string(options_.screen_w) + "x" + std::to_string(options_.screen_h) + "x24";
    for (int n = base; n < base + 200; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        // Only saves a useless start. Another rig can still take the number after this look, which
        // the lock file check below settles.
        if (access(lock.c_str(), F_OK) == 0 || access(socket.c_str(), F_OK) == 0) continue;
        display_ = ":" + std::to_string(n);
        xvfb_pid_ = spawn(xvfb, {display_, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, {},
                          dir_ / "xvfb.out", dir_ / "xvfb.err", {});
        // The server at that number is ours only when its lock file names our
        // Xvfb: another rig's may have taken the number first.
        bool up = poll([&] {
            // True here means "stop waiting", not "up": an Xvfb that died leaves dpy_ unset, so
            // the test after the poll asks for both.
            if (exited(xvfb_pid_)) return true;
            // The lock file holds the server's pid as text. Without this comparison XOpenDisplay
            // could connect to another rig's server at the same number.
            if (std::atoi(test::read_text(lock).c_str()) != xvfb_pid_) return false;
            Display* d = XOpenDisplay(display_.c_str());
            if (!d) return false;
            dpy_ = d;
            return true;
        }, 10000, 20);
        if (up && dpy_) break;
        // The number was lost or the server did not come up in 10 seconds: end what is left of it
        // and go on to the next number.
        if (!exited(xvfb_pid_)) end_child(xvfb_pid_);
        xvfb_pid_ = -1;
    }
    if (!dpy_) return (why = "no X server could be started (see " + (dir_ / "xvfb.err").string() + ")"), false;
    XSetErrorHandler(ignore_x_errors);
    int ev, er, major, minor;
    // All mouse and key input goes through XTEST, so without it no test could run.
    if (!XTestQueryExtension(X(dpy_), &ev, &er, &major, &minor)) return skip(why, "the X server has no XTEST");
    return true;
}

bool WindowRig::start_window_manager(std::string& why) {
    const std::string openbox = find_program("openbox");
    if (openbox.empty()) return skip(why, "openbox is not installed");
    // An empty home keeps the user's own openbox settings from changing how windows are placed.
    fs::create_directories(dir_ / "wm-home");
    wm_pid_ = spawn(openbox, {"--sm-disable"}, {{"DISPLAY", display_}, {"HOME", (dir_ / "wm-home").string()},
                                                {"XDG_CONFIG_HOME", (dir_ / "wm-home").string()}},
                    dir_ / "wm.out", dir_ / "wm.err", {});
    Window root = DefaultRootWindow(X(dpy_));
    // A window manager sets _NET_SUPPORTING_WM_CHECK on the root once it has taken over the
    // screen. An early exit ends the wait too, and is told apart below.
    bool up = poll([&] {
        return exited(wm_pid_) || window_property(X(dpy_), root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) != 0;
    }, 15000);
    if (!up || exited(wm_pid_)) return (why = "openbox did not start (see " + (dir_ / "wm.err").string() + ")"), false;
    return true;
}

bool WindowRig::start_pulse(std::string& why) {
    const std::string pulseaudio = find_program("pulseaudio"), pactl = find_program("pactl");
    if (pulseaudio.empty() || pactl.empty()) return skip(why, "pulseaudio or pactl is not installed");
    const fs::path pdir = dir_ / "pulse";
    fs::create_directories(pdir);
    const std::string socket = (pdir / "native").string();
    // The daemon and pactl get the same home, runtime folder and socket, all inside the rig's
    // folder, so a sound server already running for the user is not used.
    std::vector<std::pair<std::string, std::string>> env = {{"HOME", pdir.string()},
                                                            {"XDG_RUNTIME_DIR", pdir.string()},
                                                            {"PULSE_RUNTIME_PATH", pdir.string()},
                                                            {"PULSE_SERVER", "unix:" + socket}};
    // -n leaves out the default script, so just the two modules named here are loaded. The null
    // sink takes sound without a sound card, and the idle time of -1 keeps the daemon up while no
    // client is connected.
    pulse_pid_ = spawn(pulseaudio,
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                        "--load=module-null-sink sink_name=rig rate=44100 channels=2 format=s16le",
                        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                       env, pdir / "daemon.out", pdir / "daemon.err", pdir.string());
    // Ready means that pactl, through the same socket, lists the sink called "rig": that proves
    // both modules loaded. One try may take 3 seconds, the whole wait 20.
    bool up = poll([&] {
        if (exited(pulse_pid_)) return true;
        test::ProgramRun info;
        info.program = pactl;
        info.args = {"list", "short", "sinks"};
        info.env = env;
        info.lock_dir = pdir.string();
        info.timeout_ms = 3000;
        test::ProgramResult r = test::run_program(info);
        return r.status == 0 && r.out.find("rig") != std::string::npos;
    }, 20000, 100);
    // Unlike a window manager that fails to start, this skips the test and does not fail it.
    if (!up || exited(pulse_pid_)) return skip(why, "PulseAudio did not start: " + test::read_text(pdir / "daemon.err"));
    return true;
}

bool WindowRig::start_engine(std::string& why) {
    const std::string engine = test::program_path("quelon34");
    if (access(engine.c_str(), X_OK) != 0) return (why = "no engine at " + engine), false;
    fs::path source = options_.game.empty() ? fs::path(test::binary_dir()) / "demo/install/0" : fs::path(options_.game);
    if (!fs::exists(source / "QUELON34.DAT"))
        return (why = "no game at " + source.string() + " (build the demo)"), false;
    // The whole install root (the registry file and the other discs lie beside disc 0).
    game_ = dir_ / "game" / source.filename();
    std::error_code ec;
    // The engine works on a copy, so what it writes beside the game stays in the rig's folder. For
    // demo/install/0 the folder demo/install is copied to game, and game_ is game/0.
    fs::copy(source.parent_path(), dir_ / "game", fs::copy_options::recursive, ec);
    if (ec) return (why = "cannot copy the game: " + ec.message()), false;
    const fs::path config = dir_ / "config";
    fs::create_directories(config / "quelon34");
    {
        // The block closes the file, and so writes it out, before the engine is started. A scale
        // of 0 becomes "fit"; 2 becomes "scale = 2".
        std::ofstream prefs(config / "quelon34/display.conf");
        prefs << "# quelon34 display\nscale = " << (options_.scale ? std::to_string(options_.scale) : "fit")
              << "\nfilter = sharp\n";
    }
    dump_file_ = dir_ / "state.json";
    std::vector<std::string> args = {"--game", game_.string(), "--dump", dump_file_.string()};
    if (fs::exists(game_.parent_path() / "registry.reg"))
        args.insert(args.end(), {"--registry", (game_.parent_path() / "registry.reg").string()});
    args.insert(args.end(), options_.engine_args.begin(), options_.engine_args.end());
    std::vector<std::pair<std::string, std::string>> env = {
        {"DISPLAY", display_}, {"HOME", dir_.string()}, {"XDG_CONFIG_HOME", config.string()},
        // The display's GL driver leaves allocations a leak check cannot place.
        {"ASAN_OPTIONS", "detect_leaks=0"}};
    if (options_.sound) {
        const fs::path pdir = dir_ / "pulse";
        env.insert(env.end(), {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", "unix:" + (pdir / "native").string()},
                               {"PULSE_RUNTIME_PATH", pdir.string()}});
    } else {
        // SDL's dummy driver needs no sound device.
        env.emplace_back("SDL_AUDIODRIVER", "dummy");
    }
    env.insert(env.end(), options_.env.begin(), options_.env.end());
    engine_pid_ = spawn(engine, args, env, dir_ / "engine.out", dir_ / "engine.err", {});
    return engine_pid_ > 0 || ((why = "cannot start the engine"), false);
}

bool WindowRig::find_window(std::string& why) {
    Window root = DefaultRootWindow(X(dpy_));
    bool found = poll([&] {
        // A dead engine ends the wait at once and does not use up the 30 seconds; the check below
        // then reports its status and log.
        if (!engine_running()) return true;
        Window best = 0;
        long area = 0;
        find_pid_window(X(dpy_), root, engine_pid_, best, area);
        window_ = best;
        return best != 0;
    }, 30000, 50);
    if (!found || !window_)
        return (why = "no engine window (status " + std::to_string(engine_status_) + "): " + engine_log()), false;
    // XTEST keys go to whichever window has the focus, and on a server without a window manager
    // nobody else would give it.
    focus_window();
    // Up once the game presented a frame (or its opening movie plays) and the
    // window drew it with the menu strip: its first frames are not yet the
    // player's.
    Json d;
    bool drawn = poll([&] {
        // The first dump gets a long time because the engine may still be loading. A null one ends
        // the poll, and is reported below as no answer and not as a missing strip.
        d = dump(30000);
        const bool showing = (d["presents"].is_number() && d["presents"] > 0) || get(d, "movie", "playing") == true;
        return d.is_null() || (d["window"]["menu"].size() > 0 && showing);
    }, 30000, 50);
    if (d.is_null()) return (why = "the engine did not answer its first dump: " + engine_log()), false;
    if (!drawn) return (why = "the engine's window never drew its menu strip"), false;
    return true;
}

namespace {

// Gives the text of a UTF8_STRING property, or an empty string when it is missing or of another
// type.
std::string utf8_property(Display* d, Window w, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom prop = XInternAtom(d, name, True), utf8 = XInternAtom(d, "UTF8_STRING", True);
    // The length is counted in 4-byte units: 1024 reads at most 4096 bytes.
    if (prop == None || XGetWindowProperty(d, w, prop, 0, 1024, False, utf8, &type, &format, &count, &after, &data) != Success)
        return "";
    std::string text = data && type == utf8 ? std::string(reinterpret_cast<char*>(data), count) : std::string();
    if (data) XFree(data);
    return text;
}

// Collects the viewable windows whose _NET_WM_NAME is exactly `title`, a parent before its
// children.
void find_titled_windows(Display* d, Window w, const std::string& title, std::vector<Window>& found) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable && utf8_property(d, w, "_NET_WM_NAME") == title)
        found.push_back(w);
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n; ++i) find_titled_windows(d, children[i], title, found);
    if (children) XFree(children);
}

}  // namespace

bool WindowRig::use_window_titled(const std::string& title, int timeout_ms, bool of_another_process) {
    // A box shares its caption with the game's window: a window of another
    // process (the box's own) comes first.
    Window found = 0;
    poll([&] {
        std::vector<Window> all;
        find_titled_windows(X(dpy_), DefaultRootWindow(X(dpy_)), title, all);
        // The first match is only a fallback, and with of_another_process there is none. The loop
        // then prefers a window whose pid is not the engine's; of several the last stays. A window
        // without _NET_WM_PID reads as 0 and so counts as another process's.
        found = all.empty() || of_another_process ? 0 : all.front();
        for (Window w : all)
            if (window_property(X(dpy_), w, "_NET_WM_PID", XA_CARDINAL) != unsigned(engine_pid_)) found = w;
        return found != 0;
    }, timeout_ms, 50);
    // On a timeout window_ is left alone, and the rig goes on driving the window it had.
    if (!found) return false;
    window_ = found;
    focus_window();
    return true;
}

std::string WindowRig::legacy_title() {
    XTextProperty prop{};
    if (!XGetWMName(X(dpy_), window_, &prop)) return "(none)";
    char** list = nullptr;
    int count = 0;
    std::string text = "(undecodable)";
    // A positive result counts characters that could not be converted, so asking for Success
    // accepts only a title that decodes whole.
    if (Xutf8TextPropertyToTextList(X(dpy_), &prop, &list, &count) == Success && count == 1) text = list[0];
    if (list) XFreeStringList(list);
    XFree(prop.value);
    return text;
}

// A window manager gives the focus on request; a bare server takes it directly.
bool WindowRig::focus_window() {
    Display* d = X(dpy_);
    Window root = DefaultRootWindow(d);
    if (options_.window_manager) {
        // The EWMH request goes to the root window, where the window manager listens; it is not
        // sent to the window itself.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // from a pager: always honoured
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        XSetInputFocus(d, window_, RevertToPointerRoot, CurrentTime);
    }
    XSync(d, False);
    // Neither way takes effect at once, so the focus is read back until it is on window_, for up
    // to 5 seconds.
    return poll([&] {
        Window focus;
        int revert;
        XGetInputFocus(d, &focus, &revert);
        return focus == window_;
    }, 5000);
}

// The exit status can be fetched once, so it is stored in engine_status_ by the call that finds
// the engine gone. Later calls stop at the pid of -1 and leave it as it was.
bool WindowRig::engine_running() {
    if (engine_pid_ <= 0) return false;
    int st = -1;
    if (exited(engine_pid_, &st)) {
        engine_status_ = st;
        engine_pid_ = -1;
        return false;
    }
    return true;
}

int WindowRig::wait_engine_exit(int timeout_ms) {
    poll([&] { return !engine_running(); }, timeout_ms);
    // -1 means still running at the end of the wait; an exit by a signal comes back as 128 plus
    // its number.
    return engine_running() ? -1 : engine_status_;
}

// SIGTERM would ask 終了しますか？ as the window's close button does.
void WindowRig::stop_engine() {
    if (engine_pid_ <= 0) return;
    kill(engine_pid_, SIGKILL);
    int st;
    // Waits for the kernel to end the process, so nothing writes into the rig's folder when the
    // destructor removes it. engine_status_ is not set by this.
    waitpid(engine_pid_, &st, 0);
    engine_pid_ = -1;
}

std::string WindowRig::engine_log() const { return test::read_text(dir_ / "engine.err"); }

// --- input -------------------------------------------------------------

void WindowRig::flush() { XSync(X(dpy_), False); }

// Asks for a dump only while no layout is known. After that the layout of the latest dump is used,
// so when the window's size has changed, a dump has to come before the next click in game
// coordinates.
void WindowRig::refresh_layout() {
    if (layout_.is_null()) dump();
}

std::pair<int, int> WindowRig::to_window(int x, int y) {
    refresh_layout();
    int px = 0, py = 0, pw = 640, ph = 480;
    if (layout_.contains("picture")) {
        const Json& p = layout_["picture"];
        px = p[0], py = p[1], pw = p[2], ph = p[3];
    }
    // Aims at the middle of the game's pixel, scaled from 640x480 to the drawn picture. With a
    // picture 1280 wide, x = 320 covers window columns 640 and 641, and 641 * 1280 / 1280 gives
    // 641; at 640 wide it gives 320.
    return {px + (2 * x + 1) * pw / (2 * 640), py + (2 * y + 1) * ph / (2 * 480)};
}

void WindowRig::screen_point(int wx, int wy, int& sx, int& sy) {
    // XTEST moves the pointer in screen coordinates, and the window can lie anywhere, for example
    // inside a window manager's frame. Xlib insists on the child argument; it is not used.
    Window child;
    XTranslateCoordinates(X(dpy_), window_, DefaultRootWindow(X(dpy_)), wx, wy, &sx, &sy, &child);
}

void WindowRig::move_window(int wx, int wy) {
    int sx, sy;
    screen_point(wx, wy, sx, sy);
    XTestFakeMotionEvent(X(dpy_), DefaultScreen(X(dpy_)), sx, sy, CurrentTime);
    flush();
}

void WindowRig::button_down(int button) {
    XTestFakeButtonEvent(X(dpy_), unsigned(button), True, CurrentTime);
    flush();
}

void WindowRig::button_up(int button) {
    XTestFakeButtonEvent(X(dpy_), unsigned(button), False, CurrentTime);
    flush();
}

void WindowRig::click_window(int wx, int wy, int hold_ms, int button) {
    move_window(wx, wy);
    button_down(button);
    // With a hold of 0 the release follows the press directly, as in a quick tap.
    if (hold_ms > 0) sleep_ms(hold_ms);
    button_up(button);
}

void WindowRig::move(int x, int y) {
    auto [wx, wy] = to_window(x, y);
    move_window(wx, wy);
}

void WindowRig::click(int x, int y, int hold_ms) {
    auto [wx, wy] = to_window(x, y);
    click_window(wx, wy, hold_ms, 1);
}

void WindowRig::right_click(int x, int y, int hold_ms) {
    auto [wx, wy] = to_window(x, y);
    click_window(wx, wy, hold_ms, 3);
}

// A dialog just opened is drawn a frame later: its control is waited for. A
// radio button or a tab (a true/false control) is clicked near its left end,
// where a radio's circle is: its label may end before the rectangle's middle.
bool WindowRig::click_control(const std::string& text, int hold_ms) {
    Json b;
    bool two_state = false;
    if (!wait_until([&](const Json& d) {
            // The rectangle comes from the window's part of the dump and the value from the
            // dialog's, both under the control's exact label.
            if (d["window"]["controls"].contains(text)) b = d["window"]["controls"][text];
            two_state = !d["dialog"].is_null() && d["dialog"]["controls"].contains(text) &&
                        d["dialog"]["controls"][text].is_boolean();
            return !b.is_null();
        }, 3000))
        return false;
    // For a two-state control 200 wide and 20 high the click lands 20 from the left and not at
    // 100. One only 30 wide is clicked at 15, so the point stays within its left half.
    const int x = b[0], y = b[1], w = b[2], h = b[3];
    click_window(two_state ? x + std::min(w / 2, h) : x + w / 2, y + h / 2, hold_ms);
    return true;
}

// The strip is laid out anew when an item changes: its place is taken from a
// frame drawn since.
bool WindowRig::click_menu(int id, int hold_ms) {
    Json box;
    // An unknown id and an item whose box is still null both keep the wait going, until it gives
    // up after 3 seconds.
    bool found = wait_until([&](const Json& d) {
        for (const Json& item : d["window"]["menu"])
            if (item["id"] == id) box = item["box"];
        return !box.is_null();
    }, 3000);
    if (!found) return false;
    const int x = box[0], y = box[1], w = box[2], h = box[3];
    click_window(x + w / 2, y + h / 2, hold_ms);
    return true;
}

// Presses the modifiers, then the key, and leaves them all down until key_up() is called with the
// same name.
void WindowRig::key_down(const std::string& name) {
    KeyName k = split_key(name);
    for (const std::string& m : k.modifiers)
        XTestFakeKeyEvent(X(dpy_), XKeysymToKeycode(X(dpy_), XStringToKeysym(m.c_str())), True, CurrentTime);
    KeySym sym = XStringToKeysym(k.key.c_str());
    // Only the physical key is looked up, so "A" presses the same key as "a"; a capital needs
    // "shift+a".
    XTestFakeKeyEvent(X(dpy_), XKeysymToKeycode(X(dpy_), sym), True, CurrentTime);
    flush();
}

void WindowRig::key_up(const std::string& name) {
    // Lets go in the opposite order: for "ctrl+shift+a" first a, then Shift_L, then Control_L. If
    // a modifier went first, the key would be held without it for a moment.
    KeyName k = split_key(name);
    KeySym sym = XStringToKeysym(k.key.c_str());
    XTestFakeKeyEvent(X(dpy_), XKeysymToKeycode(X(dpy_), sym), False, CurrentTime);
    for (auto m = k.modifiers.rbegin(); m != k.modifiers.rend(); ++m)
        XTestFakeKeyEvent(X(dpy_), XKeysymToKeycode(X(dpy_), XStringToKeysym(m->c_str())), False, CurrentTime);
    flush();
}

void WindowRig::key(const std::string& name, int hold_ms) {
    key_down(name);
    if (hold_ms > 0) sleep_ms(hold_ms);
    key_up(name);
}

void WindowRig::type(const std::string& text) {
    Display* d = X(dpy_);
    for (char c : text) {
        char name[2] = {c, 0};
        // Letters and digits are their own keysym names; the space is not, so it is named by its
        // constant.
        KeySym sym = c == ' ' ? XK_space : XStringToKeysym(name);
        KeyCode code = XKeysymToKeycode(d, sym);
        // A character without a keycode is left out and no error is given.
        if (!code) continue;
        // Compares the character with what the key gives unshifted: "A" sits on a key whose plain
        // symbol is "a", so Shift is held; for "a" it is not.
        const bool shift = XkbKeycodeToKeysym(d, code, 0, 0) != sym;
        KeyCode shift_code = XKeysymToKeycode(d, XK_Shift_L);
        if (shift) XTestFakeKeyEvent(d, shift_code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
        if (shift) XTestFakeKeyEvent(d, shift_code, False, CurrentTime);
        flush();
    }
}

void WindowRig::wheel(int steps) {
    // X reports the wheel as buttons, 4 for up and 5 for down, one press and release per notch: -3
    // sends button 5 three times, 0 sends nothing.
    const unsigned button = steps > 0 ? 4 : 5;
    for (int i = 0; i < std::abs(steps); ++i) {
        XTestFakeButtonEvent(X(dpy_), button, True, CurrentTime);
        XTestFakeButtonEvent(X(dpy_), button, False, CurrentTime);
    }
    flush();
}

// --- state -------------------------------------------------------------

Json WindowRig::dump(int timeout_ms) {
    if (!engine_running()) return nullptr;
    std::error_code ec;
    // The old answer has to go before the signal is sent, since the file's reappearing is what
    // shows that the engine has answered.
    fs::remove(dump_file_, ec);
    kill(engine_pid_, SIGUSR1);
    Json result;
    poll([&] {
        // While there is no file, only the engine's end stops the wait early, and the result is
        // then null.
        if (!fs::exists(dump_file_)) return !engine_running();
        std::ifstream in(dump_file_);
        // Parses without exceptions; text that is not JSON becomes null. The file is read once, at
        // first sight, so it has to appear complete.
        result = Json::parse(in, nullptr, false);
        if (result.is_discarded()) result = nullptr;
        return true;
    }, timeout_ms, 5);
    // A dump that failed leaves the last known layout in place.
    if (!result.is_null() && result.contains("window")) layout_ = result["window"];
    return result;
}

// A late answer, an unreadable one and an engine that has ended all count as no answer.
bool WindowRig::answers_within(int ms) { return !dump(ms).is_null(); }

bool WindowRig::poll(const std::function<bool()>& cond, int timeout_ms, int every_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The condition comes before the clock, so it is tried at least once even with a timeout
        // of 0. With 100 ms and a step of 30 a quick condition is tried at about 0, 30, 60, 90 and
        // 120 ms. A slow condition is not cut short and can run past the deadline.
        if (cond()) return true;
        if (Clock::now() > deadline) return false;
        sleep_ms(every_ms);
    }
}

bool WindowRig::wait_until(const std::function<bool(const Json&)>& cond, int timeout_ms, Json* last) {
    Json d;
    bool ok = poll([&] {
        // Each dump may take at least a second even in a shorter wait, so that a slow answer is
        // not thrown away. The wait can therefore last longer than timeout_ms by the time of one
        // dump.
        d = dump(std::max(1000, timeout_ms));
        return !d.is_null() && cond(d);
    }, timeout_ms, 30);
    // Gives the caller the last dump seen, whether the wait succeeded or not; it is null if that
    // dump failed.
    if (last) *last = d;
    // What the window showed when the wait gave up, for the kept folder.
    if (!ok) screenshot("timed-out-" + std::to_string(++timeouts_));
    return ok;
}

bool WindowRig::wait_dialog(const std::string& name, int timeout_ms) {
    // An empty name waits for no dialog to be open; any other waits for the dialog of that name.
    return wait_until([&](const Json& d) {
        return name.empty() ? d["dialog"].is_null() : !d["dialog"].is_null() && d["dialog"]["name"] == name;
    }, timeout_ms);
}

bool WindowRig::wait_focus(const std::string& text, int timeout_ms) {
    // Either sign is enough: the dialog's own focus or the control the window says it is typing
    // into.
    return wait_until([&](const Json& d) {
        return !d["dialog"].is_null() && (d["dialog"]["focus"] == text || d["window"]["typing_into"] == text);
    }, timeout_ms);
}

// Gives the share of one processor used over the time slept: 5 ticks in one second at 100 ticks a
// second are 0.05. Several busy threads can take it above 1. -1 means it could not be measured.
double WindowRig::cpu_share(int window_ms) {
    if (!engine_running()) return -1;
    const long before = process_ticks(engine_pid_);
    const auto t0 = Clock::now();
    sleep_ms(window_ms);
    const long after = process_ticks(engine_pid_);
    // The time that really passed is used, as the sleep can last longer than asked.
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    if (before < 0 || after < 0 || secs <= 0) return -1;
    return double(after - before) / double(sysconf(_SC_CLK_TCK)) / secs;
}

bool WindowRig::wait_idle(double share, int timeout_ms) {
    return poll([&] {
        double s = cpu_share(1000);
        // Without the first test the -1 of a failed measurement would pass as idle. Each
        // measurement takes a second itself, so the poll adds no pause.
        return s >= 0 && s < share;
    }, timeout_ms, 0);
}

// --- pictures ----------------------------------------------------------

Image WindowRig::grab() {
    Image img;
    XWindowAttributes a;
    if (!XGetWindowAttributes(X(dpy_), window_, &a)) return img;
    XImage* xi = XGetImage(X(dpy_), window_, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    // XGetImage is refused for a window that is not viewable or lies partly off the screen. The
    // error handler lets that pass, and the caller gets an empty image.
    if (!xi) return img;
    img.w = a.width;
    img.h = a.height;
    img.px.resize(size_t(img.w) * size_t(img.h));
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) img.px[size_t(y) * size_t(img.w) + size_t(x)] = uint32_t(XGetPixel(xi, x, y)) & 0xFFFFFF;
    XDestroyImage(xi);
    return img;
}

std::string WindowRig::screenshot(const std::string& name) {
    // Returns the path of the file, or an empty string when there was no picture or it could not
    // be written. A second picture of the same name replaces the first.
    Image img = grab();
    const std::string path = (dir_ / (name + ".png")).string();
    return !img.empty() && write_png(path, img) ? path : std::string();
}

bool WindowRig::wait_changed(const Image& before, int x, int y, int w, int h, int timeout_ms, int min_pixels) {
    // The count has to be above min_pixels, not equal to it, so a few changed pixels can be
    // allowed for. `before` should come from the same window at the same size, or the whole
    // rectangle counts as changed.
    return poll([&] { return differing_pixels(before, grab(), x, y, w, h) > min_pixels; }, timeout_ms, 30);
}

}  // namespace q::rig
