#include "IdleConnections.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

struct IdleConnections::Shared {
    // One served connection. `handle` is a second descriptor of its socket, taken at its first
    // request: shutting it reaches the socket the server reads from, and as it is ours, its
    // number can never have been handed to something else meanwhile.
    struct Connection {
        int handle { -1 };
        // From a request's routing until its reply is written.
        bool busy { false };
        // Ends once its present reply is out.
        bool closeWhenIdle { false };
    };

    std::mutex mutex;
    std::set<Connection*> open;
    bool closing { false };
    std::function<void()> connectionEnded;

    void note(const httplib::Request& request);
    void replied();
};

namespace {

// The connection the present thread serves; a pool thread serves one at a time.
thread_local IdleConnections::Shared::Connection* currentConnection = nullptr;

bool sameEndpoint(const sockaddr_storage& address, const std::string& ip, int port)
{
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        char text[INET_ADDRSTRLEN] {};
        return ntohs(in.sin_port) == port && inet_ntop(AF_INET, &in.sin_addr, text, sizeof text) && ip == text;
    }
    if (address.ss_family == AF_INET6) {
        const auto& in = reinterpret_cast<const sockaddr_in6&>(address);
        char text[INET6_ADDRSTRLEN] {};
        return ntohs(in.sin6_port) == port && inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof text) && ip == text;
    }
    return false;
}

bool isConnection(int descriptor, const httplib::Request& request)
{
    sockaddr_storage local {};
    sockaddr_storage peer {};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    return getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &localLength) == 0
        && getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0
        && sameEndpoint(local, request.local_addr, request.local_port)
        && sameEndpoint(peer, request.remote_addr, request.remote_port);
}

// A second descriptor of the socket the request came on (no two open sockets share both ends),
// or -1.
int duplicateConnectionOf(const httplib::Request& request)
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int found = -1;
    while (dirent* entry = readdir(folder)) {
        char* end = nullptr;
        long number = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || number == dirfd(folder))
            continue;
        if (!isConnection(static_cast<int>(number), request))
            continue;
        int copy = dup(static_cast<int>(number));
        // Checked again on our own descriptor: the number may have changed hands in between.
        if (copy >= 0 && isConnection(copy, request)) {
            found = copy;
            break;
        }
        if (copy >= 0)
            close(copy);
    }
    closedir(folder);
    return found;
}

}

void IdleConnections::Shared::note(const httplib::Request& request)
{
    auto* connection = currentConnection;
    if (!connection)
        return;
    int handle = connection->handle >= 0 ? connection->handle : duplicateConnectionOf(request);
    std::lock_guard lock(mutex);
    connection->handle = handle;
    connection->busy = true;
}

// The library takes a socket shut for reading as gone and would not write to it, so a busy
// connection is shut only once its reply is out.
void IdleConnections::Shared::replied()
{
    auto* connection = currentConnection;
    if (!connection)
        return;
    std::lock_guard lock(mutex);
    connection->busy = false;
    if ((closing || connection->closeWhenIdle) && connection->handle >= 0)
        shutdown(connection->handle, SHUT_RD);
}

namespace {

// The server's pool, with each connection's handle kept while it is served.
class ConnectionQueue : public httplib::TaskQueue {
public:
    explicit ConnectionQueue(std::shared_ptr<IdleConnections::Shared> shared)
        : m_shared(std::move(shared))
        , m_pool(CPPHTTPLIB_THREAD_POOL_COUNT)
    {
    }

    void enqueue(std::function<void()> serve) override
    {
        m_pool.enqueue([shared = m_shared, serve = std::move(serve)] {
            IdleConnections::Shared::Connection connection;
            {
                std::lock_guard lock(shared->mutex);
                shared->open.insert(&connection);
            }
            currentConnection = &connection;
            serve();
            currentConnection = nullptr;
            std::function<void()> ended;
            {
                std::lock_guard lock(shared->mutex);
                shared->open.erase(&connection);
                if (connection.handle >= 0)
                    close(connection.handle);
                ended = shared->connectionEnded;
            }
            if (ended)
                ended();
        });
    }

    void shutdown() override { m_pool.shutdown(); }

private:
    std::shared_ptr<IdleConnections::Shared> m_shared;
    httplib::ThreadPool m_pool;
};

}

IdleConnections::IdleConnections()
    : m_shared(std::make_shared<Shared>())
{
}

IdleConnections::~IdleConnections() = default;

void IdleConnections::attach(httplib::Server& server)
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->closing = false;
    }
    server.new_task_queue = [shared = m_shared] { return new ConnectionQueue(shared); };
    server.set_pre_routing_handler([shared = m_shared](const httplib::Request& request, httplib::Response&) {
        shared->note(request);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Called once a reply has been written.
    server.set_logger([shared = m_shared](const httplib::Request&, const httplib::Response&) { shared->replied(); });
}

void IdleConnections::closeAll()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->closing = true;
    for (auto* connection : m_shared->open)
        if (connection->handle >= 0 && !connection->busy)
            shutdown(connection->handle, SHUT_RD);
}

void IdleConnections::closeIdle()
{
    std::lock_guard lock(m_shared->mutex);
    for (auto* connection : m_shared->open) {
        connection->closeWhenIdle = true;
        if (connection->handle >= 0 && !connection->busy)
            shutdown(connection->handle, SHUT_RD);
    }
}

int IdleConnections::openCount() const
{
    std::lock_guard lock(m_shared->mutex);
    return static_cast<int>(m_shared->open.size());
}

bool IdleConnections::hangUpPresentConnection()
{
    auto* connection = currentConnection;
    return connection && connection->handle >= 0 && shutdown(connection->handle, SHUT_RDWR) == 0;
}

void IdleConnections::setConnectionEndedHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->connectionEnded = std::move(handler);
}
