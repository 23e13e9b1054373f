/*
 * Serves the game library to the terminal commands and to the window, both working on a GameList
 * kept in ctx.list_file. They read the list afresh with load_library and write it back whole with
 * save_library after a change. A game's title and newest save are not in the list: view_of reads
 * them from the game's disc-0 folder each time a list is printed or the window's model is rebuilt.
 * The window starts no game itself; it hands back a name, which prepare_play turns into engine
 * options.
 */
#include "frontend/library/library.h"

#include <cstdint>
#include <vector>

#include "common/game_path.h"
#include "common/folders.h"
#include "common/native_paths.h"
#include "engine/engine_options.h"
#include "frontend/library/game_folder.h"
#include "platform/library_support.h"
#include "platform/library_view.h"

namespace q {
namespace {

std::string folder_of_file(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Leaves out the seconds: 2027-01-04T21:05:00 gives "2027-01-04 21:05". An unset date would print
// as zeros, so callers test known() or found first.
std::string date_text(const LibraryDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", d.year, d.month, d.day, d.hour, d.minute);
    return text;
}

// The disc-0 save folder of a save root, made beforehand: the engine makes it
// only when it first writes the system save.
std::string made_save_root(const std::string& root) {
    // The "0" is appended without a separator, so a root has to end in '/': "/saves/" makes
    // "/saves/0". A failure is only reported; the root is returned all the same.
    if (!root.empty())
        if (Status made = create_folders(root + "0"); !made) std::fprintf(stderr, "%s\n", made.message().c_str());
    return root;
}

std::string disc0_of(const LibraryContext& ctx, const LibraryGame& g) { return g.bundled ? ctx.demo_dir : g.folder; }

// What the list and the window show of one game.
struct GameView {
    bool readable = false;
    std::string title;  // or the reason it cannot be read
    GameFacts facts;
    NewestSave save;
};

// An unreadable game still gives a view, with the reason as its title. The save is looked for last
// because its root depends on the facts.
GameView view_of(const LibraryContext& ctx, const LibraryGame& g) {
    GameView v;
    std::string disc0 = disc0_of(ctx, g);
    Result<GameFacts> facts = read_game_facts(disc0);
    if (!facts) {
        v.title = facts.message();
        return v;
    }
    v.readable = true;
    v.facts = *facts;
    v.title = facts->title;
    v.save = newest_save(disc0, save_root_for(disc0, *facts, ctx.data_folder, g.bundled), *facts);
    return v;
}

std::string save_text(const NewestSave& s) {
    if (!s.found) return "セーブなし";
    return "スロット " + std::to_string(s.slot) + " · " + date_text(s.date);
}

// Makes one row for each game in the list's order, unreadable ones included. run_library_window
// uses a row number as an index into list.games, so skipping or sorting rows here would make it
// act on the wrong game.
LibraryModel model_of(const LibraryContext& ctx, const GameList& list) {
    LibraryModel m;
    for (const LibraryGame& g : list.games) {
        GameView v = view_of(ctx, g);
        LibraryRow row;
        row.name = g.name;
        row.title = v.title;
        row.folder = disc0_of(ctx, g);
        row.playable = v.readable;
        row.last_played = g.last_played.known() ? "最後に遊んだ日時: " + date_text(g.last_played) : "まだ遊んでいません";
        row.save = save_text(v.save);
        if (v.save.found) {
            row.thumb_w = v.save.width;
            row.thumb_h = v.save.height;
            row.thumbnail = std::move(v.save.pixels);
        }
        m.rows.push_back(std::move(row));
    }
    return m;
}

}  // namespace

// A missing file means a new library, but one that exists and cannot be read or parsed is an
// error. Callers do not save after that error, so a damaged file is not replaced by the demo-only
// list.
Result<GameList> load_library(const LibraryContext& ctx) {
    if (ctx.list_file.empty()) return starting_game_list();
    if (resolve_existing(ctx.list_file).empty()) return starting_game_list();
    std::vector<uint8_t> bytes;
    Q_TRY(read_game_file(ctx.list_file, bytes));
    return parse_game_list(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ctx.list_file);
}

// An empty path fails here although load_library accepts it, so that a change that cannot be kept
// is reported.
Status save_library(const LibraryContext& ctx, const GameList& list) {
    if (ctx.list_file.empty()) return Error{"no place for the game list: neither XDG_CONFIG_HOME nor HOME is set"};
    if (Status made = create_folders(folder_of_file(ctx.list_file)); !made) return made;
    std::string text = game_list_text(list);
    return write_file_atomic(ctx.list_file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Only a list that fails to load gives status 1. A game whose folder cannot be read is still
// printed, with the reason in parentheses in place of its title.
int list_games(const LibraryContext& ctx, std::FILE* out) {
    Result<GameList> list = load_library(ctx);
    if (!list) {
        std::fprintf(stderr, "%s\n", list.message().c_str());
        return 1;
    }
    if (list->games.empty()) std::fprintf(out, "no games in the library (%s); add one with quelon34 --add DIR\n",
                                          ctx.list_file.c_str());
    for (const LibraryGame& g : list->games) {
        GameView v = view_of(ctx, g);
        std::fprintf(out, "%s\t%s\n", g.name.c_str(), v.readable ? v.title.c_str() : ("(" + v.title + ")").c_str());
        std::fprintf(out, "\tfolder: %s%s\n", disc0_of(ctx, g).c_str(), g.bundled ? " (the bundled demo)" : "");
        std::fprintf(out, "\tlast played: %s\n", g.last_played.known() ? date_text(g.last_played).c_str() : "never");
        if (v.save.found)
            std::fprintf(out, "\tnewest save: slot %d, %s\n", v.save.slot, date_text(v.save.date).c_str());
        else
            std::fprintf(out, "\tnewest save: none\n");
    }
    return 0;
}

int add_game_command(const LibraryContext& ctx, const std::string& folder, std::FILE* out) {
    Result<GameList> list = load_library(ctx);
    if (!list) {
        std::fprintf(stderr, "%s\n", list.message().c_str());
        return 1;
    }
    // This changes the list in memory; the file changes only at save_library below, so a refused
    // folder leaves it untouched.
    Result<std::string> added = add_game(*list, folder);
    if (!added) {
        std::fprintf(stderr, "%s; the library is unchanged\n", added.message().c_str());
        return 1;
    }
    if (Status saved = save_library(ctx, *list); !saved) {
        std::fprintf(stderr, "%s: %s\n", ctx.list_file.c_str(), saved.message().c_str());
        return 1;
    }
    const LibraryGame* g = find_game(*list, *added);
    // Read for the message alone: the game is saved by now, and without facts the title prints
    // empty.
    Result<GameFacts> facts = read_game_facts(g->folder);
    std::fprintf(out, "added \"%s\" as %s (%s)\n", facts ? facts->title.c_str() : "", added->c_str(),
                 g->folder.c_str());
    return 0;
}

std::string save_root_for_folder(const LibraryContext& ctx, const std::string& disc0) {
    Result<GameFacts> facts = read_game_facts(disc0);
    if (!facts) return {};
    // Both paths are normalised, so that another spelling of the demo's folder still counts as the
    // demo. An unset demo_dir matches nothing.
    const bool bundled = !ctx.demo_dir.empty() && absolute_normal_path(disc0) == absolute_normal_path(ctx.demo_dir);
    return made_save_root(save_root_for(disc0, *facts, ctx.data_folder, bundled));
}

// The options are written only after the name was found and the game's facts were read, so a
// failure leaves them as they were.
Status prepare_play(const LibraryContext& ctx, const std::string& name, const LibraryDate& now, EngineOptions& options) {
    Result<GameList> list = load_library(ctx);
    if (!list) return Error{list.message()};
    LibraryGame* g = find_game(*list, name);
    LibraryGame demo;
    if (!g && name == "demo") {  // the desktop entry's action plays the demo even when it was removed
        demo = starting_game_list().games.front();
        g = &demo;
    }
    if (!g) return Error{"no game named \"" + name + "\" in the library (quelon34 --list shows them)"};
    std::string disc0 = disc0_of(ctx, *g);
    Result<GameFacts> facts = read_game_facts(disc0);
    if (!facts) return Error{facts.message()};
    options.game_dir = disc0;
    options.registry_file = g->registry;
    options.save_root = made_save_root(save_root_for(disc0, *facts, ctx.data_folder, g->bundled));
    // The demo made above is not in the list, so it has no date to keep. A failed save only warns,
    // and the game is played anyway.
    if (g != &demo) {
        g->last_played = now;
        if (Status saved = save_library(ctx, *list); !saved)
            std::fprintf(stderr, "%s: %s (the last-played date is not kept)\n", ctx.list_file.c_str(),
                         saved.message().c_str());
    }
    return {};
}

// The name in play is cleared first and set only by the Play action, so an empty one tells the
// caller that the player quit or that the window did not open (status 4).
int run_library_window(const LibraryContext& ctx, LibraryView& view, std::string& play) {
    play.clear();
    Result<GameList> loaded = load_library(ctx);
    GameList list;
    LibraryModel model;
    if (loaded) {
        list = std::move(*loaded);
    } else {  // a damaged list is shown, not overwritten
        model.message = loaded.message() + " (the file is left as it is; the window lists nothing)";
        model.message_is_error = true;
    }
    // When false, Add is refused and the damaged file stays. Remove needs no such test: the list
    // is then empty, so no row passes has_row.
    const bool writable = loaded.ok();
    if (Status opened = view.open("quelon34 - ゲームライブラリ"); !opened) {
        std::fprintf(stderr, "cannot open the game library's window: %s\n", opened.message().c_str());
        return 4;
    }
    uint32_t revision = 1;
    // Rebuilds the whole model from the list, so call it after the list has changed. The revision
    // rises with each rebuild (the first model shown has 2), and start_folder is carried over
    // because model_of does not fill it.
    auto refresh = [&](std::string message, bool error) {
        LibraryModel next = model_of(ctx, list);
        next.message = std::move(message);
        next.message_is_error = error;
        next.revision = ++revision;
        next.start_folder = model.start_folder;
        model = std::move(next);
    };
    std::string first_message = model.message;
    refresh(first_message, !first_message.empty());
    for (;;) {
        LibraryAction a = view.next_action(model);
        const bool has_row = a.row >= 0 && size_t(a.row) < list.games.size();
        switch (a.kind) {
            case LibraryActionKind::Quit: view.close(); return 0;
            case LibraryActionKind::Add: {
                if (!writable) {
                    refresh(loaded.message() + ": mend or remove the file to change the list", true);
                    break;
                }
                Result<std::string> added = add_game(list, a.path);
                if (!added) {
                    refresh(added.message(), true);
                    break;
                }
                Status saved = save_library(ctx, list);
                refresh(saved ? "追加しました: " + *added : ctx.list_file + ": " + saved.message(), !saved);
                break;
            }
            case LibraryActionKind::Remove: {
                if (!has_row) break;
                // Copied, because remove_game takes the entry out of the list while the message
                // below still needs its name.
                std::string name = list.games[size_t(a.row)].name;
                remove_game(list, name);
                Status saved = save_library(ctx, list);
                refresh(saved ? "ライブラリから外しました: " + name + "（ゲームのファイルはそのままです）"
                              : ctx.list_file + ": " + saved.message(),
                        !saved);
                break;
            }
            case LibraryActionKind::Play: {
                if (!has_row) break;
                play = list.games[size_t(a.row)].name;
                view.close();
                return 0;
            }
            case LibraryActionKind::Update: {
                if (!has_row) break;
                const LibraryGame& g = list.games[size_t(a.row)];
                if (ctx.updater.empty()) {
                    refresh("更新プログラム quelon34-update が見つかりません", true);
                    break;
                }
                std::vector<std::string> args;
                // The registry named in the list wins, then the one found in the game's folder;
                // with neither, the updater runs without --registry. For "/g/registry.reg" and the
                // path "/u" the arguments are --registry /g/registry.reg /u.
                std::string registry = g.registry;
                if (registry.empty())
                    if (Result<GameFolder> where = locate_game(disc0_of(ctx, g)); where) registry = where->registry;
                if (!registry.empty()) args = {"--registry", registry};
                args.push_back(a.path);
                view.set_visible(false);
                Result<int> ran = run_program(ctx.updater, args);
                view.set_visible(true);
                // No value means that the program could not be run. Status 3 is shown as no update
                // made rather than as an error; a status such as 5 is shown as a failure with its
                // number.
                if (!ran) refresh(ran.message(), true);
                else if (*ran == 0) refresh(g.name + ": 更新しました (" + a.path + ")", false);
                else if (*ran == 3) refresh(g.name + ": 更新は行われませんでした", false);
                else refresh(g.name + ": 更新に失敗しました (終了コード " + std::to_string(*ran) + ")", true);
                break;
            }
        }
    }
}

}  // namespace q
