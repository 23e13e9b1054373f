/*
 * A websocketpp server runs its event loop on one thread, and that thread alone touches the set of
 * clients: the connection handlers run there, and send() and stop() post their work to it. This
 * replaces a lock on the set and keeps messages in the order they were posted. start() must
 * succeed before send() has any effect.
 */
#include "platform/reading/stream_server.h"

#define ASIO_STANDALONE
#include <websocketpp/config/asio_no_tls.hpp>
#include <websocketpp/server.hpp>

#include <set>
#include <thread>

namespace q {

using WsServer = websocketpp::server<websocketpp::config::asio>;

struct StreamServer::Impl {
    WsServer server;
    // Handles are weak pointers without an ordering of their own. owner_less compares their
    // ownership, which stays the same after a connection has expired, so the close handler can
    // still find the entry.
    std::set<websocketpp::connection_hdl, std::owner_less<websocketpp::connection_hdl>> clients;  // io thread only
    std::thread thread;
    bool running = false;
};

StreamServer::StreamServer() : impl_(std::make_unique<Impl>()) {}

StreamServer::~StreamServer() { stop(); }

std::string StreamServer::start(uint16_t port) {
    Impl& m = *impl_;
    if (m.running) return "";
    // The library logs to the standard streams by default, and stdout may itself be carrying the
    // text stream.
    m.server.clear_access_channels(websocketpp::log::alevel::all);
    m.server.clear_error_channels(websocketpp::log::elevel::all);
    websocketpp::lib::error_code ec;
    m.server.init_asio(ec);
    if (ec) return "the text stream's server: " + ec.message();
    // Must precede listen(); it allows the port to be bound again while old connections are still
    // timing out.
    m.server.set_reuse_addr(true);
    m.server.set_open_handler([&m](websocketpp::connection_hdl h) { m.clients.insert(h); });
    m.server.set_close_handler([&m](websocketpp::connection_hdl h) { m.clients.erase(h); });
    m.server.set_fail_handler([&m](websocketpp::connection_hdl h) { m.clients.erase(h); });
    // Clients only listen: whatever they send is dropped.
    m.server.set_message_handler([](websocketpp::connection_hdl, WsServer::message_ptr) {});
    const asio::ip::tcp::endpoint where(asio::ip::make_address("127.0.0.1"), port);
    m.server.listen(where, ec);
    if (ec) return "ws://127.0.0.1:" + std::to_string(port) + ": cannot listen: " + ec.message();
    m.server.start_accept(ec);
    if (ec) return "ws://127.0.0.1:" + std::to_string(port) + ": cannot accept: " + ec.message();
    m.running = true;
    port_ = port;
    // Started after start_accept(), because run() returns as soon as the loop has no work pending.
    m.thread = std::thread([&m] { m.server.run(); });
    return "";
}

void StreamServer::send(const std::string& message) {
    Impl& m = *impl_;
    if (!m.running) return;
    // The message is captured by value, since the caller reuses its buffer. An error on one client
    // is ignored and the others still get the message.
    asio::post(m.server.get_io_service(), [&m, message] {
        for (const websocketpp::connection_hdl& h : m.clients) {
            websocketpp::lib::error_code ec;
            m.server.send(h, message, websocketpp::frame::opcode::text, ec);
        }
    });
}

void StreamServer::stop() {
    Impl& m = *impl_;
    if (!m.running) return;
    m.running = false;
    asio::post(m.server.get_io_service(), [&m] {
        websocketpp::lib::error_code ec;
        m.server.stop_listening(ec);
        for (const websocketpp::connection_hdl& h : m.clients) m.server.close(h, websocketpp::close::status::going_away, "", ec);
        m.clients.clear();
        m.server.stop();
    });
    // The posted work and the thread refer to Impl, so the thread must end before Impl is
    // destroyed.
    if (m.thread.joinable()) m.thread.join();
}

}  // namespace q
