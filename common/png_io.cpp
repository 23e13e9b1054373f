#include "common/png_io.h"

#include <png.h>

#include <cstring>

#include "common/game_path.h"

namespace q {
namespace {

void set_error(std::string* error, const std::string& path, const std::string& problem) {
    if (error) *error = path + ": " + problem;
}

std::string png_message(const png_image& image, const char* fallback) {
    return image.message[0] ? std::string(image.message) : std::string(fallback);
}

bool sides_ok(int width, int height) {
    return width > 0 && height > 0 && width <= kPngMaxSide && height <= kPngMaxSide;
}

}  // namespace

bool read_png_rgba(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba,
                   std::string* error) {
    width = height = 0;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        set_error(error, path, "cannot read as PNG: " + png_message(image, "unknown error"));
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(kPngMaxSide) ||
        image.height > uint32_t(kPngMaxSide)) {
        set_error(error, path, "image is too large (" + std::to_string(image.width) + "x" +
                                   std::to_string(image.height) + ")");
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        set_error(error, path, "corrupt PNG data: " + png_message(image, "unknown error"));
        png_image_free(&image);
        return false;
    }
    width = int(image.width);
    height = int(image.height);
    return true;
}

bool encode_png_rgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>& png, std::string* error) {
    if (!sides_ok(width, height)) {
        if (error) *error = "bad image size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgba, 0, nullptr)) {
        if (error) *error = "cannot encode PNG: " + png_message(image, "unknown error");
        return false;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba, 0, nullptr)) {
        if (error) *error = "cannot encode PNG: " + png_message(image, "unknown error");
        return false;
    }
    png.resize(size);
    return true;
}

bool write_png_rgba(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
    std::vector<uint8_t> png;
    std::string problem;
    if (!encode_png_rgba(width, height, rgba, png, &problem)) {
        set_error(error, path, problem);
        return false;
    }
    return write_file_atomic(path, png.data(), png.size(), error);
}

}  // namespace q
