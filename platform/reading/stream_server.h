// The WebSocket server of the text stream: listens on 127.0.0.1 only and sends
// every entry to every connected client, on a thread of its own (websocketpp
// over standalone asio), so that a slow client never holds up the game.
// Debian's websocketpp 0.8 does not build as C++20: its source is compiled as
// C++17, and this interface uses plain strings.
#pragma once
#include <cstdint>
#include <memory>
#include <string>


namespace q {

class StreamServer {
public:
    StreamServer();
    ~StreamServer();
    StreamServer(const StreamServer&) = delete;
    StreamServer& operator=(const StreamServer&) = delete;

    // Listens on 127.0.0.1:port; empty, or why it cannot (the port is taken, ...).
    std::string start(uint16_t port);
    // Any thread: sends the text message to every client, in the order of the calls.
    void send(const std::string& message);
    void stop();
    uint16_t port() const { return port_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    uint16_t port_ = 0;
};

}  // namespace q
