// Small stand-ins for the platform services, for tests of engine code.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace q::test {

// A clock that only moves when slept on; records every sleep.
class StepClock final : public Clock {
public:
    uint32_t now_ms() override { return now; }
    void sleep_ms(uint32_t ms) override {
        sleeps.push_back(ms);
        now += ms;
    }
    uint32_t now = 1000;
    std::vector<uint32_t> sleeps;
};

// A window that records what was presented.
class RecordingWindow final : public Window {
public:
    Status open(const WindowConfig& c) override {
        title = c.title;
        opened = true;
        return {};
    }
    void close() override { opened = false; }
    void set_title(std::string_view t) override { title = std::string(t); }
    void set_menu(const MenuStrip& m) override { menu = m; }
    void set_fields(const FieldPanel& f) override {
        fields = f;
        ++field_forms;
    }
    void set_display(const DisplayPrefs& p) override { display = p; }
    void present(const uint32_t*, int, int, int w, int h) override { presents.push_back(w * h); }
    bool poll_event(Event&) override { return false; }
    void wait_event(uint32_t) override {}
    void render() override {}
    void cursor_pos(int32_t& x, int32_t& y) override { x = cx; y = cy; }
    void position(int32_t& x, int32_t& y) override { x = 0; y = 0; }
    void wake_main() override { ++wakes; }

    bool opened = false;
    int wakes = 0;  // the main thread woken for posted work
    std::string title;
    MenuStrip menu;
    FieldPanel fields;
    int field_forms = 0;
    DisplayPrefs display{9, 9};  // none handed over yet
    std::vector<int> presents;
    int32_t cx = 0, cy = 0;
};

// An engine on the stand-ins, with a loaded main script.
struct TestEngine {
    std::unique_ptr<Engine> eng = std::make_unique<Engine>();
    StepClock clock;
    RecordingWindow window;

    TestEngine() {
        eng->plat.clock = &clock;
        eng->plat.main_clock = &clock;
        eng->plat.window = &window;
        eng->gfx.frame.assign(size_t(kScreenPixels), 0u);
        eng->gfx.snapshot.assign(size_t(kScreenPixels), 0u);
        fill_opcode_table(eng->opcodes);
    }

    void load_main(const std::vector<uint8_t>& bytes, uint32_t position = 0) {
        ScriptContext& c = eng->script.contexts[kMainContext];
        c.buffer = bytes;
        c.length = uint32_t(bytes.size());
        c.position = position;
        c.active = true;
        eng->game.quit = false;
    }
};

}  // namespace q::test

namespace q::test {

// Message boxes that record what was shown and answer from a list.
class RecordingBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string caption, text;
        BoxButtons buttons;
    };
    BoxAnswer show(std::string_view caption, std::string_view text, BoxButtons buttons) override {
        shown.push_back({std::string(caption), std::string(text), buttons});
        if (!answers.empty()) {
            BoxAnswer a = answers.front();
            answers.erase(answers.begin());
            return a;
        }
        return buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Yes;
    }
    std::vector<Shown> shown;
    std::vector<BoxAnswer> answers;
};

// A probe with a fixed answer.
class FixedProbe final : public Probe {
public:
    explicit FixedProbe(uint32_t v) : version(v) {}
    Result<uint32_t> directx_version() override { return version; }
    uint32_t version;
};

}  // namespace q::test
