/*
 * Walks the package through source_, which holds the only read position, so the calls have an
 * order: read_header first, then next_entry followed by read_data or skip_data for each entry
 * until End. If an entry's data were left unread, next_entry would take its bytes for a path
 * field. read_header also records where the entries begin, and rewind_to_entries goes back there
 * for another pass. Failures return false or Error with the message in `error`.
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

// Does nothing without a clock. read_bytes and skip_data call it, so reads and skips are paced but
// the plain seeks are not.
void PackageReader::pace() {
    if (pace_) pace_->sleep_ms(1);
}

bool PackageReader::read_bytes(const char* field, uint8_t* out, size_t n, std::string& error) {
    pace();
    // Taken before the read, because a failed read leaves the position unspecified.
    uint64_t at = source_.position();
    if (n > source_.remaining()) {
        error = source_.name() + ": " + field + " at offset " + std::to_string(at) + " needs " + std::to_string(n) +
                " bytes but the file ends after " + std::to_string(source_.remaining());
        return false;
    }
    if (!source_.read(out, n)) {
        error = source_.name() + ": " + field + " at offset " + std::to_string(at) + " cannot be read";
        return false;
    }
    return true;
}

bool PackageReader::read_text(const char* field, std::string& out, std::string& error) {
    uint8_t block[package::kTextFieldSize];
    uint64_t at = source_.position();
    // The whole fixed-size block is consumed however short the text is, so the source then stands
    // at the next field; a 5-byte title still moves it by 260 bytes.
    if (!read_bytes(field, block, sizeof block, error)) return false;
    std::string_view text;
    if (!package::text_field_value(block, text)) {
        error = source_.name() + ": " + field + " at offset " + std::to_string(at) +
                " has no terminating NUL within its 260 bytes";
        return false;
    }
    out.assign(text);
    return true;
}

bool PackageReader::read_size(const char* field, uint32_t& out, std::string& error) {
    uint8_t block[package::kSizeFieldSize];
    if (!read_bytes(field, block, sizeof block, error)) return false;
    out = package::size_field_value(block);
    return true;
}

bool PackageReader::read_header(PackageHeader& out, std::string& error) {
    out = PackageHeader{};
    entry_index_ = 0;
    // A file that ends exactly at kPackageOffset passes this test and fails on the title field,
    // with 0 bytes remaining.
    if (source_.size() < package::kPackageOffset || !source_.seek(package::kPackageOffset)) {
        error = source_.name() + ": the file is " + std::to_string(source_.size()) +
                " bytes long and holds no package (a package starts at offset 61440)";
        return false;
    }
    if (!read_text("title field", out.title, error) || !read_text("version field", out.version, error))
        return false;
    uint64_t size_at = source_.position();
    uint32_t picture_size = 0;
    if (!read_size("picture size", picture_size, error)) return false;
    // Tested before the resize, so that a damaged size is reported here instead of asking for up
    // to 4 GB of memory.
    if (picture_size > source_.remaining()) {
        error = source_.name() + ": picture size at offset " + std::to_string(size_at) + " is " +
                std::to_string(picture_size) + " bytes but the file ends after " +
                std::to_string(source_.remaining());
        return false;
    }
    out.picture.resize(picture_size);
    if (!read_bytes("picture block", out.picture.data(), picture_size, error)) return false;
    if (!read_text("vendor key field", out.vendor_key, error) ||
        !read_text("product key field", out.product_key, error) ||
        !read_text("installed text field", out.installed_text, error) ||
        !read_text("not-installed text field", out.not_installed_text, error))
        return false;
    // The picture's length varies, so this offset is known only after the last header field.
    entries_offset_ = source_.position();
    return true;
}

std::string PackageReader::entry_field(int index, const char* field) const {
    return "entry " + std::to_string(index) + " " + field;
}

EntryRead PackageReader::next_entry(EntryHead& out, std::string& error) {
    out = EntryHead{};
    // Only an exact end counts as the end of the list; a single leftover byte goes on to fail as a
    // path field.
    if (source_.remaining() == 0) return EntryRead::End;
    ++entry_index_;
    out.index = entry_index_;
    out.offset = source_.position();
    std::string path_field = entry_field(out.index, "path field");
    if (!read_text(path_field.c_str(), out.relative_path, error)) return EntryRead::Error;
    std::string size_field = entry_field(out.index, "data size");
    uint64_t size_at = source_.position();
    if (!read_size(size_field.c_str(), out.data_size, error)) return EntryRead::Error;
    if (out.data_size > source_.remaining()) {
        error = source_.name() + ": " + size_field + " at offset " + std::to_string(size_at) + " (" +
                cp932_to_utf8(out.relative_path) + ") is " + std::to_string(out.data_size) +
                " bytes but the file ends after " + std::to_string(source_.remaining());
        return EntryRead::Error;
    }
    out.data_offset = source_.position();
    return EntryRead::Entry;
}

bool PackageReader::read_data(const EntryHead& entry, uint8_t* out, std::string& error) {
    std::string field = entry_field(entry.index, "data");
    // Straight after next_entry the source already stands here and no seek is made.
    if (source_.position() != entry.data_offset && !source_.seek(entry.data_offset)) {
        error = source_.name() + ": " + field + " at offset " + std::to_string(entry.data_offset) + " cannot be reached";
        return false;
    }
    return read_bytes(field.c_str(), out, entry.data_size, error);
}

bool PackageReader::skip_data(const EntryHead& entry, std::string& error) {
    pace();
    // Seeks to the data's start first, so the result is the same whether or not the data was read:
    // start 62000 and size 500 end at 62500.
    if (!source_.seek(entry.data_offset) || !source_.skip(entry.data_size)) {
        error = source_.name() + ": " + entry_field(entry.index, "data") + " at offset " + std::to_string(entry.data_offset) +
                " runs past the end of the file";
        return false;
    }
    return true;
}

bool PackageReader::rewind_to_entries(std::string& error) {
    // Numbering restarts too, so an entry has the same index in messages on each pass.
    entry_index_ = 0;
    if (!source_.seek(entries_offset_)) {
        error = source_.name() + ": cannot return to the entry list at offset " + std::to_string(entries_offset_);
        return false;
    }
    return true;
}

}  // namespace q
