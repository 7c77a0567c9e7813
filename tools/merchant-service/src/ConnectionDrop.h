#pragma once

namespace merchant_service {

// Shuts down this process's socket of the TCP connection local port -> remote port, so the
// peer sees the connection close without an answer. False when no such socket is found.
bool dropConnection(int localPort, int remotePort);

} // namespace merchant_service
