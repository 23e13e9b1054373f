/*
 * Two voices take the same utterances: one passes them to speech-dispatcher, the other writes them
 * to a file. Each owns its connection or file and releases it in its destructor. Neither has a
 * lock, so calls to say() must not overlap; the hub makes them from its single worker thread.
 */
#include "platform/reading/voice.h"

#include <libspeechd.h>

#include <cstring>

#include "common/log.h"

namespace q {
namespace {

// The header holds the connection as void*, which keeps libspeechd's types out of it.
SPDConnection* as_connection(void* p) { return static_cast<SPDConnection*>(p); }

// Japanese when the system has a voice for it; otherwise the system's choice.
void prefer_japanese(SPDConnection* c) {
    SPDVoice** voices = spd_list_synthesis_voices(c);
    if (!voices) return;
    bool japanese = false;
    // The list ends with a null pointer. Comparing two characters accepts "ja" as well as longer
    // tags such as "ja-JP".
    for (SPDVoice** v = voices; *v && !japanese; ++v)
        japanese = (*v)->language && std::strncmp((*v)->language, "ja", 2) == 0;
    free_spd_voices(voices);
    if (japanese) spd_set_language(c, "ja");
}

}  // namespace

SpeechdVoice::~SpeechdVoice() {
    if (connection_) spd_close(as_connection(connection_));
}

bool SpeechdVoice::connect() {
    if (connection_) return true;
    // A failure is final for this object: later utterances neither try again nor log again.
    if (failed_) return false;
    char* error = nullptr;
    // The 1 lets the library start the speech-dispatcher daemon when it is not running.
    SPDConnection* c = spd_open2("quelon34", "game", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!c) {
        failed_ = true;
        log_line(std::string("self-voicing: speech-dispatcher cannot be reached") + (error ? ": " + std::string(error) : ""));
        std::free(error);
        return false;
    }
    prefer_japanese(c);
    connection_ = c;
    return true;
}

void SpeechdVoice::say(const std::string& utf8, SpeechKind kind) {
    if (utf8.empty() || !connect()) return;
    SPDConnection* c = as_connection(connection_);
    // Cancelling comes first; after spd_say it would silence the new utterance as well.
    if (kind == SpeechKind::Interrupts) spd_cancel(c);
    spd_say(c, SPD_TEXT, utf8.c_str());
}

SpeechLog::~SpeechLog() {
    if (file_) std::fclose(file_);
}

void SpeechLog::say(const std::string& utf8, SpeechKind) {
    if (!file_ || utf8.empty()) return;
    std::fwrite(utf8.data(), 1, utf8.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

}  // namespace q
