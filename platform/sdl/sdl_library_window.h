// The game library's window on SDL2 and Dear ImGui: the list of games with their
// thumbnails, the folder and file choosers, the confirmation before removing.
// Keyboard: Up/Down choose a game, Enter plays, Insert or A adds, Delete or R
// removes, U updates, Esc quits. Gamepad: the pad's up and down, A plays, Y adds,
// X updates, Back removes, B quits; in the choosers up and down, A opens or
// chooses, X chooses the open folder, B goes back.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/library_support.h"
#include "platform/library_view.h"
#include "platform/sdl/imgui_setup.h"

namespace q {

class SdlLibraryWindow final : public LibraryView {
public:
    SdlLibraryWindow() = default;
    ~SdlLibraryWindow() override { close(); }

    Status open(const std::string& title) override;
    LibraryAction next_action(const LibraryModel& model) override;
    void set_visible(bool visible) override;
    void close() override;

private:
    enum class Key : uint8_t { None, Up, Down, Left, Right, Enter, Escape, Add, Remove, Update, PadX };
    enum class Screen : uint8_t { List, ChooseFolder, ChooseFile, ConfirmRemove };

    bool pump(uint32_t wait_ms);
    void take_key(const SDL_Event& e);
    void upload_thumbnails(const LibraryModel& model);
    // One frame of the screen in use; true when it produced an action.
    bool draw_frame(const LibraryModel& model, LibraryAction& out);
    bool draw_list(const LibraryModel& model, LibraryAction& out);
    bool draw_chooser(LibraryAction& out);
    bool draw_confirm(const LibraryModel& model, LibraryAction& out);
    void open_chooser(Screen kind, const std::string& start);
    void enter_folder(const std::string& folder);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ImGuiLayer> ui_;
    std::vector<SDL_GameController*> pads_;
    std::vector<SDL_Texture*> thumbs_;
    uint32_t uploaded_revision_ = 0;
    bool video_ready_ = false;
    bool close_requested_ = false;
    std::vector<Key> keys_;   // the keys of this frame, in order
    std::vector<Key> carry_;  // keys after a change of screen, for the next frame
    void carry_after(size_t i);
    Screen screen_ = Screen::List;
    int selected_ = 0;
    bool scroll_to_selected_ = true;
    // The chooser.
    std::string folder_;  // the open folder, ending in '/'
    std::vector<FolderEntry> entries_;
    std::string folder_problem_;
    int highlighted_ = 0;  // 0 is "..", then the entries
    char typed_[1024] = {};
    bool focus_field_ = false;
    bool typed_enter_ = false;  // Enter pressed in the path field this frame
};

}  // namespace q
