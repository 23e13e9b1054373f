// Fuzzing the update package reader: the input is everything after the 61440-byte
// program part. The header, the picture area, every entry head with its path
// checks, and the entries' data are read as the updater reads them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "updater/entry_path.h"
#include "updater/package_layout.h"
#include "updater/package_picture.h"
#include "updater/package_reader.h"
#include "updater/package_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(q::package::kPackageOffset, 0);
    file.insert(file.end(), data, data + size);
    q::MemoryPackageSource source(file.data(), file.size(), "update.exe");
    q::PackageReader reader(source);
    q::Result<q::PackageHeader> header = reader.read_header();
    if (!header) return 0;
    std::vector<uint32_t> area;
    (void)q::picture_area(header->picture, 0, area);
    (void)q::package_window_title(*header);

    std::vector<uint8_t> buffer;
    for (int pass = 0; pass < 2; ++pass) {
        for (;;) {
            q::EntryHead entry;
            if (reader.next_entry(entry) != q::EntryRead::Entry) break;
            std::string native;
            if (q::parse_entry_path(entry.relative_path, native) == q::PathRefusal::None)
                (void)q::backup_name("/install/" + native);
            q::Status ok;
            if (pass == 0) {
                ok = reader.skip_data(entry);
            } else {
                if (buffer.size() < entry.data_size) buffer.resize(entry.data_size);
                ok = reader.read_data(entry, buffer.data());
            }
            if (!ok) break;
        }
        if (!reader.rewind_to_entries()) break;
    }
    return 0;
}
