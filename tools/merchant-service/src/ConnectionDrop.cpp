/*
 * Ends one TCP connection of this process from inside a request handler, without the HTTP
 * library's help. It scans the process's open descriptors and picks the socket whose local and
 * peer ports match. It shuts that socket down in both directions, so the client sees the
 * connection close.
 */
#include "ConnectionDrop.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string>

namespace merchant_service {

namespace {

// Port in host byte order for IPv4 and IPv6 addresses. Any other family gives -1, which never
// equals a valid port, so such sockets never match.
int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

} // namespace

// The HTTP library hands handlers the request but not its socket, so the socket is found among
// the process's descriptors by the two ports of its connection.
bool dropConnection(int localPort, int remotePort)
{
    // Each entry of /proc/self/fd is named by a descriptor number open in this process.
    DIR* descriptors = opendir("/proc/self/fd");
    if (!descriptors)
        return false;
    bool dropped = false;
    while (dirent* entry = readdir(descriptors)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips ".", "..", any non-numeric name, and the descriptor opendir itself holds.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(descriptors))
            continue;
        sockaddr_storage local {};
        sockaddr_storage peer {};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        // Descriptors that are not connected sockets fail one of these calls and are skipped.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0
            || getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            continue;
        if (portOf(local) == localPort && portOf(peer) == remotePort) {
            // shutdown ends the connection while the descriptor stays open. The first matching
            // socket ends the search.
            dropped = shutdown(static_cast<int>(fd), SHUT_RDWR) == 0;
            break;
        }
    }
    closedir(descriptors);
    return dropped;
}

} // namespace merchant_service
