// Shared parts of the whole-engine scene tests: each case is a folder with a
// case.json (and scenario sources, events, baselines) run on the headless engine
// over a copy of the demo's data.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace q::test {

std::filesystem::path scene_cases_dir(const char* suite);

std::filesystem::path demo_install_dir();

// The case folders of a suite (those holding a case.json), sorted.
std::vector<std::string> scene_case_names(const char* suite);

// An install root in a fresh folder holding the demo's game data, system image,
// registry and disc identity file; `folders` are made below it.
std::filesystem::path demo_based_install(const char* tag, std::initializer_list<const char*> folders);

// Assembles every SEEN<n>.qs of a case folder into TXT/SEEN%04d.TXT; a source
// that does not assemble fails the test.
void assemble_case_scenarios(const std::filesystem::path& case_dir, const std::filesystem::path& txt);

// Checks the dump against case.json's "expect" (JSON pointer -> value) and
// "range" (JSON pointer -> [low, high]) members.
void check_dump(const nlohmann::json& dump, const nlohmann::json& scene);

// Removes a case's install root unless QUELON_SCENES_KEEP asks to keep it.
void finish_scene(const std::filesystem::path& root);

}  // namespace q::test
