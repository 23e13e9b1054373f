/*
 * Prepares and judges scene cases: it finds the case folders, builds an install from the demo,
 * assembles the case's scenarios, compares a state dump with the case's expectations and cleans
 * up. The install comes before the assembly, because writing a scenario does not create its TXT
 * folder. An ASSERT failure leaves just the helper it is in, so the caller runs on unless it
 * checks for failure.
 */
#include "support/scene_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>

#include <nlohmann/json.hpp>

#include "support/run_program.h"
#include "tools/scenario_assembler.h"

namespace q::test {

std::filesystem::path scene_cases_dir(const char* suite) {
    return std::filesystem::path(source_dir()) / "tests" / "scenes" / suite;
}

std::filesystem::path demo_install_dir() { return std::filesystem::path(binary_dir()) / "demo" / "install"; }

std::vector<std::string> scene_case_names(const char* suite) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(scene_cases_dir(suite)))
        if (e.is_directory() && std::filesystem::exists(e.path() / "case.json"))
            names.push_back(e.path().filename().string());
    // Directory iteration has no set order; sorting is by text, so "a10" comes before "a2".
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path demo_based_install(const char* tag, std::initializer_list<const char*> folders) {
    namespace fs = std::filesystem;
    fs::path root = fresh_temp_dir(tag);
    fs::create_directories(root / "0" / "TXT");
    fs::create_directories(root / "CD");
    // Names are taken relative to root, and naming a folder that already exists does no harm.
    for (const char* d : folders) fs::create_directories(root / d);
    for (const char* f : {"QUELON34.DAT", "QUELON34.MCG"}) fs::copy_file(demo_install_dir() / "0" / f, root / "0" / f);
    fs::copy_file(demo_install_dir() / "registry.reg", root / "registry.reg");
    fs::copy_file(demo_install_dir() / "CD" / "QUELON34.ENV", root / "CD" / "QUELON34.ENV");
    return root;
}

void assemble_case_scenarios(const std::filesystem::path& case_dir, const std::filesystem::path& txt) {
    static const std::regex name(R"(SEEN(\d+)\.qs)");
    for (const auto& e : std::filesystem::directory_iterator(case_dir)) {
        std::smatch m;
        // The match results point into this string, so it must be a named variable that outlives
        // them.
        const std::string file = e.path().filename().string();
        if (!std::regex_match(file, m, name)) continue;
        tool::AsmResult r = tool::assemble_scenario(read_text(e.path()), file, {});
        ASSERT_TRUE(r.errors.empty()) << r.errors[0];
        char out[32];
        // The number is padded to at least four digits: SEEN12.qs becomes SEEN0012.TXT.
        std::snprintf(out, sizeof out, "SEEN%04d.TXT", std::stoi(m[1]));
        std::ofstream(txt / out, std::ios::binary)
            .write(reinterpret_cast<const char*>(r.bytes.data()), std::streamsize(r.bytes.size()));
    }
}

void check_dump(const nlohmann::json& dump, const nlohmann::json& scene) {
    const nlohmann::json none = nlohmann::json::object();
    // A missing member becomes an empty object, so its loop checks nothing.
    const nlohmann::json expect = scene.value("expect", none), range = scene.value("range", none);
    for (const auto& [pointer, value] : expect.items()) {
        nlohmann::json::json_pointer ptr(pointer);
        // A missing pointer ends the whole check, ranges included, whereas a wrong value is
        // reported and the loop goes on.
        ASSERT_TRUE(dump.contains(ptr)) << pointer << " is not in the dump";
        EXPECT_EQ(dump.at(ptr), value) << pointer;
    }
    for (const auto& [pointer, bounds] : range.items()) {
        nlohmann::json::json_pointer ptr(pointer);
        ASSERT_TRUE(dump.contains(ptr)) << pointer << " is not in the dump";
        // Both bounds are inclusive: [10, 20] accepts 10 and 20.
        EXPECT_GE(dump.at(ptr).get<int64_t>(), bounds.at(0).get<int64_t>()) << pointer;
        EXPECT_LE(dump.at(ptr).get<int64_t>(), bounds.at(1).get<int64_t>()) << pointer;
    }
}

void finish_scene(const std::filesystem::path& root) {
    // Being set is enough to keep the folder, whatever the value, even "0".
    if (std::getenv("QUELON_SCENES_KEEP")) {
        std::printf("kept %s\n", root.c_str());
        return;
    }
    std::filesystem::remove_all(root);
}

}  // namespace q::test
