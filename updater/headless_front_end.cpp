#include "updater/headless_front_end.h"

#include "updater/update_messages.h"

namespace q {

namespace {

void print_line(std::FILE* out, std::string_view label, std::string_view text) {
    std::fprintf(out, "%.*s: %.*s\n", int(label.size()), label.data(), int(text.size()), text.data());
    std::fflush(out);
}

}  // namespace

void HeadlessFrontEnd::set_title(std::string_view utf8) { print_line(out_, "title", utf8); }

void HeadlessFrontEnd::set_text(std::string_view utf8) { print_line(out_, "text", utf8); }

void HeadlessFrontEnd::show(MessageIcon, std::string_view utf8_text) {
    print_line(out_, update_text::kCaption, utf8_text);
}

UserChoice HeadlessFrontEnd::wait_choice() {
    if (cancel_) return UserChoice::Cancel;
    if (run_enabled_) return UserChoice::Run;
    std::fprintf(err_, "update: the game is not installed, so \"実行\" cannot be pressed\n");
    return UserChoice::Cancel;
}

}  // namespace q
