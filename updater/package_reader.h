// Reads an update package field by field, strictly in file order: the header
// fields when the updater starts, then one entry after another. Each field is
// checked against the rest of the file before it is read or anything is allocated
// for it; a field that does not fit, or a text field without its NUL, is an error
// that names the file, the field and its offset.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/result.h"
#include "platform/clock.h"
#include "updater/package_source.h"

namespace q {

// The fields before the entry list. Texts are Shift-JIS as stored.
struct PackageHeader {
    std::string title;
    std::string version;
    std::vector<uint8_t> picture;  // the picture block (bitmap info header + rows)
    std::string vendor_key;
    std::string product_key;
    std::string installed_text;
    std::string not_installed_text;
};

// The window title: the title, or "%s  Ver.%s" of title and version when the
// version is not empty (Shift-JIS).
std::string package_window_title(const PackageHeader& header);

// The head of one entry. The entry's data follows at data_offset.
struct EntryHead {
    int index = 0;               // 1 for the first entry
    std::string relative_path;   // Shift-JIS, as stored (backslashes)
    uint32_t data_size = 0;
    uint64_t offset = 0;         // of the entry's path field
    uint64_t data_offset = 0;
};

enum class EntryRead { Entry, End };

class PackageReader {
public:
    // `pace`, when given, is slept on for 1 ms before each read of the package.
    explicit PackageReader(PackageSource& source, Clock* pace = nullptr) : source_(source), pace_(pace) {}

    // Moves to the package start and reads the header fields. On success the
    // source stands at the first entry.
    Result<PackageHeader> read_header();

    // Reads the next entry's path and size fields. End when the file ends exactly
    // where an entry would start. The data size is checked against the rest of
    // the file; the source is left at the entry's data.
    Result<EntryRead> next_entry(EntryHead& out);

    // Reads the data of the entry just returned by next_entry into `out`, which
    // holds at least entry.data_size bytes.
    Status read_data(const EntryHead& entry, uint8_t* out);
    // Moves past the data of the entry just returned by next_entry.
    Status skip_data(const EntryHead& entry);

    // Position of the first entry (valid after read_header) and a way back to it.
    uint64_t entries_offset() const { return entries_offset_; }
    Status rewind_to_entries();

    const std::string& file_name() const { return source_.name(); }

private:
    Status read_text(const char* field, std::string& out);
    Status read_size(const char* field, uint32_t& out);
    Status read_bytes(const char* field, uint8_t* out, size_t n);
    std::string entry_field(int index, const char* field) const;
    void pace();

    PackageSource& source_;
    Clock* pace_;
    uint64_t entries_offset_ = 0;
    int entry_index_ = 0;
};

}  // namespace q
