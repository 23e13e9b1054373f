// The journal of an update, kept in the install folder while the update runs, so
// that an update cut short (a crash, a kill, a full disk, a power cut) is never
// left half done: the next run finishes it or undoes it.
//
// An update first writes every new file beside its target under a free name
// (the staged file) and checks it; only then is the journal marked committed
// and each target replaced by its staged file, its old contents kept under a
// free backup name. Afterwards the backups and the journal go.
//   staging     - nothing is replaced yet: undo removes the staged files.
//   committed   - every staged file is whole: finish renames the ones left.
//   rolling back - a replacement failed: undo puts every backup back.
#pragma once
#include <string>
#include <vector>

#include "common/result.h"

namespace q {

enum class JournalState { Staging, Committed, RollingBack };

struct JournalEntry {
    std::string target, staged, backup;  // absolute paths inside the install folder
};

struct UpdateJournal {
    JournalState state = JournalState::Staging;
    std::vector<JournalEntry> entries;
};

// "INSTALL/QUELON_UPDATE.JNL".
std::string journal_path(const std::string& install_dir);

// Written whole (a temporary file renamed over it) and synced.
Status write_journal(const std::string& install_dir, const UpdateJournal& journal);

// The journal, or an error naming the problem; `found` is false when there is none.
Result<UpdateJournal> read_journal(const std::string& install_dir, bool& found);

// The first name of BASE, BASE.2, BASE.3 ... that nothing holds.
std::string free_name(const std::string& base);

// Finishes (committed) or undoes (staging, rolling back) what a journal left,
// removes the leftovers of its temporary files and the journal. `done` says in
// words what it did; empty when there was no journal.
Status recover_update(const std::string& install_dir, std::string& done);

// Undoes an update of the journal's entries from `journal.state` on and
// removes the journal (used by the run itself on a failure).
Status undo_update(const std::string& install_dir, UpdateJournal journal);

}  // namespace q
