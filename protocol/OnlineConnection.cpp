#include "protocol/OnlineConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>


namespace {

// A send refused for a moment is tried this many times in all.
constexpr int SEND_ATTEMPTS = 5;
// Foreign datagrams skipped by one receive before it reports none waiting, so a
// flood of them cannot hold the handler.
constexpr int MAX_SKIPPED_PER_RECEIVE = 64;

bool resolve(const std::string& host, in_addr& address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) == 0 && found != nullptr)
    {
        address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
        return true;
    }
    if (found != nullptr)
        freeaddrinfo(found);
    // A dotted address is used even when the lookup cannot handle it.
    return inet_aton(host.c_str(), &address) != 0;
}

bool isLoopback(const in_addr& address)
{
    return (ntohl(address.s_addr) >> 24) == 127;
}

// Whether a datagram's sender `from` has the server's address.
bool isFromServer(const sockaddr_in& from, socklen_t fromLength, const sockaddr_in& server)
{
    return fromLength >= sizeof from && from.sin_family == AF_INET && from.sin_addr.s_addr == server.sin_addr.s_addr;
}

}  // namespace

// The socket and the server's address; the address's port follows the server.
struct OnlineConnection::SocketData
{
    int descriptor = -1;
    sockaddr_in server{};
    char buffer[RECEIVE_BUFFER_SIZE];
};

OnlineConnection::OnlineConnection(const std::string& host, int port)
    : socketData(std::make_unique<SocketData>()), host(host), port(port)
{
    switch (setUp())
    {
    case SetUp::Done:
        return;
    case SetUp::HostUnresolved:
        std::cerr << "Cannot resolve the server host \"" << host << "\"." << std::endl;
        break;
    case SetUp::SocketFailed:
        std::cerr << "Cannot open a UDP socket for the server at " << this->host << " port " << port << ": "
                  << std::strerror(errno) << '.' << std::endl;
        break;
    }
    std::exit(1);
}

OnlineConnection::~OnlineConnection()
{
    if (socketData->descriptor >= 0)
        close(socketData->descriptor);
}

bool OnlineConnection::init()
{
    return setUp() == SetUp::Done;
}

OnlineConnection::SetUp OnlineConnection::setUp()
{
    if (socketData->descriptor >= 0)
        close(socketData->descriptor);
    socketData->descriptor = -1;

    in_addr address{};
    if (!resolve(host, address))
        return SetUp::HostUnresolved;
    char dotted[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &address, dotted, sizeof dotted) != nullptr)
        host = dotted;

    const int descriptor = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return SetUp::SocketFailed;
    // Every arriving datagram raises SIGIO for this process; reads never block.
    if (fcntl(descriptor, F_SETOWN, getpid()) < 0)
    {
        close(descriptor);
        return SetUp::SocketFailed;
    }
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_ASYNC | O_NONBLOCK);

    // Any local port; on loopback only when the server is local, so the
    // player's port stays off the network then.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(isLoopback(address) ? INADDR_LOOPBACK : INADDR_ANY);
    local.sin_port = 0;
    if (bind(descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
    {
        close(descriptor);
        return SetUp::SocketFailed;
    }

    socketData->descriptor = descriptor;
    std::memset(&socketData->server, 0, sizeof socketData->server);
    socketData->server.sin_family = AF_INET;
    socketData->server.sin_addr = address;
    socketData->server.sin_port = htons(static_cast<std::uint16_t>(port));
    return SetUp::Done;
}

void OnlineConnection::send(const std::string& text)
{
    // The server reads a command up to its terminating NUL.
    const std::size_t length = text.size() + 1;
    for (int attempt = 0; attempt < SEND_ATTEMPTS; ++attempt)
    {
        const ssize_t sent = sendto(socketData->descriptor, text.c_str(), length, 0,
                                    reinterpret_cast<const sockaddr*>(&socketData->server),
                                    sizeof socketData->server);
        if (sent == static_cast<ssize_t>(length))
            return;
        if (sent >= 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK
                          && errno != ENOBUFS))
            break;
        if (errno != EINTR)
        {
            const timespec pause{0, 1000000};  // 1 ms for the send queue to drain
            nanosleep(&pause, nullptr);
        }
    }
    std::cout << "Send message fault." << std::endl;
    std::exit(1);
}

int OnlineConnection::receive(std::string& text)
{
    if (!localBuffer.empty())
    {
        text = localBuffer;
        localBuffer.clear();
        return 1;
    }
    text.clear();
    int skipped = 0;
    while (true)
    {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t size = recvfrom(socketData->descriptor, socketData->buffer,
                                      sizeof socketData->buffer, MSG_DONTWAIT,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (size < 0)
        {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return 0;
            if (errno == EINTR && ++skipped < MAX_SKIPPED_PER_RECEIVE)
                continue;
            const int error = errno;
            std::cout << "Receive error: " << error << " on " << socketData->descriptor
                      << std::endl;
            errno = error;
            std::perror("");
            return -1;
        }
        if (!isFromServer(from, fromLength, socketData->server))
        {
            ++droppedCount;
            if (++skipped >= MAX_SKIPPED_PER_RECEIVE)
                return 0;
            continue;
        }
        // The server answers from a port of its own: later sends go there.
        socketData->server.sin_port = from.sin_port;
        if (size == 0)
            return 0;
        const std::size_t received = static_cast<std::size_t>(size);
        const void* nul = std::memchr(socketData->buffer, '\0', received);
        text.assign(socketData->buffer,
                    nul != nullptr
                        ? static_cast<std::size_t>(static_cast<const char*>(nul) - socketData->buffer)
                        : received);
        return 1;
    }
}

void OnlineConnection::setLocalBuffer(const std::string& text)
{
    localBuffer = text;
}

bool OnlineConnection::isMessageWaiting()
{
    if (!localBuffer.empty())
        return true;
    // Looks at the sender of the next datagram without taking it. Foreign ones in front are
    // dropped, as a receive would, at most a receive's bound of them: a flood of them then
    // reads as nothing waiting, so it cannot keep a tick waiting for the server.
    for (int skipped = 0; skipped < MAX_SKIPPED_PER_RECEIVE; ++skipped)
    {
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        char first = 0;
        const ssize_t size = recvfrom(socketData->descriptor, &first, sizeof first, MSG_PEEK | MSG_DONTWAIT | MSG_TRUNC,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (size < 0)
            return false;
        if (isFromServer(from, fromLength, socketData->server))
            return size > 0;
        recvfrom(socketData->descriptor, &first, sizeof first, MSG_DONTWAIT, nullptr, nullptr);
        ++droppedCount;
    }
    return false;
}
