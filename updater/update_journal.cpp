/*
 * Stores the state of an update as a small text file and brings an interrupted update to an end.
 * recover_update reads the journal and goes by its state: committed leads to finish, the other two
 * to undo_update, which can also be called directly with a journal in hand. Which staged and
 * backup files still exist shows how far the work had come, so both ways can be cut short and run
 * again. For that reason the journal is removed last, after the renames and the clean-up.
 */
#include "updater/update_journal.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include "common/game_path.h"
#include "updater/install_target.h"

namespace q {

namespace fs = std::filesystem;

namespace {

// read_journal compares the whole line, so a journal with any other first line is refused and its
// entries are not acted on.
constexpr const char* kMagic = "quelon-update-journal 1";

// These words must match the state lines that read_journal accepts.
const char* state_word(JournalState s) {
    switch (s) {
        case JournalState::Staging: return "staging";
        case JournalState::Committed: return "committed";
        case JournalState::RollingBack: return "rolling-back";
    }
    return "staging";
}

// Looks at the name itself without following a link, so a link whose target is gone still counts
// as holding the name.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The temporary files the atomic writer left beside `path` (NAME.tmpXXXXXX).
void remove_temporaries_of(const std::string& path) {
    const fs::path p(path);
    const std::string name = p.filename().string();
    remove_stale_temporaries(p.parent_path().string(), [&](std::string_view base) { return base == name; });
}

// For clean-up where a failure must not stop the rest; a file that is already gone is no error
// either.
void remove_quietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

Status finish(const std::string& install_dir, const UpdateJournal& j) {
    for (const JournalEntry& e : j.entries) {
        // A rename uses up the staged file, so its absence marks a finished entry. If the first of
        // three was renamed before the cut, only the second and third are renamed now.
        if (!exists(e.staged)) continue;  // already in place
        std::error_code ec;
        fs::rename(e.staged, e.target, ec);
        if (ec) return error_at(e.target, "cannot be replaced by " + e.staged + ": " + ec.message());
    }
    // Backups go only after the last rename has succeeded; an error above returns with the
    // remaining backups and the journal still there.
    for (const JournalEntry& e : j.entries) remove_quietly(e.backup);
    remove_quietly(journal_path(install_dir));
    return {};
}

}  // namespace

std::string journal_path(const std::string& install_dir) { return (fs::path(install_dir) / "QUELON_UPDATE.JNL").string(); }

// Creates nothing: two calls with no file made in between give the same name.
std::string free_name(const std::string& base) {
    if (!exists(base)) return base;
    for (int n = 2;; ++n) {
        std::string name = base + "." + std::to_string(n);
        if (!exists(name)) return name;
    }
}

Status write_journal(const std::string& install_dir, const UpdateJournal& journal) {
    std::string text = std::string(kMagic) + "\nstate " + state_word(journal.state) + "\n";
    for (const JournalEntry& e : journal.entries) {
        // Tabs separate the fields and line breaks the entries, so a name holding either would be
        // read back wrongly. The check comes before the write, so an error leaves an existing
        // journal as it was.
        for (const std::string* p : {&e.target, &e.staged, &e.backup})
            if (p->find_first_of("\t\n") != std::string::npos)
                return error_at(*p, "a name with a tab or a line break cannot be journalled");
        text += "entry\t" + e.target + "\t" + e.staged + "\t" + e.backup + "\n";
    }
    return write_file_atomic(journal_path(install_dir), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

Result<UpdateJournal> read_journal(const std::string& install_dir, bool& found) {
    const std::string path = journal_path(install_dir);
    // Tells "no journal", which returns an empty one without an error, from a journal that cannot
    // be used, where `found` stays true beside the error.
    found = exists(path);
    if (!found) return UpdateJournal{};
    std::vector<uint8_t> bytes;
    Q_TRY(read_game_file(path, bytes));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    if (!std::getline(in, line) || line != kMagic) return error_at(path, "is not an update journal");
    UpdateJournal j;
    if (!std::getline(in, line)) return error_at(path, "has no state line");
    if (line == "state staging") j.state = JournalState::Staging;
    else if (line == "state committed") j.state = JournalState::Committed;
    else if (line == "state rolling-back") j.state = JournalState::RollingBack;
    else return error_at(path, "has an unknown state: " + line);
    int number = 2;
    while (std::getline(in, line)) {
        ++number;
        JournalEntry e;
        std::istringstream fields(line);
        std::string tag;
        // The backup name takes the rest of the line. A blank line or a missing field fails here,
        // and one bad line refuses the whole journal, so no entry is acted on by halves.
        if (!std::getline(fields, tag, '\t') || tag != "entry" || !std::getline(fields, e.target, '\t') ||
            !std::getline(fields, e.staged, '\t') || !std::getline(fields, e.backup))
            return error_at(path + ":" + std::to_string(number), "is not an entry line");
        // The journal lies in the install folder: it is trusted no further than its names stay inside it.
        for (const std::string* p : {&e.target, &e.staged, &e.backup})
            if (!fs::path(*p).is_absolute() || p->find("/../") != std::string::npos || !path_is_inside(*p, install_dir))
                return error_at(path + ":" + std::to_string(number), *p + " is outside the install folder");
        j.entries.push_back(std::move(e));
    }
    return j;
}

Status undo_update(const std::string& install_dir, UpdateJournal journal) {
    // While staging no target has been replaced, so there is nothing to put back and only the
    // staged files go.
    if (journal.state != JournalState::Staging) {
        // From here on a cut-short undo is finished by the next run, never reversed.
        journal.state = JournalState::RollingBack;
        // Must be on disk before the first backup moves: if the journal still said committed, the
        // next recover_update would call finish and rename the remaining staged files into place.
        if (Status st = write_journal(install_dir, journal); !st) return st;
        for (const JournalEntry& e : journal.entries) {
            if (!exists(e.backup)) continue;  // never replaced
            std::error_code ec;
            // The rename also uses up the backup, so a repeated undo passes over the entries
            // already put back.
            fs::rename(e.backup, e.target, ec);
            if (ec) return error_at(e.target, "cannot be put back from " + e.backup + ": " + ec.message());
        }
    }
    for (const JournalEntry& e : journal.entries) {
        remove_quietly(e.staged);
        // A staged file whose writing was cut short may exist only as a temporary, which removing
        // e.staged would miss.
        remove_temporaries_of(e.staged);
    }
    remove_quietly(journal_path(install_dir));
    return {};
}

Status recover_update(const std::string& given_dir, std::string& done) {
    done.clear();
    std::error_code ec;
    // read_journal requires the names to lie inside this folder; a relative path or one through a
    // link would not match the names stored.
    const std::string install_dir = fs::canonical(given_dir, ec).string();  // the journal's names are canonical
    if (ec) return {};  // no install folder, no journal
    remove_temporaries_of(journal_path(install_dir));  // a journal write cut short
    bool found = false;
    Result<UpdateJournal> j = read_journal(install_dir, found);
    // Asked before the result, since a missing journal also comes back as a success. One that
    // cannot be read ends with its error, nothing renamed and `done` empty.
    if (!found) return {};
    if (!j) return j.error();
    // Counts the journal's entries, not the files moved in this run: with three entries and one
    // already in place, the text still says 3.
    const size_t n = j->entries.size();
    if (j->state == JournalState::Committed) {
        if (Status st = finish(install_dir, *j); !st) return st;
        done = "an update cut short was finished (" + std::to_string(n) + " files)";
        return {};
    }
    if (Status st = undo_update(install_dir, *j); !st) return st;
    done = "an update cut short was undone (" + std::to_string(n) + " files as they were)";
    return {};
}

}  // namespace q
