// What the game library needs of the system: where the player's files go,
// whether a folder may be written, and running another program to its end.
#pragma once
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

// $XDG_CONFIG_HOME/quelon34/games.toml (else ~/.config/...); empty without either.
std::string game_list_path();

// $XDG_DATA_HOME/quelon34/ (else ~/.local/share/quelon34/); empty without either.
std::string player_data_folder();

// True when the player may write in the folder, or may create it because its
// nearest existing parent is writable.
bool folder_writable(const std::string& native_path);

// Runs a program with its arguments (no shell) and waits for it; its exit
// status, or an error when it could not be started or was killed.
Result<int> run_program(const std::string& program, const std::vector<std::string>& args);

// The subfolders (and, with `files`, the regular files) of a folder, sorted,
// without hidden ones; an error when it cannot be read.
struct FolderEntry {
    std::string name;
    bool folder = false;
};
Result<std::vector<FolderEntry>> list_folder(const std::string& native_path, bool files);

}  // namespace q
