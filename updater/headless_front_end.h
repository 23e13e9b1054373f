// The front end of `update --headless`: no window; the title, the text line and
// every message box are printed, and "実行" is pressed (or "キャンセル" when asked).
#pragma once
#include <cstdio>

#include "updater/front_end.h"

namespace q {

class HeadlessFrontEnd final : public UpdaterFrontEnd {
public:
    HeadlessFrontEnd(std::FILE* out, std::FILE* err, bool press_cancel) : out_(out), err_(err), cancel_(press_cancel) {}

    Status open() override { return {}; }
    void set_title(std::string_view utf8) override;
    void set_picture(const uint32_t*) override {}
    void set_text(std::string_view utf8) override;
    void set_run_enabled(bool enabled) override { run_enabled_ = enabled; }
    void show_window() override {}
    UserChoice wait_choice() override;
    void show(MessageIcon icon, std::string_view utf8_text) override;
    void close() override { std::fflush(out_); }

private:
    std::FILE* out_;
    std::FILE* err_;
    bool cancel_;
    bool run_enabled_ = true;
};

}  // namespace q
