/*
 * Reads an update package from front to back and writes a text line for each thing it finds.
 * dump_package sets the order of the fields, and a Walker holds the read position and turns each
 * failed read into an error with the field's name and offset. After a Walker method returns false,
 * its status is what dump_package returns. The order of calls must match the one put_fields writes
 * in, because nothing in the file marks where a field begins.
 */
#include "tools/package_dump.h"

#include <string_view>

#include "common/byte_reader.h"
#include "common/sjis.h"
#include "updater/package_layout.h"

namespace q::tool {

namespace {

// A cursor over the file's bytes. start() has to come first, as it moves past the first part. The
// name is held by reference and the bytes are not owned, so both must outlive the walker.
class Walker {
public:
    Walker(const std::vector<uint8_t>& file, const std::string& name) : r_(file.data(), file.size()), name_(name) {}

    bool start() {
        // A file of exactly 61440 bytes passes here and fails at the title, which needs 260 bytes
        // where 0 are left.
        if (r_.size() < package::kPackageOffset) {
            status = Error{name_ + ": the file is " + std::to_string(r_.size()) +
                           " bytes long and holds no package (a package starts at offset 61440)"};
            return false;
        }
        r_.skip(package::kPackageOffset);
        return true;
    }

    bool text(const std::string& field, std::string& utf8, std::string* sjis = nullptr) {
        // Taken before the read so that an error gives the offset where the field begins.
        size_t at = r_.pos();
        uint8_t block[package::kTextFieldSize];
        if (!r_.bytes(block, sizeof block)) return short_field(field, at, sizeof block);
        std::string_view v;
        if (!package::text_field_value(block, v)) {
            status = Error{name_ + ": " + field + " at offset " + std::to_string(at) +
                           " has no terminating NUL within its 260 bytes"};
            return false;
        }
        utf8 = cp932_to_utf8(v);
        if (sjis) sjis->assign(v);
        return true;
    }

    bool size(const std::string& field, uint32_t& out) {
        size_t at = r_.pos();
        if (!r_.u32le(out)) return short_field(field, at, 4);
        // The size is compared with what follows the size field itself. A block that ends exactly
        // at the end of the file is accepted; take() relies on this check having passed.
        if (out > r_.remaining()) {
            status = Error{name_ + ": " + field + " at offset " + std::to_string(at) + " is " + std::to_string(out) +
                           " bytes but the file ends after " + std::to_string(r_.remaining())};
            return false;
        }
        return true;
    }

    // Returns a pointer into the file's own bytes and moves past them. It checks nothing, so `n`
    // must be a size that size() has accepted.
    const uint8_t* take(size_t n) {
        const uint8_t* p = r_.data() + r_.pos();
        r_.skip(n);
        return p;
    }
    size_t remaining() const { return r_.remaining(); }
    size_t pos() const { return r_.pos(); }

    Status status;  // why the last read returned false

private:
    bool short_field(const std::string& field, size_t at, size_t n) {
        // Counts the bytes left from `at`, not from the reader's position, so the message does not
        // depend on where the failed read left it.
        status = Error{name_ + ": " + field + " at offset " + std::to_string(at) + " needs " + std::to_string(n) +
                       " bytes but the file ends after " + std::to_string(r_.size() - at)};
        return false;
    }

    ByteReader r_;
    const std::string& name_;
};

std::string picture_summary(const uint8_t* p, size_t n) {
    std::string s = std::to_string(n) + " bytes";
    ByteReader r(p, n);
    uint32_t header = 0, w = 0, h = 0, compression = 0;
    uint8_t planes[2] = {}, bits[2] = {};
    r.u32le(header);
    r.u32le(w);
    r.u32le(h);
    r.bytes(planes, 2);
    r.bytes(bits, 2);
    r.u32le(compression);
    // Asked once for all the reads above, which take 20 bytes together: a block of 19 bytes is
    // listed as having no bitmap header.
    if (r.failed()) return s + ", no bitmap header";
    // The sides are shown as signed because a bitmap stored top row first has a negative height:
    // -240 would otherwise read 4294967056.
    return s + ", " + std::to_string(int32_t(w)) + " x " + std::to_string(int32_t(h)) + ", " +
           std::to_string(bits[0] | (bits[1] << 8)) + "-bit, header " + std::to_string(header) + " bytes" +
           (compression ? ", compressed" : "");
}

void line(std::string& out, std::string_view label, std::string_view value) {
    out.append(label).append(": ").append(value).append("\n");
}

}  // namespace

Status dump_package(const std::vector<uint8_t>& file, const std::string& name, std::string& out) {
    out.clear();
    Walker w(file, name);
    if (!w.start()) return w.status;
    std::string title, version, text;
    if (!w.text("title field", title) || !w.text("version field", version)) return w.status;
    line(out, "title", title);
    line(out, "version", version);
    // Title "Demo" with version "1.01" gives "Demo  Ver.1.01"; an empty version leaves the title
    // alone.
    line(out, "window title", version.empty() ? title : title + "  Ver." + version);
    uint32_t picture_size = 0;
    if (!w.size("picture size", picture_size)) return w.status;
    line(out, "picture", picture_summary(w.take(picture_size), picture_size));
    static constexpr std::string_view kFields[][2] = {{"vendor key field", "vendor key"},
                                                      {"product key field", "product key"},
                                                      {"installed text field", "installed text"},
                                                      {"not-installed text field", "not-installed text"}};
    for (const auto& f : kFields) {
        if (!w.text(std::string(f[0]), text)) return w.status;
        line(out, f[1], text);
    }
    out += "entries:\n";
    int count = 0;
    // Entries simply run to the end of the file. Ten stray bytes after the last one are therefore
    // taken for another entry and reported as a path field that is too short.
    while (w.remaining() > 0) {
        ++count;
        std::string prefix = "entry " + std::to_string(count) + " ";
        std::string path;
        uint32_t data_size = 0;
        // The offset listed is that of the entry's path field; its data starts 264 bytes later,
        // after the 260-byte path and the 4-byte size.
        size_t at = w.pos();
        if (!w.text(prefix + "path field", path) || !w.size(prefix + "data size", data_size)) return w.status;
        w.take(data_size);
        out += "  " + path + "  " + std::to_string(data_size) + " bytes (at offset " + std::to_string(at) + ")\n";
    }
    out += std::to_string(count) + (count == 1 ? " entry\n" : " entries\n");
    return {};
}

}  // namespace q::tool
