// Fixtures for the script flow tests: a byte builder for command streams, a
// game folder in a temporary directory (TXT and SAV of disc 0), and an engine
// on the test stand-ins whose paths point there.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/byte_reader.h"
#include "engine/resources/system_save.h"
#include "engine/script/variables.h"
#include "engine/script/scenario_loader.h"
#include "engine/script/vm.h"
#include "support/fake_platform.h"

namespace q::test {

// Builds a scenario file: two header bytes, then commands and operands.
class Script {
public:
    Script() : bytes_{0x00, 0x00} {}
    Script& op(uint16_t opcode) { return u16(opcode); }
    Script& u8(uint8_t v) { bytes_.push_back(v); return *this; }
    Script& u16(uint16_t v) { u8(uint8_t(v >> 8)); return u8(uint8_t(v)); }
    Script& u32(uint32_t v) { u16(uint16_t(v >> 16)); return u16(uint16_t(v)); }
    Script& str(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); return u8(0); }
    // Tagged forms with an immediate.
    Script& word(uint16_t v) { u8(0); return u16(v); }
    Script& dword(uint32_t v) { u8(0); return u32(v); }
    Script& byte(uint8_t v) { u8(0); return u8(v); }
    // A variable reference of a tagged form.
    Script& var_ref(uint16_t index) { u8(1); return u16(index); }
    // One expression token.
    Script& tok(uint8_t type, int32_t value = 0) { u8(type); return u32(uint32_t(value)); }
    uint32_t pos() const { return uint32_t(bytes_.size()); }
    // Overwrites a u32 at `at` (jump targets known only later).
    void patch32(uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + uint32_t(i)] = uint8_t(v >> (24 - 8 * i));
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

inline std::vector<uint8_t> read_all(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_all(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An install root with disc folders in a fresh temporary directory.
class GameFolder {
public:
    GameFolder() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("quelon_flow_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        name += "_" + std::to_string(std::random_device{}());
        root_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "0" / "TXT");
        std::filesystem::create_directories(root_ / "0" / "SAV");
    }
    ~GameFolder() { std::filesystem::remove_all(root_); }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    std::filesystem::path disc(int n) const { return root_ / std::to_string(n); }
    std::filesystem::path save_file(int disc_no = 0) const { return disc(disc_no) / "SAV" / "QUELON34.SAV"; }
    std::string root() const { return root_.string() + "/"; }

    void scenario(uint16_t n, const std::vector<uint8_t>& bytes, int disc_no = 0) const {
        char name[16];
        std::snprintf(name, sizeof name, "SEEN%04u.TXT", unsigned(n));
        write_all(disc(disc_no) / "TXT" / name, bytes);
    }

private:
    std::filesystem::path root_;
};

// An engine whose disc-0 folders are a GameFolder; R read-flag bytes per scenario.
struct FlowEngine : TestEngine {
    GameFolder folder;
    RecordingBoxes boxes;

    explicit FlowEngine(uint16_t read_flag_bytes = 4) {
        eng->plat.boxes = &boxes;
        eng->res.config.text.read_flag_bytes = read_flag_bytes;
        use_disc(0);
        eng->game.quit = false;
    }

    void use_disc(uint8_t n) {
        Paths& p = eng->res.paths;
        p.disc = n;
        p.install_root = folder.root();
        p.base = folder.root() + std::to_string(n) + "/";
        p.txt = p.base + "TXT/";
        p.sav = p.base + "SAV/";
    }

    // Creates the system save file as start-up does.
    // As start-up does: the system save, then the persistent bank from it.
    void create_save() {
        load_system_save(eng->res, true);
        persistent_bank_from_save(eng->script, eng->res.system_save);
    }

    // Writes scenario n and makes it the main (or secondary) context's scenario.
    void start(const Script& s, uint16_t n = 0, int ctx = kMainContext) {
        folder.scenario(n, s.bytes());
        ScriptContext& c = eng->script.contexts[size_t(ctx)];
        c.scenario = n;
        load_scenario_until_done(*eng, ctx);
        c.position = kScenarioStart;
        c.active = true;
        if (ctx == kSecondaryContext) eng->script.contexts[kSecondaryContext].active = true;
    }

    void step(int n = 1, int ctx = kMainContext) {
        for (int i = 0; i < n; ++i) fetch_and_dispatch(*eng, ctx);
    }

    ScriptContext& main() { return eng->script.contexts[kMainContext]; }
    ScriptContext& secondary() { return eng->script.contexts[kSecondaryContext]; }
    int32_t& var(uint32_t i) { return eng->script.variables[i]; }
};

}  // namespace q::test
