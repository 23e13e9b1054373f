/*
 * Checks a game's source folder without building it and returns a sorted list of errors and
 * warnings. Each scenario is first cut into statements with its labels gathered, and each resource
 * folder becomes a set of file names. The Linter then goes through game.toml and after it the
 * scenarios, comparing the names, labels and scenario numbers they use with what was gathered.
 * That order matters: the game data pass counts the BGM entries which the scenario pass tests
 * against, and it needs the scenarios already read to know whether saving is forbidden. Findings
 * from both passes go into one shared vector.
 */
#include "tools/lint_checks.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

// The parser reports errors as values here: built inline in this file without
// exceptions (the shared library is built with them).
#undef TOML_SHARED_LIB
#undef TOML_HEADER_ONLY
// These have to stand before the include. With exceptions off, toml::parse returns a result that
// can be tested, which game_data relies on; with them on, it would throw.
#define TOML_SHARED_LIB 0
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "common/sjis.h"
#include "common/toml_text.h"
#include "tools/build_sources.h"
#include "tools/scenario_lexer.h"

namespace q::tool {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string s) {
    // The unsigned char parameter is needed because std::toupper is undefined for negative values,
    // which bytes above 7F can be. It works byte by byte, so it is a key for comparing names, not
    // a conversion of Japanese text.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// One statement of a scenario: its tokens (a list may go on over lines) and
// the line it starts on.
struct Statement {
    int line = 0;
    std::vector<SourceToken> tokens;
};

struct Scenario {
    std::string file;
    std::vector<Statement> statements;
    // Gathered over the whole file before any check runs, so a jump to a label further down is
    // found.
    std::set<std::string> labels;
};

// The statements of a source file with .define names replaced by what they
// stand for. A line the lexer refuses is left to the assembler (qtool build).
Scenario read_scenario(const fs::path& path) {
    Scenario s;
    s.file = path.string();
    std::ifstream in(path, std::ios::binary);
    std::map<std::string, std::vector<SourceToken>> defines;
    Statement open;
    int depth = 0, line_no = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before any line is skipped, so the reported numbers match the file.
        ++line_no;
        std::vector<SourceToken> tokens;
        // A skipped line leaves depth and the open statement as they are, so blank lines inside a
        // list do not end it.
        if (!lex_line(line, line_no, tokens) || tokens.empty()) continue;
        // A directive counts only outside a list. For `.define NAME 5`, tokens[2] is the name and
        // everything from tokens[3] on is its value; a later definition of the same name replaces
        // it for the lines that follow. Other directives yield no statement.
        if (tokens[0].kind == TokenKind::Punct && tokens[0].text == "." && tokens.size() >= 3 && depth == 0) {
            if (tokens[1].text == "define") defines[tokens[2].text] = std::vector<SourceToken>(tokens.begin() + 3, tokens.end());
            continue;
        }
        if (depth == 0) open = Statement{line_no, {}};
        for (const SourceToken& t : tokens) {
            auto d = t.kind == TokenKind::Ident ? defines.find(t.text) : defines.end();
            // The stored tokens are put in as they are and not looked up again.
            if (d != defines.end()) open.tokens.insert(open.tokens.end(), d->second.begin(), d->second.end());
            else open.tokens.push_back(t);
            if (t.kind == TokenKind::Punct && (t.text == "[" || t.text == "(")) ++depth;
            // Held at 0 or above. At -1, the tests for depth 0 would fail and the next line would
            // be added to the old statement.
            if (t.kind == TokenKind::Punct && (t.text == "]" || t.text == ")")) depth = std::max(0, depth - 1);
        }
        // The brackets are still open, so the next line goes on with this statement.
        if (depth > 0) continue;
        // A label is a name and a colon with nothing after them. It also stays in the statement
        // list, where it tells Linter::scenario that the code after it can be reached.
        if (open.tokens.size() >= 2 && open.tokens[0].kind == TokenKind::Ident && open.tokens[1].text == ":" &&
            open.tokens.size() == 2)
            s.labels.insert(open.tokens[0].text);
        // Leaves open moved from. That is fine because depth is 0 here, so the next line to add
        // tokens assigns a fresh statement first.
        s.statements.push_back(std::move(open));
    }
    return s;
}

bool is_label(const Statement& st) {
    return st.tokens.size() == 2 && st.tokens[0].kind == TokenKind::Ident && st.tokens[1].text == ":";
}

const std::string& command_of(const Statement& st) {
    // Static so that a reference can be returned when there is no command. The empty name equals
    // no command the checks look for. Otherwise the reference points into the statement and is
    // valid only as long as that is.
    static const std::string none;
    return st.tokens.empty() || st.tokens[0].kind != TokenKind::Ident ? none : st.tokens[0].text;
}

// The operands of a statement, split at the commas outside brackets.
std::vector<std::vector<SourceToken>> operands_of(const Statement& st) {
    std::vector<std::vector<SourceToken>> out;
    if (st.tokens.size() < 2) return out;
    // Token 0 is the command, so the first operand starts at token 1. A comma at the end leaves an
    // empty last operand, which is why callers test the size before they index.
    out.emplace_back();
    int depth = 0;
    for (size_t i = 1; i < st.tokens.size(); ++i) {
        const SourceToken& t = st.tokens[i];
        if (t.kind == TokenKind::Punct && (t.text == "[" || t.text == "(")) ++depth;
        if (t.kind == TokenKind::Punct && (t.text == "]" || t.text == ")")) --depth;
        // Commas inside brackets stay in their operand, and so do the brackets. `load_frames 1, 2,
        // 3, ["a", "b"]` gives four operands, the last with five tokens.
        if (depth == 0 && t.kind == TokenKind::Punct && t.text == ",") out.emplace_back();
        else out.back().push_back(t);
    }
    return out;
}

// The names a folder holds (file stems), and the same upper-cased.
struct Names {
    std::set<std::string> exact, folded;
    // From the upper-cased name to the file name as it is on disk, for the message about case.
    std::map<std::string, std::string> by_folded;
};

Names names_in(const LintSources::Folder& f) {
    Names n;
    for (const fs::path& p : sorted_files(f.dir, f.ext)) {
        // A folder without an extension is matched by whole file names, so its resources are named
        // with their extension; elsewhere the stem is the name.
        const std::string stem = f.ext.empty() ? p.filename().string() : p.stem().string();
        n.exact.insert(stem);
        n.folded.insert(upper(stem));
        n.by_folded[upper(stem)] = p.filename().string();
    }
    return n;
}

// Holds references to the sources and the findings, so both have to outlive it. lint_game fills
// the members by position, so reordering them here means reordering them there.
struct Linter {
    const LintSources& src;
    std::vector<LintFinding>& out;
    Names pictures, masks, effects, voices, music, movies;
    // Counted by game_data; it is 0 until that has run, so scenario comes after it.
    size_t bgm_entries = 0;

    void add(const std::string& file, int line, bool error, const char* kind, const std::string& message) {
        out.push_back({file, line, error, kind, message});
    }

    // A resource named by a script or the game data must be there; one that is
    // there only in another case is a warning (the engine finds it, other
    // tools and systems may not).
    void need(const Names& have, const LintSources::Folder& folder, const char* kind, const std::string& name,
              const std::string& file, int line) {
        // An empty name passes. string_at gives one for an operand that is not a single string, so
        // such operands raise no finding.
        if (name.empty() || have.exact.count(name)) return;
        // With Sky.png on disk, the name "SKY" misses the exact set but matches the folded one,
        // and the warning shows Sky.png.
        if (have.folded.count(upper(name))) {
            add(file, line, false, "case",
                "the " + std::string(kind) + " '" + name + "' matches " + have.by_folded.at(upper(name)) +
                    " only when case is ignored");
            return;
        }
        add(file, line, true, kind,
            "the " + std::string(kind) + " '" + name + "' is not in " + folder.dir.string() +
                (folder.ext.empty() ? "" : " (as " + name + folder.ext + ")"));
    }

    void check_text(const std::string& text, const std::string& file, int line) {
        // Only the success of the conversion matters; the converted text is dropped.
        std::string sjis;
        if (!utf8_to_cp932(text, sjis))
            add(file, line, true, "sjis", "'" + text + "' has a character that Shift-JIS cannot hold");
    }

    void scenario(const Scenario& s) {
        bool after_end = false;
        for (const Statement& st : s.statements) {
            if (is_label(st)) {
                // A label can be the target of a jump, so what follows it counts as reachable
                // again.
                after_end = false;
                continue;
            }
            const std::string& cmd = command_of(st);
            if (after_end) {
                add(s.file, st.line, false, "unreachable", "nothing reaches '" + cmd + "': it follows an end or a jump without a label");
                // Cleared after the first report, so a run of unreachable statements gives one
                // warning and not one for each.
                after_end = false;
            }
            // The tokens are a flat list, so strings nested in brackets are checked too.
            for (const SourceToken& t : st.tokens)
                if (t.kind == TokenKind::String) check_text(t.text, s.file, st.line);
            const std::vector<std::vector<SourceToken>> ops = operands_of(st);
            labels_and_scenarios(s, st, cmd, ops);
            resources(s, st, cmd, ops);
            // Only commands that never go on to the next statement belong here. `if` and the calls
            // are left out because control can come back to the line after them.
            if (cmd == "end" || cmd == "end2" || cmd == "jump" || cmd == "return" || cmd == "return_scenario" ||
                cmd == "jump_scenario")
                after_end = true;
        }
    }

    void labels_and_scenarios(const Scenario& s, const Statement& st, const std::string& cmd,
                              const std::vector<std::vector<SourceToken>>& ops) {
        const SourceToken* target = nullptr;
        if ((cmd == "jump" || cmd == "call") && !ops.empty() && ops[0].size() == 1) target = &ops[0][0];
        // The label is the last token, right after `else`: in `if a == 1 else skip` it is skip.
        // The size test keeps the subtraction from wrapping below zero.
        if (cmd == "if" && st.tokens.size() >= 2 && st.tokens[st.tokens.size() - 2].text == "else")
            target = &st.tokens.back();
        // Only a plain name is compared with the labels; a target of another kind is passed over.
        if (target && target->kind == TokenKind::Ident && !s.labels.count(target->text))
            add(s.file, st.line, true, "label", "'" + cmd + "' goes to the label '" + target->text + "', which this file does not have");
        // Only a literal number can be checked here; a scenario chosen at run time is passed over.
        if ((cmd == "call_scenario" || cmd == "jump_scenario") && !ops.empty() && ops[0].size() == 1 &&
            ops[0][0].kind == TokenKind::Number && !src.scenarios.count(int(ops[0][0].number)))
            add(s.file, st.line, true, "scenario",
                "'" + cmd + "' goes to scenario " + std::to_string(ops[0][0].number) + ", which the game does not have (" +
                    scenario_file_name(int(ops[0][0].number)) + ")");
    }

    static std::string string_at(const std::vector<std::vector<SourceToken>>& ops, size_t i) {
        // Gives the empty string for an operand that is missing, has several tokens or is not a
        // string, so callers need no tests of their own.
        return i < ops.size() && ops[i].size() == 1 && ops[i][0].kind == TokenKind::String ? ops[i][0].text : "";
    }

    void resources(const Scenario& s, const Statement& st, const std::string& cmd,
                   const std::vector<std::vector<SourceToken>>& ops) {
        // rfind with position 0 tests for a prefix, so each command whose name starts with
        // load_picture is covered. The picture is the second operand.
        if (cmd.rfind("load_picture", 0) == 0) need(pictures, src.pictures, "picture", string_at(ops, 1), s.file, st.line);
        if (cmd == "load_frames" && ops.size() >= 4)
            for (const SourceToken& t : ops[3])
                if (t.kind == TokenKind::String) need(pictures, src.pictures, "picture", t.text, s.file, st.line);
        if (cmd == "load_slot") {
            const std::string cover = string_at(ops, 1);
            // WHITE and BLACK, in any case, are accepted without a picture file, as they are for
            // the initial background.
            if (upper(cover) != "WHITE" && upper(cover) != "BLACK") need(pictures, src.pictures, "picture", cover, s.file, st.line);
        }
        if (cmd.rfind("se_", 0) == 0) need(effects, src.effects, "sound", string_at(ops, 0), s.file, st.line);
        if (cmd == "voice" || cmd == "voice_wait") need(voices, src.voices, "sound", string_at(ops, 0), s.file, st.line);
        if (cmd.rfind("movie_", 0) == 0) need(movies, src.movies, "movie", string_at(ops, 0), s.file, st.line);
        // Commands that stop, fade out or release music are left out, as their number is not taken
        // for a table entry. Entries count from 0: with 12 in the table, 11 passes and 12 is
        // reported.
        if (cmd.rfind("bgm_", 0) == 0 && cmd.find("stop") == std::string::npos && cmd.find("fade_out") == std::string::npos &&
            cmd.find("release") == std::string::npos && !ops.empty() && ops[0].size() == 1 &&
            ops[0][0].kind == TokenKind::Number && size_t(ops[0][0].number) >= bgm_entries)
            add(s.file, st.line, true, "sound",
                "'" + cmd + "' plays BGM table entry " + std::to_string(ops[0][0].number) + "; game.toml's bgm table has " +
                    std::to_string(bgm_entries));
    }

    // The game data's names: the initial background, the choice sounds, the
    // masks of mask wipes, the snow flakes, the music; its texts; its save and
    // load screens.
    void game_data(bool saving_forbidden) {
        const std::string file = src.game_toml.string();
        std::ifstream in(src.game_toml, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string toml_text = whole.str();
        // Comes before the parser, and its message is reported without a line. After a failure
        // here or in the parser there is no table to look at, so the method ends.
        if (Status checked = check_toml_text(toml_text, file); !checked) {
            add(file, 0, true, "data", checked.message());
            return;
        }
        toml::parse_result parsed = toml::parse(std::string_view(toml_text), std::string_view(file));
        if (!parsed) {
            add(file, int(parsed.error().source().begin.line), true, "data", std::string(parsed.error().description()));
            return;
        }
        const toml::table& root = parsed.table();
        auto line_of = [](const toml::node* n) { return n ? int(n->source().begin.line) : 0; };
        // Gives an empty string for a missing node or one that is not a string, which need then
        // passes over.
        auto text = [&](const toml::node* n) { return n && n->is_string() ? *n->value<std::string>() : std::string(); };
        for (const char* key : {"window_title", "short_title", "default_font"})
            if (const toml::node* n = root.get(key)) check_text(text(n), file, line_of(n));
        if (const toml::node* n = root.get("initial_background"); n && upper(text(n)) != "WHITE" && upper(text(n)) != "BLACK")
            need(pictures, src.pictures, "picture", text(n), file, line_of(n));
        for (const char* key : {"hover_sound", "select_sound"})
            if (const toml::node* n = root.get(key)) need(effects, src.effects, "sound", text(n), file, line_of(n));
        // Null when the section is absent. Both `each` and the snow loop test for that, so a game
        // without tables simply has no entries to check.
        const toml::table* tables = root["tables"].as_table();
        auto each = [&](const char* name, auto&& f) {
            // Passes over a missing array and elements that are not tables, so the callbacks
            // always get a real table.
            if (const toml::array* a = tables ? (*tables)[name].as_array() : nullptr)
                for (const toml::node& e : *a)
                    if (const toml::table* t = e.as_table()) f(*t);
        };
        each("names", [&](const toml::table& t) { check_text(text(t.get("name")), file, line_of(t.get("name"))); });
        each("speakers", [&](const toml::table& t) { check_text(text(t.get("name")), file, line_of(t.get("name"))); });
        each("transitions", [&](const toml::table& t) {
            // A transition without a mask is allowed, so its absence is no finding.
            if (t.get("mask")) need(masks, src.masks, "mask", text(t.get("mask")), file, line_of(t.get("mask")));
        });
        each("bgm", [&](const toml::table& t) {
            // Counts the entry even if its sound is missing, since the scenarios refer to entries
            // by position.
            ++bgm_entries;
            need(music, src.music, "sound", text(t.get("name")), file, line_of(t.get("name")));
        });
        // Snow is an array of arrays of tables, one level deeper than `each` goes, so it has its
        // own loops.
        if (const toml::array* sets = tables ? (*tables)["snow"].as_array() : nullptr)
            for (const toml::node& set : *sets)
                if (const toml::array* fields = set.as_array())
                    for (const toml::node& f : *fields)
                        if (const toml::table* t = f.as_table())
                            need(pictures, src.pictures, "picture", text(t->get("flake")), file, line_of(t->get("flake")));
        const toml::table* layout = root["layout"].as_table();
        for (const char* key : {"save_scenario", "load_scenario"}) {
            const toml::node* n = layout ? layout->get(key) : nullptr;
            // Where saving is forbidden for good the screens are not needed, so their scenarios
            // may be absent.
            if (!n || !n->is_integer() || saving_forbidden) continue;
            const int number = int(*n->value<int64_t>());
            if (!src.scenarios.count(number))
                add(file, line_of(n), true, "screen",
                    std::string(key) + " names scenario " + std::to_string(number) + ", which the game does not have (" +
                        scenario_file_name(number) + ")");
        }
    }
};

// Saving is forbidden for good when the title scenario forbids it and no
// scenario allows it again: the game offers neither Save nor Load.
bool saving_forbidden(const std::map<int, Scenario>& scenarios) {
    bool forbidden = false;
    for (const auto& [n, s] : scenarios)
        for (const Statement& st : s.statements) {
            // One such command anywhere settles the answer, whatever the order. A forbid is only
            // noted, because a later scenario may still allow saving.
            if (command_of(st) == "allow_saving") return false;
            if (n == 0 && command_of(st) == "forbid_saving") forbidden = true;
        }
    return forbidden;
}

}  // namespace

LintSources lint_sources_of(const fs::path& dir) {
    LintSources s;
    s.game_toml = dir / "game.toml";
    for (const fs::path& f : sorted_files(dir, ".src"))
        if (int n = scenario_number(f); n >= 0) s.scenarios[n] = f;
    s.pictures = {dir / "pictures", ".png"};
    s.masks = {dir / "masks", ".png"};
    s.effects = {dir / "sounds" / "effect", ".wav"};
    s.voices = {dir / "sounds" / "voice", ".wav"};
    s.music = {dir / "sounds" / "bgm", ".wav"};
    // The empty extension makes names_in keep whole file names, so scripts name a movie with its
    // extension.
    s.movies = {dir / "movies", ""};
    return s;
}

std::vector<LintFinding> lint_game(const LintSources& src) {
    std::vector<LintFinding> out;
    Linter l{src, out, names_in(src.pictures), names_in(src.masks), names_in(src.effects), names_in(src.voices),
             names_in(src.music), names_in(src.movies)};
    std::map<int, Scenario> scenarios;
    // All scenarios are read first because saving_forbidden has to see every one before game_data
    // runs.
    for (const auto& [n, path] : src.scenarios) scenarios[n] = read_scenario(path);
    // The file names themselves have to fit Shift-JIS, even for pictures that no script names.
    for (const fs::path& p : sorted_files(src.pictures.dir, src.pictures.ext)) l.check_text(p.stem().string(), p.string(), 0);
    // Has to come before the scenario loop, which compares BGM numbers with the count made here.
    l.game_data(saving_forbidden(scenarios));
    for (const auto& [n, s] : scenarios) l.scenario(s);
    std::stable_sort(out.begin(), out.end(), [](const LintFinding& a, const LintFinding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return out;
}

}  // namespace q::tool
