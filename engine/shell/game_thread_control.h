// How the shell starts and waits for the game thread; each driver provides one.
#pragma once

namespace q {

struct Engine;

class GameThreadControl {
public:
    virtual ~GameThreadControl() = default;
    // Creates the game thread (the threaded driver) or arms the ticks (the
    // deterministic driver).
    virtual void start(Engine& eng) = 0;
    // Waits, without a time-out, until the game thread has finished its tick and left.
    virtual void join() = 0;
    // Ends an idle wait of the game thread early: input arrived or work was served.
    virtual void wake() {}
};

}  // namespace q
