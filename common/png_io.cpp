/*
 * Converts between PNG data and tightly packed 8-bit RGBA buffers through libpng's simplified
 * png_image interface. Reading checks the dimensions from the header before it sizes the pixel
 * buffer. Writing encodes the whole image in memory and only then hands the bytes to
 * write_file_atomic, so an encoding failure never reaches the disk. Errors carry libpng's own
 * message when it left one.
 */
#include "common/png_io.h"

#include <png.h>

#include <cstring>

#include "common/game_path.h"

namespace q {
namespace {

std::string png_message(const png_image& image, const char* fallback) {
    return image.message[0] ? std::string(image.message) : std::string(fallback);
}

bool sides_ok(int width, int height) {
    return width > 0 && height > 0 && width <= kPngMaxSide && height <= kPngMaxSide;
}

}  // namespace

Status read_png_rgba(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    // Both stay 0 on every failure path; the real size is stored only after the pixels are
    // decoded.
    width = height = 0;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        Error e = error_at(path, "cannot read as PNG: " + png_message(image, "unknown error"));
        png_image_free(&image);
        return e;
    }
    // Checked before the buffer is sized: at the limit, 16384 x 16384 x 4 bytes is 1 GiB, which
    // still fits 32-bit arithmetic.
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(kPngMaxSide) ||
        image.height > uint32_t(kPngMaxSide)) {
        png_image_free(&image);
        return error_at(path, "image is too large (" + std::to_string(image.width) + "x" +
                                  std::to_string(image.height) + ")");
    }
    // A 16-bit file without a gamma or colour-space chunk holds sRGB values,
    // as every image tool writes them; libpng would otherwise take them as
    // linear light and brighten them.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Has to be set before PNG_IMAGE_SIZE, which takes the bytes per pixel from the format.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        Error e = error_at(path, "corrupt PNG data: " + png_message(image, "unknown error"));
        png_image_free(&image);
        return e;
    }
    width = int(image.width);
    height = int(image.height);
    return {};
}

Status encode_png_rgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png) {
    if (!sides_ok(width, height)) return Error{"bad image size " + std::to_string(width) + "x" + std::to_string(height)};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This pass only measures the encoded size; the second one below fills the buffer and updates
    // size to the bytes written.
    if (!png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr))
        return Error{"cannot encode PNG: " + png_message(image, "unknown error")};
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba, 0, nullptr))
        return Error{"cannot encode PNG: " + png_message(image, "unknown error")};
    png.resize(size);
    return {};
}

Status write_png_rgba(const std::string& path, int width, int height, const uint8_t* rgba) {
    std::vector<uint8_t> png;
    if (Status s = encode_png_rgba(width, height, rgba, png); !s) return error_at(path, s.message());
    return write_file_atomic(path, png.data(), png.size());
}

}  // namespace q
