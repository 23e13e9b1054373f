/*
 * Entries pass from the posting threads to one worker through a ring: post() copies one in, run()
 * takes the oldest out, and deliver() writes it to the outputs and speaks it. mutex_ guards the
 * ring, the counters and the switches and is not held during delivery; outputs_mutex_ guards the
 * set of outputs and is held while writing. A slow output can therefore delay set_outputs() but
 * not post(). The counts of posted and finished entries let flush() wait, and the destructor lets
 * the worker empty the ring before it ends.
 */
#include "platform/reading/reading_hub.h"

#include <cstdio>

#include "common/log.h"
#include "platform/reading/stream_server.h"

namespace q {

// One complete set of outputs, replaced as a whole. It owns its files and closes them when it is
// destroyed; `server` is null when there is no WebSocket output.
struct ReadingHub::Outputs {
    bool to_stdout = false, to_clipboard = false;
    std::vector<std::FILE*> files;
    std::unique_ptr<StreamServer> server;
    ~Outputs() {
        for (std::FILE* f : files) std::fclose(f);
    }
};

// The thread starts last, when outputs and voices are complete, so open_outputs() needs no lock
// here. voices_ does not change afterwards, which lets post() and the worker both read it.
ReadingHub::ReadingHub(ReadingSetup setup, std::vector<std::string>& problems)
    : ring_(kRing), outputs_(std::make_unique<Outputs>()), clipboard_(std::move(setup.clipboard)) {
    json_.reserve(8192);
    line_.reserve(4096);
    text_.reserve(4096);
    open_outputs(setup.outputs, problems);
    if (!setup.speech_log.empty()) {
        if (std::FILE* f = std::fopen(setup.speech_log.c_str(), "w"))
            voices_.push_back(std::make_unique<SpeechLog>(f));
        else
            problems.push_back(setup.speech_log + ": cannot write the speech log");
    }
    if (setup.speak) voices_.push_back(std::make_unique<SpeechdVoice>());
    thread_ = std::thread([this] { run(); });
}

ReadingHub::~ReadingHub() {
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker delivers what is still in the ring before it returns, so the server may be
    // stopped only after this join.
    if (thread_.joinable()) thread_.join();
    if (outputs_ && outputs_->server) outputs_->server->stop();
    if (const uint64_t lost = dropped_.load()) log_line("the text stream dropped " + std::to_string(lost) + " entries it could not keep up with");
}

// Builds the new set beside the old one and swaps at the end; a target that fails is reported and
// left out. Once the worker runs, the caller must hold outputs_mutex_.
void ReadingHub::open_outputs(const std::vector<TextTarget>& targets, std::vector<std::string>& problems) {
    auto next = std::make_unique<Outputs>();
    for (const TextTarget& t : targets) {
        switch (t.kind) {
            case TextTarget::Kind::Stdout: next->to_stdout = true; break;
            case TextTarget::Kind::Clipboard:
                next->to_clipboard = true;
                break;
            case TextTarget::Kind::File:
                if (std::FILE* f = std::fopen(t.path.c_str(), "a")) next->files.push_back(f);
                else problems.push_back(t.path + ": cannot open the text stream's file for appending");
                break;
            case TextTarget::Kind::WebSocket: {
                // A server already listening on the port keeps its clients.
                if (next->server) break;
                // Moving the server out leaves the old set's pointer null, so the stop below
                // passes it by and its clients stay connected.
                if (outputs_ && outputs_->server && outputs_->server->port() == t.port) {
                    next->server = std::move(outputs_->server);
                    break;
                }
                auto server = std::make_unique<StreamServer>();
                if (std::string problem = server->start(t.port); !problem.empty()) problems.push_back(problem);
                else next->server = std::move(server);
                break;
            }
        }
    }
    if (outputs_ && outputs_->server) outputs_->server->stop();
    outputs_ = std::move(next);
}

void ReadingHub::set_outputs(const std::vector<TextTarget>& outputs) {
    std::vector<std::string> problems;
    {
        std::lock_guard<std::mutex> lock(outputs_mutex_);
        open_outputs(outputs, problems);
    }
    // Logged after the lock is released, so the worker need not wait for it.
    for (const std::string& p : problems) log_line(p);
}

void ReadingHub::post(const ReadingEntry& entry) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // This comparison depends on the order of the enumerators: Page, Choice and Pick must stay
        // ahead of the spoken-only kinds.
        const bool stream = stream_ && entry.kind <= ReadingKind::Pick;
        const bool voice = voice_ && !voices_.empty() && !entry.skipped;
        if (!stream && !voice) return;
        // A full ring loses the newest entry; those already waiting keep their place and order.
        if (count_ == ring_.size()) {
            dropped_.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        // The free slot follows the last waiting entry and wraps round: with head_ 62 and count_ 3
        // it is 65 % 64 = 1.
        Slot& s = ring_[(head_ + count_) % ring_.size()];
        s.entry = entry;
        s.stream = stream;
        s.voice = voice;
        ++count_;
        // Dropped entries are not counted here, otherwise flush() would wait for deliveries that
        // never come.
        ++posted_;
    }
    wake_.notify_one();
}

void ReadingHub::set_switches(bool stream, bool voice) {
    std::lock_guard<std::mutex> lock(mutex_);
    stream_ = stream;
    voice_ = voice;
}

void ReadingHub::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Fixing the target now means that entries posted during the wait do not prolong it.
    const uint64_t target = posted_;
    idle_.wait(lock, [&] { return done_ >= target; });
}

void ReadingHub::run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return count_ > 0 || stopping_; });
            if (count_ == 0) return;  // stopping, and everything went out
            // Copied out so that the slot can be refilled and the lock released while the entry is
            // delivered.
            current_ = ring_[head_];
            head_ = (head_ + 1) % ring_.size();
            --count_;
        }
        deliver(current_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Counted after delivery, so flush() covers the writing too. For the WebSocket that
            // means handed to the server's thread, not received by clients.
            ++done_;
        }
        idle_.notify_all();
    }
}

void ReadingHub::deliver(const Slot& slot) {
    if (slot.stream) {
        std::lock_guard<std::mutex> lock(outputs_mutex_);
        write_stream(slot.entry);
    }
    // Spoken outside outputs_mutex_, so a slow voice does not hold up a change of outputs.
    if (slot.voice) speak(slot.entry);
}

void ReadingHub::write_stream(const ReadingEntry& e) {
    Outputs& o = *outputs_;
    if (o.to_stdout) {
        line_.clear();
        format_.line(e, line_);
        line_.push_back('\n');
        std::fwrite(line_.data(), 1, line_.size(), stdout);
        std::fflush(stdout);
    }
    if (!o.files.empty() || o.server) {
        json_.clear();
        format_.json(e, json_);
        // Sent before the newline is added: a WebSocket message is the bare object, while files
        // need one object per line.
        if (o.server) o.server->send(json_);
        json_.push_back('\n');
        for (std::FILE* f : o.files) {
            std::fwrite(json_.data(), 1, json_.size(), f);
            std::fflush(f);
        }
    }
    if (o.to_clipboard && clipboard_ && e.kind == ReadingKind::Page) {
        text_.clear();
        format_.clipboard(e, text_);
        clipboard_(text_);
    }
}

void ReadingHub::speak(const ReadingEntry& e) {
    text_.clear();
    format_.speech(e, text_);
    if (text_.empty()) return;
    // A page, a new focus or a notice stops what is being said; a menu's items
    // follow the page before them, and a dialog's focused button its caption.
    SpeechKind kind = SpeechKind::Interrupts;
    if (e.kind == ReadingKind::Choice) kind = SpeechKind::Queued;
    // For a caption followed by two focus changes, the first focus is queued behind the caption
    // and the second interrupts, because last_spoken_ is Focus by then.
    if (e.kind == ReadingKind::Focus && last_spoken_ == ReadingKind::Caption) kind = SpeechKind::Queued;
    last_spoken_ = e.kind;
    for (auto& v : voices_) v->say(text_, kind);
}

}  // namespace q
