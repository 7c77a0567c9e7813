#pragma once
// Lets a loopback server stop at once. The server library ends a kept-alive connection only once
// its idle time-out has passed, so a client that keeps its connections pooled holds the server's
// stop() back for seconds. This keeps a handle on every connection the server serves and, on
// closeAll(), shuts their reading side: an idle connection then ends at once, and one busy with
// a request still sends its reply before it ends.
//
//   IdleConnections connections;
//   connections.attach(server);      // before the server listens
//   ...
//   server.stop();
//   connections.closeAll();          // before the listening thread is joined

#include <httplib.h>

#include <memory>

class IdleConnections {
public:
    IdleConnections();
    ~IdleConnections();
    IdleConnections(const IdleConnections&) = delete;
    IdleConnections& operator=(const IdleConnections&) = delete;

    // Installs the server's task queue and its pre-routing handler (the server's own one must
    // not be set afterwards).
    void attach(httplib::Server& server);
    // Every connection open now, and every one that sends a request from now on, ends after its
    // present reply.
    void closeAll();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};
