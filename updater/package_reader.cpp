/*
 * Turns the bytes of an update package into a header and a run of entries, each made of a path
 * field, a size field and the data. read_header comes first and notes where the entries start;
 * next_entry then alternates with read_data or skip_data, because it reads from wherever the
 * source stands. rewind_to_entries allows a second pass over the same entries. The source's
 * position and the entry counter are the state these calls share, and fields are read through
 * read_bytes, which checks the length and builds the error text.
 */
#include "updater/package_reader.h"

#include <string_view>

#include "common/sjis.h"
#include "updater/package_layout.h"

namespace q {

std::string package_window_title(const PackageHeader& header) {
    if (header.version.empty()) return header.title;
    return header.title + "  Ver." + header.version;
}

// Sleeps once a call, whatever the number of bytes, so a large data block waits no longer than a
// size field.
void PackageReader::pace() {
    if (pace_) pace_->sleep_ms(1);
}

Status PackageReader::read_bytes(const char* field, uint8_t* out, size_t n) {
    pace();
    // Taken before the read, since the position is unspecified once a read has failed.
    uint64_t at = source_.position();
    if (n > source_.remaining())
        return Error{source_.name() + ": " + field + " at offset " + std::to_string(at) + " needs " +
                     std::to_string(n) + " bytes but the file ends after " + std::to_string(source_.remaining())};
    if (!source_.read(out, n))
        return Error{source_.name() + ": " + field + " at offset " + std::to_string(at) + " cannot be read"};
    return {};
}

// Takes the whole fixed-size block whatever the length of the text, so the next field starts at
// the same distance. `out` is left alone on an error.
Status PackageReader::read_text(const char* field, std::string& out) {
    uint8_t block[package::kTextFieldSize];
    uint64_t at = source_.position();
    if (Status read = read_bytes(field, block, sizeof block); !read) return read;
    std::string_view text;
    if (!package::text_field_value(block, text))
        return Error{source_.name() + ": " + field + " at offset " + std::to_string(at) +
                     " has no terminating NUL within its 260 bytes"};
    out.assign(text);
    return {};
}

// Only decodes the number; the callers compare it with what remains of the file.
Status PackageReader::read_size(const char* field, uint32_t& out) {
    uint8_t block[package::kSizeFieldSize];
    if (Status read = read_bytes(field, block, sizeof block); !read) return read;
    out = package::size_field_value(block);
    return {};
}

Result<PackageHeader> PackageReader::read_header() {
    PackageHeader out;
    entry_index_ = 0;
    // The size is compared first because a seek must not go beyond the end. A file of exactly
    // 61440 bytes passes here and fails at the title field.
    if (source_.size() < package::kPackageOffset || !source_.seek(package::kPackageOffset))
        return Error{source_.name() + ": the file is " + std::to_string(source_.size()) +
                     " bytes long and holds no package (a package starts at offset 61440)"};
    if (Status read = read_text("title field", out.title); !read) return read.error();
    if (Status read = read_text("version field", out.version); !read) return read.error();
    uint64_t size_at = source_.position();
    uint32_t picture_size = 0;
    if (Status read = read_size("picture size", picture_size); !read) return read.error();
    // Checked before the resize, or a damaged field could ask for almost 4 GB.
    if (picture_size > source_.remaining())
        return Error{source_.name() + ": picture size at offset " + std::to_string(size_at) + " is " +
                     std::to_string(picture_size) + " bytes but the file ends after " +
                     std::to_string(source_.remaining())};
    out.picture.resize(picture_size);
    if (Status read = read_bytes("picture block", out.picture.data(), picture_size); !read) return read.error();
    // The order of this table is the order of the fields in the package; swapping two rows would
    // put texts into the wrong members.
    const std::pair<const char*, std::string*> texts[] = {{"vendor key field", &out.vendor_key},
                                                          {"product key field", &out.product_key},
                                                          {"installed text field", &out.installed_text},
                                                          {"not-installed text field", &out.not_installed_text}};
    for (const auto& [field, text] : texts)
        if (Status read = read_text(field, *text); !read) return read.error();
    entries_offset_ = source_.position();
    return out;
}

std::string PackageReader::entry_field(int index, const char* field) const {
    return "entry " + std::to_string(index) + " " + field;
}

Result<EntryRead> PackageReader::next_entry(EntryHead& out) {
    // Cleared first, so nothing of the previous entry remains on End or on an error.
    out = EntryHead{};
    // The end of the file is the only end mark of the list. Even one leftover byte counts as the
    // start of an entry and fails at its path field.
    if (source_.remaining() == 0) return EntryRead::End;
    ++entry_index_;
    out.index = entry_index_;
    out.offset = source_.position();
    std::string path_field = entry_field(out.index, "path field");
    if (Status read = read_text(path_field.c_str(), out.relative_path); !read) return read.error();
    std::string size_field = entry_field(out.index, "data size");
    uint64_t size_at = source_.position();
    if (Status read = read_size(size_field.c_str(), out.data_size); !read) return read.error();
    // Checked here so that a caller can allocate data_size bytes before read_data. The path is
    // converted for the message only; `out` keeps the stored bytes.
    if (out.data_size > source_.remaining())
        return Error{source_.name() + ": " + size_field + " at offset " + std::to_string(size_at) + " (" +
                     cp932_to_utf8(out.relative_path) + ") is " + std::to_string(out.data_size) +
                     " bytes but the file ends after " + std::to_string(source_.remaining())};
    out.data_offset = source_.position();
    return EntryRead::Entry;
}

Status PackageReader::read_data(const EntryHead& entry, uint8_t* out) {
    std::string field = entry_field(entry.index, "data");
    // Seeks only when the source has moved, for example when the same data is read a second time.
    // After the read the source stands at the next entry.
    if (source_.position() != entry.data_offset && !source_.seek(entry.data_offset))
        return Error{source_.name() + ": " + field + " at offset " + std::to_string(entry.data_offset) +
                     " cannot be reached"};
    return read_bytes(field.c_str(), out, entry.data_size);
}

Status PackageReader::skip_data(const EntryHead& entry) {
    pace();
    // Goes to the start of the data first, so the skip ends at the next entry even if the data has
    // already been read.
    if (!source_.seek(entry.data_offset) || !source_.skip(entry.data_size))
        return Error{source_.name() + ": " + entry_field(entry.index, "data") + " at offset " +
                     std::to_string(entry.data_offset) + " runs past the end of the file"};
    return {};
}

Status PackageReader::rewind_to_entries() {
    // A second pass numbers the entries from 1 again, so its messages agree with the first.
    entry_index_ = 0;
    if (!source_.seek(entries_offset_))
        return Error{source_.name() + ": cannot return to the entry list at offset " + std::to_string(entries_offset_)};
    return {};
}

}  // namespace q
