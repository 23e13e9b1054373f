#include "updater/update_run.h"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "common/sjis.h"
#include "updater/entry_path.h"
#include "updater/install_target.h"
#include "updater/update_journal.h"
#include "updater/update_messages.h"

namespace q {

namespace fs = std::filesystem;

namespace {

// The buffer for one entry's data; it only grows. Obtained without exceptions so
// that a failure can be shown as the memory message.
class EntryBuffer {
public:
    bool reserve(size_t n) {
        if (n <= capacity_) return true;
        // The old block is kept until the new one exists, and its bytes are not copied because
        // each entry is read afresh. Sizes 100, 300 and 200 allocate twice; the third fits in 300.
        std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[n]());
        if (!grown) return false;
        data_ = std::move(grown);
        capacity_ = n;
        return true;
    }
    // An empty first entry allocates nothing, so this byte gives the reader a non-null pointer to
    // read 0 bytes into.
    uint8_t* data() { return data_ ? data_.get() : &empty_; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t capacity_ = 0;
    uint8_t empty_ = 0;
};

class Run {
public:
    Run(PackageReader& reader, const UpdateRunConfig& config, UpdateMessages& messages)
        : reader_(reader), config_(config), messages_(messages) {}

    // All or nothing: every new file is written and checked beside its target
    // first; only then are the targets replaced, under a journal that lets the
    // next run finish or undo an update cut short.
    UpdateOutcome go() {
        if (!find_install_dir()) return UpdateOutcome::Failed;
        if (!recover()) return UpdateOutcome::Failed;
        if (!check_all_entries()) return UpdateOutcome::Failed;
        if (!stage_all_entries()) {
            undo();
            return UpdateOutcome::Failed;
        }
        if (!commit()) return UpdateOutcome::Failed;
        messages_.show(MessageIcon::Information, update_text::kCompleted);
        return UpdateOutcome::Completed;
    }

private:
    bool find_install_dir() {
        std::error_code ec;
        const std::string& dir = config_.install_dir;
        if (dir.empty()) {
            warn(update_text::no_install_dir(dir, "the registry value \"Path\" is missing or empty"));
            return false;
        }
        if (!fs::is_directory(dir, ec)) {
            warn(update_text::no_install_dir(dir, "no such directory"));
            return false;
        }
        // Targets are located below this absolute form, in which symbolic links are already
        // resolved.
        install_ = fs::canonical(dir, ec).string();
        if (ec) {
            warn(update_text::no_install_dir(dir, ec.message()));
            return false;
        }
        return true;
    }

    // Reads the next entry head and finds its target. False (after the message)
    // when the run must stop; `end` is set at the end of the list.
    bool next(EntryHead& head, Target& target, bool& end) {
        end = false;
        Result<EntryRead> read = reader_.next_entry(head);
        if (!read) {
            warn(update_text::package_broken(read.message()));
            return false;
        }
        if (*read == EntryRead::End) {
            end = true;
            return true;
        }
        std::string native;
        PathRefusal refusal = parse_entry_path(head.relative_path, native);
        if (refusal != PathRefusal::None) {
            warn(update_text::unsafe_entry(display_path(head), path_refusal_reason(refusal)));
            return false;
        }
        target = locate_target(install_, native);
        if (target.state == TargetState::Refused) {
            warn(update_text::unsafe_entry(display_path(head), target.reason));
            return false;
        }
        return true;
    }

    bool check_all_entries() {
        if (Status rewound = reader_.rewind_to_entries(); !rewound) {
            warn(update_text::package_broken(rewound.message()));
            return false;
        }
        for (;;) {
            EntryHead head;
            Target target;
            bool end = false;
            if (!next(head, target, end)) return false;
            if (end) break;
            if (Status skipped = reader_.skip_data(head); !skipped) {
                warn(update_text::package_broken(skipped.message()));
                return false;
            }
        }
        Status rewound = reader_.rewind_to_entries();
        if (rewound) return true;
        warn(update_text::package_broken(rewound.message()));
        return false;
    }

    // What an earlier run cut short is finished or undone before anything else.
    bool recover() {
        std::string done;
        if (Status st = recover_update(install_, done); !st) {
            warn(update_text::cannot_write(journal_path(install_), "the journal of an earlier update: " + st.message()));
            return false;
        }
        return true;
    }

    void pace() {
        if (config_.pace) config_.pace->sleep_ms(1);
    }

    // A name beside `base` that neither the disk nor this update holds.
    std::string unused_name(const std::string& base) const {
        for (int n = 1;; ++n) {
            std::string name = free_name(n == 1 ? base : base + "." + std::to_string(n));
            bool taken = false;
            for (const JournalEntry& e : journal_.entries) taken |= e.staged == name || e.backup == name;
            if (!taken) return name;
        }
    }

    bool stage_all_entries() {
        for (;;) {
            EntryHead head;
            Target target;
            bool end = false;
            if (!next(head, target, end)) return false;
            if (end) return true;
            if (!stage(head, target)) return false;
        }
    }

    // The entry's new contents go to a staged file beside the target, listed in
    // the journal before it is made, and are checked there.
    bool stage(const EntryHead& head, const Target& target) {
        if (target.state == TargetState::Missing) {
            Status skipped = reader_.skip_data(head);
            if (skipped) return true;
            warn(update_text::package_broken(skipped.message()));
            return false;
        }
        if (!buffer_.reserve(head.data_size)) {
            warn(update_text::kNoMemory);
            return false;
        }
        if (Status read = reader_.read_data(head, buffer_.data()); !read) {
            warn(update_text::package_broken(read.message()));
            return false;
        }
        JournalEntry* entry = nullptr;  // a target named twice takes the later data
        for (JournalEntry& e : journal_.entries)
            if (e.target == target.path) entry = &e;
        if (!entry) {
            journal_.entries.push_back({target.path, unused_name(target.path + ".new"), unused_name(target.backup)});
            entry = &journal_.entries.back();
            if (Status listed = write_journal(install_, journal_); !listed) {
                warn(update_text::cannot_write(display_path(head), listed.message()));
                return false;
            }
        }
        pace();
        if (Status written = write_new_file(entry->staged, buffer_.data(), head.data_size, entry->target); !written) {
            warn(update_text::cannot_write(display_path(head), written.message()));
            return false;
        }
        if (config_.hooks.after_write) config_.hooks.after_write(entry->staged);
        pace();
        uint64_t size = 0;
        if (!open_and_measure(entry->staged, size)) {
            warn(update_text::cannot_open(display_path(head)));
            return false;
        }
        if (size != head.data_size) {
            warn(update_text::verify_error(display_path(head)));
            return false;
        }
        return true;
    }

    // Every new file is whole: the journal says so, and each target is replaced,
    // its old contents kept under the backup name until all are in place.
    bool commit() {
        if (journal_.entries.empty()) return true;
        journal_.state = JournalState::Committed;
        if (Status st = write_journal(install_, journal_); !st) {
            warn(update_text::cannot_write(journal_path(install_), st.message()));
            journal_.state = JournalState::Staging;
            undo();
            return false;
        }
        for (const JournalEntry& e : journal_.entries) {
            pace();
            Status st = keep_backup(e.target, e.backup);
            std::error_code ec;
            if (st) fs::rename(e.staged, e.target, ec);
            if (!st || ec) {
                warn(update_text::cannot_write(relative(e.target), st ? e.target + ": " + ec.message() : st.message()));
                undo();
                return false;
            }
        }
        std::error_code ec;
        for (const JournalEntry& e : journal_.entries) fs::remove(e.backup, ec);
        fs::remove(journal_path(install_), ec);
        return true;
    }

    // Everything as it was before the run; what cannot be undone now is left to
    // the next run's recovery by the journal.
    void undo() {
        if (journal_.entries.empty()) {
            std::error_code ec;
            fs::remove(journal_path(install_), ec);
            return;
        }
        if (Status st = undo_update(install_, journal_); !st)
            warn(update_text::cannot_write(journal_path(install_), "the update cannot be undone now: " + st.message()));
    }

    std::string relative(const std::string& path) const {
        return path.size() > install_.size() ? path.substr(install_.size() + 1) : path;
    }

    static std::string display_path(const EntryHead& head) { return cp932_to_utf8(head.relative_path); }
    void warn(std::string_view text) { messages_.show(MessageIcon::Warning, text); }

    PackageReader& reader_;
    const UpdateRunConfig& config_;
    UpdateMessages& messages_;
    std::string install_;
    EntryBuffer buffer_;
    UpdateJournal journal_;
};

}  // namespace

UpdateOutcome run_update(PackageReader& reader, const UpdateRunConfig& config, UpdateMessages& messages) {
    Run run(reader, config, messages);
    return run.go();
}

}  // namespace q
