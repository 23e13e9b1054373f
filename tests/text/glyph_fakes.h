// Stand-ins for the font service in glyph tests.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/font_service.h"

namespace q::test {

inline void set_bit(MonoBitmap& t, int x, int bottom_up_row) {
    t.bits[size_t(bottom_up_row) * size_t(t.stride) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
}

// A font that draws whatever `paint` draws and records what it was asked.
class PaintFont final : public Font {
public:
    using Paint = std::function<void(const uint8_t* chr, size_t length, MonoBitmap& target)>;
    explicit PaintFont(Paint paint) : paint_(std::move(paint)) {}
    const FontMetrics& metrics() const override { return metrics_; }
    std::string_view family() const override { return "paint"; }
    void draw(const uint8_t* chr, size_t length, MonoBitmap& target) override {
        std::memset(target.bits, 0, size_t(target.stride) * size_t(target.height));
        drawn.push_back(std::string(reinterpret_cast<const char*>(chr), length));
        last_target = target;
        paint_(chr, length, target);
    }

    std::vector<std::string> drawn;
    MonoBitmap last_target;

private:
    Paint paint_;
    FontMetrics metrics_;
};

// Fills the whole bitmap: every level of the map is 4.
inline void paint_all(const uint8_t*, size_t, MonoBitmap& t) {
    std::memset(t.bits, 0xFF, size_t(t.stride) * size_t(t.height));
}

// A service that records the requests it was asked for and lists fixed families.
class ListingService final : public FontService {
public:
    Result<std::unique_ptr<Font>> open(const FontRequest& request) override {
        requests.push_back(request);
        faces.push_back(std::string(request.face));
        if (fail) return Error{"no font"};
        return std::unique_ptr<Font>(std::make_unique<PaintFont>(paint_all));
    }
    void families(uint8_t charset, std::vector<FontFamily>& out) override {
        asked_charset = charset;
        out.insert(out.end(), listed.begin(), listed.end());
    }

    bool fail = false;
    std::vector<FontRequest> requests;
    std::vector<std::string> faces;
    std::vector<FontFamily> listed;
    int asked_charset = -1;
};

}  // namespace q::test
