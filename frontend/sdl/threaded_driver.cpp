#include "frontend/sdl/threaded_driver.h"

#include "engine/engine.h"
#include "engine/script/game_thread.h"
#include "engine/shell/idle_pass.h"
#include "engine/shell/window_events.h"
#include "frontend/sdl/window_dump.h"

namespace q {

void ThreadedGameThread::start(Engine& eng) {
    thread_ = std::thread([&eng] {
        game_thread_begin(eng);
        while (game_tick(eng)) {
        }
    });
}

void ThreadedGameThread::join() {
    clock_.wake();  // the quit flag is set: an idle wait ends now
    if (thread_.joinable()) thread_.join();
}

// The game thread is woken when input reached the engine or a load was served,
// so that its idle waits may be long.
void run_message_loop(Engine& eng, WindowDump* dump) {
    Event ev;
    while (!eng.shell.ended) {
        if (dump) dump->serve(eng);
        if (eng.plat.window->poll_event(ev)) {
            handle_event(eng, ev);
            if (ev.type != EventType::Paint && eng.game_thread) eng.game_thread->wake();
        } else if (idle_pass(eng) && eng.game_thread) {
            eng.game_thread->wake();
        }
    }
}

}  // namespace q
