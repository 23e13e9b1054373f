// Shared pieces of the updater tests: temporary install trees, packages built with
// the toolchain's builder, snapshots of a tree, and a recording message sink.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tools/package_builder.h"
#include "tools/package_picture.h"
#include "updater/package_reader.h"
#include "updater/update_run.h"

namespace q::test {

namespace fs = std::filesystem;

// A fresh directory removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // folders.
        path_ = fs::temp_directory_path() / ("quelon-updater-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code form does not throw on a file system error, which matters in a
        // destructor. Links are removed themselves and not followed.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

inline std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

inline void write_file(const fs::path& p, const std::string& contents) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary that is closed at the end of this statement, so the contents are
    // in the file when the function returns. Existing contents are replaced, and binary mode keeps
    // the byte count as given.
    std::ofstream(p, std::ios::binary) << contents;
}

inline void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened gives "", the same as an empty file; where the difference matters,
// a test checks for existence too.
inline std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry below a root: "f:" + contents for files, "d" for directories,
// "l:" + target for symbolic links (not followed).
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), root).string();
        // Links have to be tested first, because is_directory follows them and would record a link
        // to a folder as a plain "d".
        if (it->is_symlink()) {
            out[rel] = "l:" + fs::read_symlink(it->path()).string();
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            out[rel] = "d";
        } else {
            out[rel] = "f:" + read_file(it->path());
        }
    }
    // The map is sorted by name, so two snapshots compare equal whatever order the folders were
    // read in. Modes and times are not in it, so equal snapshots say nothing about those.
    return out;
}

// A 320 x 240 picture block whose pixel (x, y) from the top is (x, y, x ^ y).
inline std::vector<uint8_t> test_picture_block() {
    std::vector<uint8_t> rgba(320 * 240 * 4);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t* p = &rgba[size_t(y * 320 + x) * 4];
            // The values keep their low 8 bits, so columns from 256 on start again at 0: the pixel
            // (300, 5) is stored as 44, 5, 41.
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = uint8_t(x ^ y);
            p[3] = 255;
        }
    return tool::make_picture_block(320, 240, rgba);
}

// A valid package with no entries unless the caller gives some; tests change single fields of the
// result. The two keys name the registry entry that the binary tests register.
inline tool::PackageContents test_contents(std::vector<tool::PackageFile> files = {}) {
    tool::PackageContents c;
    c.title = "『テスト』 修正プログラム";
    c.picture = test_picture_block();
    c.vendor_key = "Studio Quelon";
    c.product_key = "TESTGAME";
    c.installed_text = "アップデートします";
    c.not_installed_text = "『テスト』がインストールされていません。";
    c.files = std::move(files);
    return c;
}

inline std::vector<uint8_t> build(const tool::PackageContents& c) {
    Result<std::vector<uint8_t>> out = tool::build_package(c);
    if (!out) {
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded and
        // the test goes on with an empty package.
        ADD_FAILURE() << "cannot build the test package: " << out.message();
        return {};
    }
    return std::move(*out);
}

inline tool::PackageFile file_entry(const std::string& path, const std::string& data) { return {path, bytes_of(data)}; }

// Time stands still and a sleep returns at once, so the paced update runs at full speed. Code that
// waited for now_ms() to advance would not end with this clock.
class NoSleepClock final : public Clock {
public:
    uint32_t now_ms() override { return 0; }
    void sleep_ms(uint32_t) override {}
};

struct Shown {
    MessageIcon icon;
    std::string text;
};

class RecordingMessages final : public UpdateMessages {
public:
    // Copies the text, since a string_view does not keep the caller's characters alive, and
    // returns at once as if the box had been closed.
    void show(MessageIcon icon, std::string_view text) override { shown.push_back({icon, std::string(text)}); }
    std::vector<Shown> shown;
};

struct RunResult {
    // Failed from the start, so run_package can return early on a bad header without setting it.
    UpdateOutcome outcome = UpdateOutcome::Failed;
    std::vector<Shown> messages;
};

// Reads the package header from memory and runs the update on `install_dir`.
inline RunResult run_package(const std::vector<uint8_t>& package, const std::string& install_dir,
                             const ReplaceHooks& hooks = {}) {
    // The source holds the caller's bytes, and the reader uses both the source and the clock, so
    // they are declared before it and outlive it.
    MemoryPackageSource source(package.data(), package.size(), "update.exe");
    NoSleepClock clock;
    PackageReader reader(source, &clock);
    RunResult r;
    // The header has to be read before run_update gets the same reader for the entries. A bad
    // header ends here, and its "header: " prefix tells it from a message of the run itself.
    if (Result<PackageHeader> header = reader.read_header(); !header) {
        r.messages.push_back({MessageIcon::Warning, "header: " + header.message()});
        return r;
    }
    RecordingMessages messages;
    UpdateRunConfig config;
    // The folder is given directly, so the registry plays no part in these tests.
    config.install_dir = install_dir;
    config.pace = &clock;
    config.hooks = hooks;
    r.outcome = run_update(reader, config, messages);
    r.messages = std::move(messages.shown);
    return r;
}

}  // namespace q::test
