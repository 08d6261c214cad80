#ifndef TESTS_SUPPORT_LOOPBACKSOCKET_H
#define TESTS_SUPPORT_LOOPBACKSOCKET_H

#include <string>

// A plain UDP socket on a loopback address, for tests that play a client or a
// stranger: sends raw bytes (no NUL added) and reads with a bounded wait.
class LoopbackSocket
{
public:
    // Binds to `address` (127.0.0.1 by default; any 127.x.y.z works) on a free port.
    explicit LoopbackSocket(const char* address = "127.0.0.1");
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    ~LoopbackSocket();

    bool bound() const { return bound_; }
    int port() const { return port_; }
    // Sends `bytes` as one datagram to 127.0.0.1:`toPort`.
    void sendTo(int toPort, const std::string& bytes) const;
    // One datagram's bytes, waiting at most `ms`; empty when none came. `fromPort`,
    // when given, receives the sender's port.
    std::string receive(int ms, int* fromPort = nullptr) const;

private:
    int descriptor = -1;
    int port_ = 0;
    bool bound_ = false;
};

#endif
