#pragma once
// Lets a loopback server stop at once. The server library ends a kept-alive connection only once
// its idle time-out has passed, so a client that keeps its connections pooled holds the server's
// stop() back for seconds. This keeps a handle on every connection the server serves and, on
// closeAll(), shuts the reading side of the idle ones: they end at once. One busy with a request
// is shut once its reply is out.
//
//   IdleConnections connections;
//   connections.attach(server);      // before the server listens
//   ...
//   server.stop();
//   connections.closeAll();          // before the listening thread is joined

#include <httplib.h>

#include <functional>
#include <memory>

class IdleConnections {
public:
    IdleConnections();
    ~IdleConnections();
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    // Installs the server's task queue, its pre-routing handler and its logger (the server's
    // own ones must not be set afterwards).
    void attach(httplib::Server& server);
    // Every connection open now, and every one that sends a request from now on, ends after its
    // present reply.
    void closeAll();
    // Every connection open now ends once it is idle (at once if it is), as a server's idle
    // time-out ends it; later ones stay open.
    void closeIdle();
    // How many connections the server holds open.
    int openCount() const;
    // Called on the server's thread each time a connection has ended (before the server listens).
    void setConnectionEndedHandler(std::function<void()> handler);
    // From a handler: ends the connection of the request being handled at once, without a byte
    // of answer. False when the connection is not known.
    static bool hangUpPresentConnection();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
