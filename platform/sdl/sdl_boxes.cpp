/*
 * Turns a box request into SDL's message box data and the chosen button's identifier back into an
 * answer. When SDL gives no button, the text is logged and a fixed answer stands in.
 */
#include "platform/sdl/sdl_boxes.h"

#include <SDL.h>

#include <string>

#include "common/log.h"
#include "platform/sdl/sdl_window.h"

namespace q {
namespace {

constexpr int kOk = 1, kYes = 2, kNo = 3;

// The one button takes both Return and Escape, so either key answers Ok.
constexpr SDL_MessageBoxButtonData kOkButtons[] = {
    {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk, "OK"},
};
constexpr SDL_MessageBoxButtonData kYesNoButtons[] = {
    {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "はい(Y)"},
    {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "いいえ(N)"},
};

BoxAnswer answer_of(int id) { return id == kYes ? BoxAnswer::Yes : id == kNo ? BoxAnswer::No : BoxAnswer::Ok; }

}  // namespace

BoxAnswer SdlBoxes::show(std::string_view caption, std::string_view text, BoxButtons buttons) {
    std::string c(caption), t(text);
    bool yes_no = buttons == BoxButtons::YesNo;
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    // Only a call on the window's own thread gets a parent window.
    data.window = (owner_ && owner_->on_main_thread()) ? owner_->sdl_window() : nullptr;
    data.title = c.c_str();
    data.message = t.c_str();
    data.numbuttons = yes_no ? 2 : 1;
    data.buttons = yes_no ? kYesNoButtons : kOkButtons;
    // Stays negative when the box ends without a button; that case takes the fallback below, as a
    // failed call does.
    int id = -1;
    if (SDL_ShowMessageBox(&data, &id) == 0 && id >= 0) return answer_of(id);
    log_text(c + ": " + t);
    if (id < 0 && SDL_GetError()[0]) log_text(std::string("(the message box could not be shown: ") + SDL_GetError() + ")");
    return yes_no ? BoxAnswer::No : BoxAnswer::Ok;
}

}  // namespace q
