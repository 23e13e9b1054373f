/*
 * Shows the game library in one SDL window drawn with Dear ImGui and returns the user's choices as
 * actions. next_action() loops: pump() feeds events to ImGui and queues key presses, then
 * draw_frame() runs the current screen, which is the list, a folder or file chooser, or the
 * removal question. The screens share the selected row and the key queue, and a key that switches
 * screens leaves the keys after it for the next one. open() has to succeed before actions can be
 * had; close() releases everything and may be repeated.
 */
#include "platform/sdl/sdl_library_window.h"

#include <imgui.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace q {
namespace {

constexpr int kWidth = 820, kHeight = 620;
constexpr float kFontPx = 16.0f;
constexpr float kThumbW = 160, kThumbH = 120;
// The thumbnail's 120 plus 8 above and 8 below gives 136; draw_list() insets the picture by the
// same 8.
constexpr float kRowH = kThumbH + 16;

// False also when the path cannot be examined. A symbolic link counts as what it points to.
bool is_folder(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder must end in a slash, since the file names are appended directly; callers pass it
// through as_folder() first.
bool holds_game(const std::string& folder) {
    return is_file(folder + "QUELON34.DAT") || is_file(folder + "0/QUELON34.DAT");
}

std::string as_folder(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// Drops trailing slashes, then the last component, and keeps the slash before it: "/home/games/"
// gives "/home/". A path directly under the root, the root itself, or a name without a slash gives
// "/".
std::string parent_of(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash + 1);
}

void apply_style() {
    ImGuiStyle& style = ImGui::GetStyle();
    style.FrameBorderSize = 1.0f;
    style.FrameRounding = 3.0f;
    style.WindowRounding = 0.0f;
    style.ItemSpacing = ImVec2(8, 6);
    ImVec4* c = style.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.95f, 0.95f, 0.96f, 1);
    c[ImGuiCol_ChildBg] = ImVec4(1, 1, 1, 1);
    c[ImGuiCol_Header] = ImVec4(0.78f, 0.86f, 0.98f, 1);
    c[ImGuiCol_HeaderHovered] = ImVec4(0.86f, 0.91f, 0.99f, 1);
    c[ImGuiCol_HeaderActive] = ImVec4(0.70f, 0.80f, 0.97f, 1);
    c[ImGuiCol_Button] = ImVec4(0.88f, 0.88f, 0.90f, 1);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.80f, 0.88f, 0.98f, 1);
    c[ImGuiCol_ModalWindowDimBg] = ImVec4(0, 0, 0, 0.25f);
}

}  // namespace

// Starts with close(), so opening again replaces the former window. Each later failure also goes
// through close() and leaves nothing half open.
Status SdlLibraryWindow::open(const std::string& title) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
        return Error{std::string("cannot open the display: ") + SDL_GetError()};
    // Set once the subsystems are up, so that close() undoes the start exactly when it happened.
    video_ready_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                               SDL_WINDOW_RESIZABLE);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the window still works with the software one.
    if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!window_ || !renderer_) {
        // The message is taken before close(), whose SDL calls could replace the stored error.
        Error e{std::string("cannot create the window: ") + SDL_GetError()};
        close();
        return e;
    }
    UiFontOptions font;
    font.size_px = kFontPx;
    font.extra_text = "ゲームライブラリ遊ぶ追加外す更新終了セーブなしスロット最後に遊んだ日時まだ遊んでいません"
                      "フォルダを選ぶアップデートパッケージキャンセルはいいえ…・";
    ui_ = std::make_unique<ImGuiLayer>();
    if (Status made = ui_->create(window_, renderer_, font); !made) {
        close();
        return made;
    }
    // Writes to the current ImGui context, so it has to follow the creation of the UI layer.
    apply_style();
    // Controllers already plugged in are opened here, later ones in take_key(). A failed open here
    // leaves a null entry, which close() skips.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) pads_.push_back(SDL_GameControllerOpen(i));
    screen_ = Screen::List;
    close_requested_ = false;
    return {};
}

// Releases in reverse order of dependence: textures and the UI layer before the renderer they use,
// the renderer before its window, and the SDL subsystems last. Clearing the members makes a second
// call do nothing more.
void SdlLibraryWindow::close() {
    for (SDL_Texture* t : thumbs_)
        if (t) SDL_DestroyTexture(t);
    thumbs_.clear();
    // Lets the next window upload its textures again for an unchanged model. Since 0 stands for
    // nothing uploaded, a model needs a nonzero revision to have its pictures loaded.
    uploaded_revision_ = 0;
    ui_.reset();
    // SDL counts repeated opens of one controller, so each entry is closed separately even if two
    // refer to the same device.
    for (SDL_GameController* p : pads_)
        if (p) SDL_GameControllerClose(p);
    pads_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
    if (video_ready_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    video_ready_ = false;
}

void SdlLibraryWindow::set_visible(bool visible) {
    if (!window_) return;
    if (visible) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    } else {
        SDL_HideWindow(window_);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what was pressed for the other program stays there
}

// Translates keyboard and controller presses into one queue, in order of arrival, which the
// current screen works through in its next frame. Controllers plugged in while the window runs are
// opened here too.
void SdlLibraryWindow::take_key(const SDL_Event& e) {
    // Only the choosers have a text field; ImGui may still report the field
    // for a frame after a chooser closed.
    const bool typing = screen_ != Screen::List && screen_ != Screen::ConfirmRemove && ui_ && ui_->wants_text_input();
    if (e.type == SDL_KEYDOWN) {
        switch (e.key.keysym.sym) {
            case SDLK_UP: keys_.push_back(Key::Up); break;
            case SDLK_DOWN: keys_.push_back(Key::Down); break;
            // While a path is being typed, Left, Right, Backspace, Delete and the letters belong
            // to the text field. Up, Down, Insert and Escape still act on the screen.
            case SDLK_LEFT: if (!typing) keys_.push_back(Key::Left); break;
            case SDLK_BACKSPACE: if (!typing) keys_.push_back(Key::Left); break;
            case SDLK_RIGHT: if (!typing) keys_.push_back(Key::Right); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                // Repeats are ignored so that holding Enter on one screen does not also confirm
                // something on the next.
                if (e.key.repeat) break;
                if (typing) typed_enter_ = true;  // the field may not see it when it comes with the typed text
                else keys_.push_back(Key::Enter);
                break;
            case SDLK_ESCAPE: if (!e.key.repeat) keys_.push_back(Key::Escape); break;
            case SDLK_INSERT: keys_.push_back(Key::Add); break;
            case SDLK_DELETE: if (!typing) keys_.push_back(Key::Remove); break;
            case SDLK_a: if (!typing) keys_.push_back(Key::Add); break;
            case SDLK_r: if (!typing) keys_.push_back(Key::Remove); break;
            case SDLK_u: if (!typing) keys_.push_back(Key::Update); break;
            default: break;
        }
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP: keys_.push_back(Key::Up); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: keys_.push_back(Key::Down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: keys_.push_back(Key::Left); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: keys_.push_back(Key::Right); break;
            case SDL_CONTROLLER_BUTTON_A: keys_.push_back(Key::Enter); break;
            case SDL_CONTROLLER_BUTTON_B: keys_.push_back(Key::Escape); break;
            case SDL_CONTROLLER_BUTTON_Y: keys_.push_back(Key::Add); break;
            case SDL_CONTROLLER_BUTTON_BACK: keys_.push_back(Key::Remove); break;
            case SDL_CONTROLLER_BUTTON_X: keys_.push_back(Key::PadX); break;  // its meaning is the screen's
            default: break;
        }
    } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(p);
    }
}

// Waits for the first event, then drains those already queued without waiting, so that a burst of
// input is handled in one frame.
bool SdlLibraryWindow::pump(uint32_t wait_ms) {
    SDL_Event e;
    bool got = SDL_WaitEventTimeout(&e, int(wait_ms)) != 0;
    while (got) {
        if (ui_) ui_->process_event(e);
        // Closing the window can bring both a close event and a quit event; they set the same
        // flag.
        if (e.type == SDL_QUIT) close_requested_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) close_requested_ = true;
        take_key(e);
        got = SDL_PollEvent(&e) != 0;
    }
    return !close_requested_;
}

void SdlLibraryWindow::upload_thumbnails(const LibraryModel& model) {
    // The revision is the sole sign of a change: whoever alters the rows must also change it, or
    // the textures and the selected index stay those of the old rows.
    if (model.revision == uploaded_revision_) return;
    uploaded_revision_ = model.revision;
    for (SDL_Texture* t : thumbs_)
        if (t) SDL_DestroyTexture(t);
    // One slot per row, so a row's index also finds its texture. A slot stays null without a
    // usable picture, and draw_list() then draws a placeholder.
    thumbs_.assign(model.rows.size(), nullptr);
    for (size_t i = 0; i < model.rows.size(); ++i) {
        const LibraryRow& r = model.rows[i];
        if (r.thumbnail.empty() || r.thumb_w <= 0 || r.thumb_h <= 0) continue;
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, r.thumb_w,
                                           r.thumb_h);
        if (!t) continue;
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        // The pitch is in bytes, 4 for each ARGB pixel: a picture 160 wide has rows of 640 bytes.
        SDL_UpdateTexture(t, nullptr, r.thumbnail.data(), r.thumb_w * 4);
        thumbs_[i] = t;
    }
    // Keeps the selection in the new list: index 5 becomes 2 when three rows remain. An empty list
    // gives 0, which names no row, so users of the index check the count first.
    selected_ = std::clamp(selected_, 0, std::max(0, int(model.rows.size()) - 1));
    scroll_to_selected_ = true;
}

// Saves the keys behind the one at index i for the next frame. With Down, Remove, Enter queued and
// i = 1, Enter is left for the question that Remove opened.
void SdlLibraryWindow::carry_after(size_t i) { carry_.assign(keys_.begin() + std::ptrdiff_t(i) + 1, keys_.end()); }

// Changes the chooser's folder only if it can be listed. On failure the current folder and entries
// stay and just the problem text changes, so the user can go on from there.
void SdlLibraryWindow::enter_folder(const std::string& folder) {
    Result<std::vector<FolderEntry>> listed = list_folder(folder, screen_ == Screen::ChooseFile);
    if (!listed) {
        folder_problem_ = listed.message();
        return;
    }
    folder_ = as_folder(folder);
    entries_ = std::move(*listed);
    folder_problem_.clear();
    // Index 0 is the "[..]" row, which exists even in an empty folder.
    highlighted_ = 0;
    std::snprintf(typed_, sizeof typed_, "%s", folder_.c_str());
}

void SdlLibraryWindow::open_chooser(Screen kind, const std::string& start) {
    // Has to come before enter_folder(), which reads the screen to decide whether files are listed
    // too.
    screen_ = kind;
    std::string from = start;
    // An unusable start falls back to the home folder, and to the root when HOME is unset or
    // empty.
    if (from.empty() || !is_folder(from)) {
        const char* home = std::getenv("HOME");
        from = home && *home ? home : "/";
    }
    // If the listing fails, entries from an earlier use of the chooser must not show up here.
    entries_.clear();
    enter_folder(from);
    focus_field_ = true;
}

// Handles the queued keys, then draws the rows, the message or key hints, and the buttons. Returns
// true when `out` holds an action for the caller; opening a chooser or the question only changes
// the screen and returns false.
bool SdlLibraryWindow::draw_list(const LibraryModel& model, LibraryAction& out) {
    const int count = int(model.rows.size());
    bool act = false;
    auto pick = [&](LibraryActionKind kind) {
        // With no rows there is nothing to play, remove or update, so just Add and Quit go
        // through.
        if (kind != LibraryActionKind::Add && kind != LibraryActionKind::Quit && count == 0) return;
        out = LibraryAction{};
        out.kind = kind;
        out.row = selected_;
        act = true;
    };
    const bool keys_are_mine = screen_ == Screen::List;  // under the question they are the question's
    for (size_t i = 0; i < keys_.size() && keys_are_mine; ++i) {
        const Key k = keys_[i];
        if (k == Key::Up && selected_ > 0) --selected_, scroll_to_selected_ = true;
        if (k == Key::Down && selected_ + 1 < count) ++selected_, scroll_to_selected_ = true;
        if (k == Key::Enter && count > 0 && model.rows[size_t(selected_)].playable) pick(LibraryActionKind::Play);
        if (k == Key::Escape) pick(LibraryActionKind::Quit);
        if (k == Key::Add) open_chooser(Screen::ChooseFolder, model.start_folder);
        if (k == Key::Remove && count > 0) screen_ = Screen::ConfirmRemove;
        // The pad's X means update on this screen. The file chooser starts beside the game's
        // folder, not inside it.
        if ((k == Key::Update || k == Key::PadX) && count > 0) open_chooser(Screen::ChooseFile, parent_of(model.rows[size_t(selected_)].folder));
        if (act) break;
        if (screen_ != Screen::List) {
            carry_after(i);  // the keys after it are the new screen's
            break;
        }
    }
    ImGui::TextUnformatted("ゲームライブラリ");
    ImGui::SameLine();
    ImGui::TextDisabled("(%d)", count);
    const float footer = 78;
    // A negative height makes the list fill the window except for the footer, which holds the
    // message and the buttons.
    ImGui::BeginChild("##games", ImVec2(0, -footer), true);
    for (int i = 0; i < count; ++i) {
        const LibraryRow& r = model.rows[size_t(i)];
        // All rows use the label "##row", so the index is needed to give each its own ImGui id.
        ImGui::PushID(i);
        // Taken before the Selectable moves the cursor. The picture and texts are then painted
        // over the row through the draw list, which leaves the layout alone.
        ImVec2 top = ImGui::GetCursorScreenPos();
        if (ImGui::Selectable("##row", i == selected_, ImGuiSelectableFlags_AllowDoubleClick, ImVec2(0, kRowH))) {
            selected_ = i;
            if (ImGui::IsMouseDoubleClicked(0) && r.playable) pick(LibraryActionKind::Play);
        }
        // Scrolls once per request; doing so in each frame would undo the user's own scrolling.
        if (i == selected_ && scroll_to_selected_) {
            ImGui::SetScrollHereY(0.5f);
            scroll_to_selected_ = false;
        }
        ImDrawList* dl = ImGui::GetWindowDrawList();
        ImVec2 t0(top.x + 8, top.y + 8), t1(t0.x + kThumbW, t0.y + kThumbH);
        if (size_t(i) < thumbs_.size() && thumbs_[size_t(i)]) {
            dl->AddImage(reinterpret_cast<ImTextureID>(thumbs_[size_t(i)]), t0, t1);
        } else {
            dl->AddRectFilled(t0, t1, IM_COL32(70, 78, 96, 255));
            ImVec2 ts = ImGui::CalcTextSize("セーブなし");
            dl->AddText(ImVec2(t0.x + (kThumbW - ts.x) / 2, t0.y + (kThumbH - ts.y) / 2), IM_COL32(220, 224, 235, 255),
                        "セーブなし");
        }
        dl->AddRect(t0, t1, IM_COL32(40, 40, 40, 255));
        const float x = t1.x + 14;
        float y = top.y + 10;
        const float line = ImGui::GetTextLineHeightWithSpacing();
        dl->AddText(ImGui::GetFont(), kFontPx * 1.35f, ImVec2(x, y),
                    r.playable ? IM_COL32(10, 10, 20, 255) : IM_COL32(170, 40, 30, 255), r.title.c_str());
        y += kFontPx * 1.35f + 8;
        dl->AddText(ImVec2(x, y), IM_COL32(90, 90, 100, 255), (r.name + "  ·  " + r.folder).c_str());
        y += line;
        dl->AddText(ImVec2(x, y), IM_COL32(30, 30, 40, 255), r.last_played.c_str());
        y += line;
        dl->AddText(ImVec2(x, y), IM_COL32(30, 30, 40, 255), r.save.c_str());
        ImGui::PopID();
    }
    if (count == 0) ImGui::TextDisabled("ゲームがありません。「追加」でゲームのフォルダを選んでください。");
    ImGui::EndChild();

    if (!model.message.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, model.message_is_error ? ImVec4(0.75f, 0.1f, 0.05f, 1) : ImVec4(0.1f, 0.35f, 0.1f, 1));
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(model.message.c_str());
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    } else {
        ImGui::TextDisabled("Enter 遊ぶ · A 追加 · R 外す · U 更新 · Esc 終了");
    }
    const ImVec2 b(120, 30);
    const bool none = count == 0;
    // The empty case is tested first, so no row is looked up in an empty list.
    ImGui::BeginDisabled(none || !model.rows[size_t(std::min(selected_, std::max(0, count - 1)))].playable);
    if (ImGui::Button("遊ぶ", b)) pick(LibraryActionKind::Play);
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("追加…", b)) open_chooser(Screen::ChooseFolder, model.start_folder);
    ImGui::SameLine();
    ImGui::BeginDisabled(none);
    if (ImGui::Button("外す", b)) screen_ = Screen::ConfirmRemove;
    ImGui::SameLine();
    if (ImGui::Button("更新…", b)) open_chooser(Screen::ChooseFile, parent_of(model.rows[size_t(selected_)].folder));
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("終了", b)) pick(LibraryActionKind::Quit);
    return act;
}

// Serves both choosers: one picks a game folder to add, the other an update file for the selected
// row. Returns true once a path was chosen; cancelling goes back to the list and returns false.
bool SdlLibraryWindow::draw_chooser(LibraryAction& out) {
    const bool files = screen_ == Screen::ChooseFile;
    bool act = false;
    auto choose = [&](const std::string& path) {
        out = LibraryAction{};
        out.kind = files ? LibraryActionKind::Update : LibraryActionKind::Add;
        out.row = selected_;
        out.path = path;
        act = true;
        screen_ = Screen::List;
    };
    auto activate = [&](int index) {
        // Shown rows are one ahead of the entries because of "[..]": row 3 is entries_[2].
        if (index == 0) return enter_folder(parent_of(folder_));
        const FolderEntry& e = entries_[size_t(index - 1)];
        std::string path = folder_ + e.name;
        if (!e.folder) return choose(path);
        // When adding, a folder that holds a game is chosen at once instead of entered. The Right
        // key still enters it.
        if (!files && holds_game(as_folder(path))) return choose(path);
        enter_folder(path);
    };
    const int count = int(entries_.size()) + 1;
    for (size_t i = 0; i < keys_.size(); ++i) {
        const Key k = keys_[i];
        if (k == Key::Up && highlighted_ > 0) --highlighted_;
        if (k == Key::Down && highlighted_ + 1 < count) ++highlighted_;
        if (k == Key::Left) enter_folder(parent_of(folder_));
        if (k == Key::Right && highlighted_ > 0 && entries_[size_t(highlighted_ - 1)].folder)
            enter_folder(folder_ + entries_[size_t(highlighted_ - 1)].name);
        if (k == Key::Enter) activate(highlighted_);
        // The pad's X adds the folder being shown; when choosing a file it does nothing.
        if (k == Key::PadX && !files) choose(folder_);
        if (k == Key::Escape) screen_ = Screen::List;
        if (act) return act;
        // Reached without an action after Escape; the keys behind it are meant for the list.
        if (screen_ == Screen::List) {
            carry_after(i);
            return act;
        }
    }
    ImGui::TextUnformatted(files ? "アップデートパッケージを選ぶ (update.exe)" : "ゲームのフォルダを選ぶ");
    ImGui::SetNextItemWidth(-1);
    if (focus_field_) {
        // Applies to the next widget, so it must stand directly before the text field.
        ImGui::SetKeyboardFocusHere();
        focus_field_ = false;
    }
    const bool entered = ImGui::InputText("##path", typed_, sizeof typed_,
                                          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
    // IsItemActive() asks about the widget just submitted, so nothing may come between it and the
    // text field.
    if (entered || (typed_enter_ && ImGui::IsItemActive())) {
        std::string typed = typed_;
        // When a file is wanted, a typed folder is opened for browsing. Other text is passed on as
        // the chosen path without being checked here.
        if (files && is_folder(typed)) enter_folder(typed);
        else choose(typed);
        if (act) return act;
    }
    if (!folder_problem_.empty()) ImGui::TextColored(ImVec4(0.75f, 0.1f, 0.05f, 1), "%s", folder_problem_.c_str());
    ImGui::BeginChild("##entries", ImVec2(0, -44), true);
    for (int i = 0; i < count; ++i) {
        std::string label = i == 0 ? std::string("[..]") : (entries_[size_t(i - 1)].folder ? "[" + entries_[size_t(i - 1)].name + "]" : entries_[size_t(i - 1)].name);
        // The mark uses the same test as activate(), so it shows which folders a double click adds
        // rather than enters.
        if (i > 0 && !files && entries_[size_t(i - 1)].folder && holds_game(as_folder(folder_ + entries_[size_t(i - 1)].name)))
            label += "  ← ゲーム";
        ImGui::PushID(i);
        if (ImGui::Selectable(label.c_str(), i == highlighted_, ImGuiSelectableFlags_AllowDoubleClick)) {
            highlighted_ = i;
            if (ImGui::IsMouseDoubleClicked(0)) activate(i);
        }
        if (i == highlighted_ && ImGui::IsItemVisible() == false) ImGui::SetScrollHereY(0.5f);
        ImGui::PopID();
        if (act) break;
    }
    ImGui::EndChild();
    if (act) return act;
    const ImVec2 b(200, 30);
    if (!files) {
        if (ImGui::Button("このフォルダを追加", b)) choose(folder_);
        ImGui::SameLine();
    } else {
        // The button is for files alone. Testing for "[..]" first also keeps the index from going
        // below zero.
        ImGui::BeginDisabled(highlighted_ == 0 || entries_[size_t(highlighted_ - 1)].folder);
        if (ImGui::Button("このファイルで更新", b)) activate(highlighted_);
        ImGui::EndDisabled();
        ImGui::SameLine();
    }
    if (ImGui::Button("キャンセル", ImVec2(120, 30))) screen_ = Screen::List;
    return act;
}

// Asks before removing the selected row. Keys are read first, and the first Enter or Escape is the
// answer; keys behind it go to the list. Returns true only for yes.
bool SdlLibraryWindow::draw_confirm(const LibraryModel& model, LibraryAction& out) {
    if (model.rows.empty()) {
        screen_ = Screen::List;
        return false;
    }
    bool act = false;
    bool answer_yes = false, answer_no = false;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == Key::Enter) answer_yes = true;
        if (keys_[i] == Key::Escape) answer_no = true;
        if (answer_yes || answer_no) {
            carry_after(i);
            break;
        }
    }
    const LibraryRow& r = model.rows[size_t(selected_)];
    // Requested in each frame while the question is the current screen, which keeps it open. The
    // text must match the one given to BeginPopupModal(), as it forms the popup's id.
    ImGui::OpenPopup("外す##confirm");
    ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(vp->Size.x / 2, vp->Size.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (ImGui::BeginPopupModal("外す##confirm", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) {
        ImGui::Text("「%s」をライブラリから外しますか？", r.title.c_str());
        ImGui::TextDisabled("ゲームのファイルとセーブは消しません。");
        if (ImGui::Button("はい", ImVec2(100, 28))) answer_yes = true;
        ImGui::SameLine();
        if (ImGui::Button("いいえ", ImVec2(100, 28))) answer_no = true;
        // An answer by key has to close the popup as well, and this call works only between its
        // begin and end.
        if (answer_yes || answer_no) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (answer_yes) {
        out = LibraryAction{};
        out.kind = LibraryActionKind::Remove;
        out.row = selected_;
        act = true;
    }
    if (answer_yes || answer_no) screen_ = Screen::List;
    return act;
}

bool SdlLibraryWindow::draw_frame(const LibraryModel& model, LibraryAction& out) {
    // Comes before any screen is drawn, since it also brings the selected index into the range of
    // the current rows.
    upload_thumbnails(model);
    SDL_SetRenderDrawColor(renderer_, 242, 242, 245, 255);
    SDL_RenderClear(renderer_);
    int w = kWidth, h = kHeight;
    SDL_GetWindowSize(window_, &w, &h);
    ui_->begin_frame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(float(w), float(h)));
    ImGui::Begin("##library", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    bool act = false;
    switch (screen_) {
        case Screen::List: act = draw_list(model, out); break;
        case Screen::ChooseFolder:
        case Screen::ChooseFile: act = draw_chooser(out); break;
        case Screen::ConfirmRemove:
            draw_list(model, out);  // under the question; its keys were for the question
            act = draw_confirm(model, out);
            break;
    }
    ImGui::End();
    ui_->end_frame();
    SDL_RenderPresent(renderer_);
    // The keys handled in this frame are dropped and the carried ones take their place. After an
    // action even those are cleared, so keys pressed ahead do not act on whatever the caller shows
    // next.
    keys_.swap(carry_);
    carry_.clear();
    if (act) keys_.clear();
    // An Enter in the text field counts for this frame only; kept longer, it could confirm a path
    // typed later.
    typed_enter_ = false;
    return act;
}

// Blocks until the user has chosen something. Without a window, or when the window is closed, it
// returns a default action.
LibraryAction SdlLibraryWindow::next_action(const LibraryModel& model) {
    LibraryAction out;
    if (!window_) return out;
    for (;;) {
        // Carried keys are handled at once. Otherwise the wait ends after 50 ms even without
        // events, so the window is still redrawn regularly.
        if (!pump(keys_.empty() ? 50 : 0)) {
            // Cleared so that a later call can wait again instead of returning immediately.
            close_requested_ = false;
            return LibraryAction{};
        }
        if (draw_frame(model, out)) return out;
    }
}

}  // namespace q
