#include "frontend/sdl/threaded_driver.h"

#include "engine/engine.h"
#include "engine/script/game_thread.h"
#include "engine/shell/idle_pass.h"
#include "engine/shell/window_events.h"

namespace q {

void ThreadedGameThread::start(Engine& eng) {
    thread_ = std::thread([&eng] {
        game_thread_begin(eng);
        while (game_tick(eng)) {
        }
    });
}

void ThreadedGameThread::join() {
    if (thread_.joinable()) thread_.join();
}

void run_message_loop(Engine& eng) {
    Event ev;
    while (!eng.shell.ended) {
        if (eng.plat.window->poll_event(ev)) handle_event(eng, ev);
        else idle_pass(eng);
    }
}

}  // namespace q
