// The pictures qtool reads (the update package's picture, PNG or BMP): any
// bytes either give pixels of the size read or are refused with a reason,
// without reading past the file or allocating what it only claims.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/png_io.h"
#include "tools/package_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quelon-fuzz-picture-" + std::to_string(getpid()) + ".img";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    q::Result<q::tool::RgbaPicture> bmp = q::tool::read_bmp_rgba(path);
    if (bmp) {
        if (bmp->width <= 0 || bmp->height <= 0 || bmp->rgba.size() != size_t(bmp->width) * size_t(bmp->height) * 4)
            std::abort();
    } else if (bmp.message().empty()) {
        std::abort();
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    q::Status png = q::read_png_rgba(path, w, h, rgba);
    if (png && rgba.size() != size_t(w) * size_t(h) * 4) std::abort();
    q::Result<std::vector<uint8_t>> block = q::tool::load_package_picture(path);
    if (!block && block.message().empty()) std::abort();
    std::remove(path.c_str());
    return 0;
}
