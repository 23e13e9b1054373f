// Normal play: the game thread on its own thread, the message loop on the caller's.
#pragma once
#include <thread>

#include "engine/shell/game_thread_control.h"

namespace q {

struct Engine;

class ThreadedGameThread final : public GameThreadControl {
public:
    void start(Engine& eng) override;
    void join() override;

private:
    std::thread thread_;
};

// The message loop: events when they wait, the idle pass otherwise; returns
// when the window has been closed and everything released.
void run_message_loop(Engine& eng);

}  // namespace q
