/*
 * Opens a UDP socket on a loopback address and passes single datagrams through it. When a step of
 * the constructor fails, bound_ stays false and receive() returns at once with an empty string.
 */
#include "support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

LoopbackSocket::LoopbackSocket(const char* address)
{
    descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    // Only addresses whose first byte is 127 get as far as bind, so the socket cannot listen on an
    // outside interface.
    if (descriptor < 0 || inet_pton(AF_INET, address, &local.sin_addr) != 1
        || (ntohl(local.sin_addr.s_addr) >> 24) != 127)
        return;
    bound_ = bind(descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
    socklen_t length = sizeof local;
    // The port was left 0, so the system chose one; it is read back here.
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&local), &length);
    port_ = ntohs(local.sin_port);
}

LoopbackSocket::~LoopbackSocket()
{
    if (descriptor >= 0)
        close(descriptor);
}

void LoopbackSocket::sendTo(int toPort, const std::string& bytes) const
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<std::uint16_t>(toPort));
    sendto(descriptor, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

std::string LoopbackSocket::receive(int ms, int* fromPort) const
{
    pollfd readable{descriptor, POLLIN, 0};
    if (!bound_ || poll(&readable, 1, ms) <= 0)
        return std::string();
    // Larger than any UDP payload, so no datagram is cut.
    std::vector<char> bytes(65536);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    // poll can report a datagram that is then discarded; without MSG_DONTWAIT this read could
    // block beyond `ms`.
    const ssize_t size = recvfrom(descriptor, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                  reinterpret_cast<sockaddr*>(&from), &length);
    if (size <= 0)
        return std::string();
    if (fromPort != nullptr)
        *fromPort = ntohs(from.sin_port);
    return std::string(bytes.data(), static_cast<std::size_t>(size));
}
