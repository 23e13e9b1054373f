#include "updater/update_run.h"

#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "common/sjis.h"
#include "updater/entry_path.h"
#include "updater/install_target.h"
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
        std::unique_ptr<uint8_t[]> grown(new (std::nothrow) uint8_t[n]());
        if (!grown) return false;
        data_ = std::move(grown);
        capacity_ = n;
        return true;
    }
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

    UpdateOutcome go() {
        if (!find_install_dir()) return UpdateOutcome::Failed;
        if (!check_all_entries()) return UpdateOutcome::Failed;
        if (!apply_all_entries()) return UpdateOutcome::Failed;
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

    bool apply_all_entries() {
        for (;;) {
            EntryHead head;
            Target target;
            bool end = false;
            if (!next(head, target, end)) return false;
            if (end) return true;
            if (!apply(head, target)) return false;
        }
    }

    bool apply(const EntryHead& head, const Target& target) {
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
        std::string detail;
        switch (replace_file(target.path, target.backup, buffer_.data(), head.data_size, config_.hooks, config_.pace,
                             detail)) {
            case ReplaceResult::Replaced: return true;
            case ReplaceResult::WriteFailed: warn(update_text::cannot_write(display_path(head), detail)); break;
            case ReplaceResult::OpenFailed: warn(update_text::cannot_open(display_path(head))); break;
            case ReplaceResult::VerifyFailed: warn(update_text::verify_error(display_path(head))); break;
        }
        return false;
    }

    static std::string display_path(const EntryHead& head) { return cp932_to_utf8(head.relative_path); }
    void warn(std::string_view text) { messages_.show(MessageIcon::Warning, text); }

    PackageReader& reader_;
    const UpdateRunConfig& config_;
    UpdateMessages& messages_;
    std::string install_;
    EntryBuffer buffer_;
};

}  // namespace

UpdateOutcome run_update(PackageReader& reader, const UpdateRunConfig& config, UpdateMessages& messages) {
    Run run(reader, config, messages);
    return run.go();
}

}  // namespace q
