// A registry in a REGEDIT4 text file: keys such as
// "HKEY_CURRENT_USER\Software\Studio Quelon\Game" holding string and dword values.
// Key and value names compare case-insensitively (ASCII). Text is UTF-8 in memory.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace q {

struct RegistryValue {
    enum class Kind { String, Dword } kind = Kind::String;
    std::string text;   // Kind::String
    uint32_t number = 0;  // Kind::Dword
};

class RegistryStore {
public:
    // Parses REGEDIT4 (or "Windows Registry Editor Version 5.00") text. A missing
    // file is an empty registry and succeeds. A malformed line fails with
    // "FILE:LINE: problem".
    Status load(const std::string& native_path);
    Status parse(std::string_view text, const std::string& name_for_errors);
    // Writes the whole store atomically as REGEDIT4 text, creating missing folders.
    // A store that would not read back as itself (a line break in a name or a
    // value, a key name with blanks or a backslash at an end) is refused and
    // nothing is written.
    Status save(const std::string& native_path) const;
    // Fails with the key and the problem when save() would refuse the store.
    Status check_writable() const;
    std::string to_text() const;

    bool key_exists(std::string_view key) const;
    std::optional<std::string> get_string(std::string_view key, std::string_view name) const;
    std::optional<uint32_t> get_dword(std::string_view key, std::string_view name) const;
    void set_string(std::string_view key, std::string_view name, std::string_view value);
    void set_dword(std::string_view key, std::string_view name, uint32_t value);
    void create_key(std::string_view key);

private:
    struct Key {
        std::string name;  // as first written
        std::vector<std::pair<std::string, RegistryValue>> values;
        std::unordered_map<std::string, size_t> value_index;  // folded name -> values[i]
    };
    void set_value(std::string_view key, std::string_view name, const RegistryValue& value);
    Key* find_key(std::string_view key);
    const Key* find_key(std::string_view key) const;
    void clear();
    std::vector<Key> keys_;  // in the order first written, which the file keeps
    std::unordered_map<std::string, size_t> key_index_;  // folded name -> keys_[i]
};

// "HKEY_CURRENT_USER\" + subkey.
std::string hkcu_key(std::string_view subkey);

// Where the registry file is looked up: the explicit option, $QUELON34_REGISTRY,
// <install root>/registry.reg, then $XDG_CONFIG_HOME/quelon34/registry.reg (or
// ~/.config/...). The first that exists wins; when none exists, the file is to be
// created at the explicit option's path, else at $QUELON34_REGISTRY, else in the
// configuration folder.
std::string find_registry_file(const std::string& option_path, const std::string& install_root);

}  // namespace q
