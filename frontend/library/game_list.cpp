/*
 * Turns the game list into TOML text and back, and looks up, names and removes its entries.
 * parse_game_list checks the text, parses it and passes each [[game]] table to read_game, which
 * appends an entry only when all its checks pass; the first failure returns an error in place of
 * the list. A game is identified by its name: read_game refuses duplicates and new_game_name
 * avoids them, so find_game and remove_game can stop at the first match. Keys written by
 * game_list_text must be among those read_game accepts, or the saved list will not load again.
 */
#include "frontend/library/game_list.h"

#undef TOML_SHARED_LIB
#undef TOML_HEADER_ONLY
// These macros have to be set before toml.h is included, since the header reads them to decide how
// the library is built into this file.
#define TOML_HEADER_ONLY 1
// With exceptions off, toml::parse returns a result that tests false on failure, which
// parse_game_list relies on.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "common/toml_text.h"

#include <cstdio>

namespace q {
namespace {

// An empty path stays empty instead of turning into "/", so a missing folder cannot become the
// root folder.
std::string with_slash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A TOML basic string: quotes, backslashes and control characters escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Made unsigned before the range test: where char is signed, the bytes of UTF-8 text are
        // negative and would count as control characters. As it is, they pass through unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Gives TOML's local date-time form, as in 2027-01-04T21:05:00. It is written without quotes so
// that it reads back as a date, not as a string.
std::string date_text(const LibraryDate& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return text;
}

Status fail_at(const std::string& file, const toml::node& at, const std::string& problem) {
    return Error{file + ":" + std::to_string(at.source().begin.line) + ": " + problem};
}

Status read_game(const toml::table& t, const std::string& file, GameList& list) {
    // Unknown keys are refused before anything is read, so a misspelled optional key is reported
    // with its line instead of being ignored.
    for (const auto& [key, value] : t) {
        std::string_view k = key.str();
        if (k != "name" && k != "bundled" && k != "folder" && k != "registry" && k != "last_played")
            return fail_at(file, value, "unknown key \"" + std::string(k) + "\" (name, bundled, folder, registry, last_played)");
    }
    LibraryGame g;
    const toml::value<std::string>* name = t["name"].as_string();
    if (!name || name->get().empty()) return fail_at(file, t, "a game without a name");
    g.name = name->get();
    // Only the games read so far are in the list, so the error points at the second of two equal
    // names.
    if (find_game(list, g.name)) return fail_at(file, t, "the name \"" + g.name + "\" is listed twice");
    if (const toml::node* b = t.get("bundled")) {
        if (!b->as_boolean()) return fail_at(file, *b, "bundled must be true or false");
        g.bundled = b->as_boolean()->get();
    }
    if (const toml::node* f = t.get("folder")) {
        if (!f->as_string() || f->as_string()->get().empty()) return fail_at(file, *f, "folder must be a path");
        g.folder = with_slash(f->as_string()->get());
    }
    if (!g.bundled && g.folder.empty()) return fail_at(file, t, "the game \"" + g.name + "\" has no folder");
    // A bundled game may carry a folder key, which is still checked above but then dropped.
    // game_list_text writes none for it either.
    if (g.bundled) g.folder.clear();
    if (const toml::node* r = t.get("registry")) {
        if (!r->as_string()) return fail_at(file, *r, "registry must be a path");
        g.registry = r->as_string()->get();
    }
    if (const toml::node* p = t.get("last_played")) {
        const toml::value<toml::date_time>* d = p->as_date_time();
        if (!d) return fail_at(file, *p, "last_played must be a date and time (2027-01-04T21:05:00)");
        const toml::date_time& dt = d->get();
        // Just these six fields are kept: a time zone offset or fraction of a second in the file
        // is lost when the list is written again.
        g.last_played = {int(dt.date.year), int(dt.date.month), int(dt.date.day),
                         int(dt.time.hour), int(dt.time.minute), int(dt.time.second)};
    }
    list.games.push_back(std::move(g));
    return {};
}

}  // namespace

GameList starting_game_list() {
    GameList list;
    LibraryGame demo;
    demo.name = "demo";
    demo.bundled = true;
    list.games.push_back(demo);
    return list;
}

Result<GameList> parse_game_list(std::string_view text, const std::string& file) {
    if (Status checked = check_toml_text(text, file); !checked) return checked.error();
    toml::parse_result parsed = toml::parse(text, file);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        return Error{file + ":" + std::to_string(e.source().begin.line) + ": " + std::string(e.description())};
    }
    const toml::table& root = parsed.table();
    GameList list;
    for (const auto& [key, value] : root) {
        if (key.str() != "game") return Error{fail_at(file, value, "unknown key \"" + std::string(key.str()) + "\" (game)").message()};
        const toml::array* games = value.as_array();
        if (!games) return Error{fail_at(file, value, "game must be a list of [[game]] tables").message()};
        for (const toml::node& n : *games) {
            const toml::table* t = n.as_table();
            if (!t) return Error{fail_at(file, n, "each game must be a [[game]] table").message()};
            if (Status read = read_game(*t, file, list); !read) return Error{read.message()};
        }
    }
    return list;
}

std::string game_list_text(const GameList& list) {
    std::string out = "# The games of quelon34's game library: quelon34 --list shows them,\n"
                      "# --add DIR adds one, the library window adds, removes and plays them.\n";
    for (const LibraryGame& g : list.games) {
        out += "\n[[game]]\nname = " + quoted(g.name) + "\n";
        if (g.bundled) out += "bundled = true\n";
        else out += "folder = " + quoted(g.folder) + "\n";
        if (!g.registry.empty()) out += "registry = " + quoted(g.registry) + "\n";
        // The key is written only for a known date, and read_game leaves the default when it is
        // missing.
        if (g.last_played.known()) out += "last_played = " + date_text(g.last_played) + "\n";
    }
    return out;
}

// The pointer leads into list.games, so adding or removing a game can invalidate it.
const LibraryGame* find_game(const GameList& list, std::string_view name) {
    for (const LibraryGame& g : list.games)
        if (g.name == name) return &g;
    return nullptr;
}

LibraryGame* find_game(GameList& list, std::string_view name) {
    for (LibraryGame& g : list.games)
        if (g.name == name) return &g;
    return nullptr;
}

// Lower-cases ASCII letters, keeps digits and turns each run of other characters into one '-',
// with none at either end: "My Game (2)" gives "my-game-2". A name with nothing to keep, such as
// one wholly in Japanese, becomes "game".
std::string new_game_name(const GameList& list, std::string_view folder_name) {
    std::string base;
    for (char c : folder_name) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (keep) base += c;
        else if (!base.empty() && base.back() != '-') base += '-';
    }
    while (!base.empty() && base.back() == '-') base.pop_back();
    if (base.empty()) base = "game";
    if (!find_game(list, base)) return base;
    // Numbering starts at 2 because the plain name counts as the first: with "demo" taken, the
    // next is "demo-2", then "demo-3".
    for (int n = 2;; ++n) {
        std::string candidate = base + "-" + std::to_string(n);
        if (!find_game(list, candidate)) return candidate;
    }
}

bool remove_game(GameList& list, std::string_view name) {
    for (auto it = list.games.begin(); it != list.games.end(); ++it)
        if (it->name == name) {
            // erase invalidates the iterator, so the function returns at once instead of going on
            // with the loop.
            list.games.erase(it);
            return true;
        }
    return false;
}

}  // namespace q
