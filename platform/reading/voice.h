// Self-voicing: what the game reads aloud goes to speech-dispatcher (its
// voice and language as the system's speech settings give them, Japanese where
// the system has a Japanese voice) and, when asked, one line each to a log.
#pragma once
#include <cstdio>
#include <string>

namespace q {

enum class SpeechKind : bool { Queued = false, Interrupts = true };

class Voice {
public:
    virtual ~Voice() = default;
    // Interrupts: what is being said stops first (a new page, a new focus).
    virtual void say(const std::string& utf8, SpeechKind kind) = 0;
};

// speech-dispatcher through libspeechd; connects at the first utterance, and
// stays quiet (saying why once on stderr) when it cannot.
class SpeechdVoice final : public Voice {
public:
    SpeechdVoice() = default;
    ~SpeechdVoice() override;
    void say(const std::string& utf8, SpeechKind kind) override;

private:
    bool connect();
    void* connection_ = nullptr;
    bool failed_ = false;
};

// One line per utterance, appended to a file; flushed after each.
class SpeechLog final : public Voice {
public:
    explicit SpeechLog(std::FILE* file) : file_(file) {}
    ~SpeechLog() override;
    void say(const std::string& utf8, SpeechKind kind) override;

private:
    std::FILE* file_;
};

}  // namespace q
