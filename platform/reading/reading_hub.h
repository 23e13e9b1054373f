// The reading service: takes the engine's entries into a fixed ring, and on a
// thread of its own formats each once and hands it to the text outputs
// (stdout, the clipboard, the WebSocket server, JSON-lines files) and to the
// voice (speech-dispatcher, the speech log). The game only ever copies an
// entry into the ring; when the ring is full the entry is dropped and counted.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/result.h"
#include "platform/reading.h"
#include "platform/reading/reading_format.h"
#include "platform/reading/voice.h"

namespace q {

class StreamServer;

struct ReadingSetup {
    std::vector<TextTarget> outputs;
    std::string speech_log;  // self-voicing's log; empty: none
    bool speak = false;      // through speech-dispatcher (the windowed engine)
    // Hands a page's text to the clipboard (any thread); empty: there is none.
    std::function<void(std::string_view utf8)> clipboard;
};

class ReadingHub final : public Reading {
public:
    // Opens the outputs; `problems` lists those that failed (each naming the
    // output and why); the others work.
    ReadingHub(ReadingSetup setup, std::vector<std::string>& problems);
    ~ReadingHub() override;

    void post(const ReadingEntry& entry) override;
    void set_switches(bool stream, bool voice) override;
    void set_outputs(const std::vector<TextTarget>& outputs) override;

    // Waits until every entry posted so far went out.
    void flush();
    uint64_t dropped() const { return dropped_; }

private:
    struct Slot {
        ReadingEntry entry;
        bool stream = false, voice = false;
    };
    struct Outputs;

    void open_outputs(const std::vector<TextTarget>& targets, std::vector<std::string>& problems);
    void run();
    void deliver(const Slot& slot);
    void write_stream(const ReadingEntry& e);
    void speak(const ReadingEntry& e);

    static constexpr size_t kRing = 64;
    std::vector<Slot> ring_;
    size_t head_ = 0, count_ = 0;
    uint64_t posted_ = 0, done_ = 0;
    std::atomic<uint64_t> dropped_{0};
    bool stream_ = false, voice_ = false;  // under mutex_
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;

    // The worker's own.
    std::mutex outputs_mutex_;  // set_outputs against the worker
    std::unique_ptr<Outputs> outputs_;
    std::function<void(std::string_view)> clipboard_;
    std::vector<std::unique_ptr<Voice>> voices_;
    ReadingFormat format_;
    Slot current_;
    std::string json_, line_, text_;
    ReadingKind last_spoken_ = ReadingKind::Page;
    std::thread thread_;
};

}  // namespace q
