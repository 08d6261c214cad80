#ifndef PROTOCOL_ONLINECONNECTION_H
#define PROTOCOL_ONLINECONNECTION_H

#include <cstddef>
#include <memory>
#include <string>

#include "protocol/Connection.h"

// The UDP connection to the simulation server. Every arriving datagram raises
// SIGIO and reading never blocks. Only datagrams from the server's address are
// taken; the port of the latest one becomes the port that later sends go to,
// since the server answers a client from a port of its own.
class OnlineConnection : public Connection
{
public:
    // Bytes read per datagram: the server's own limit, so no message is cut.
    static constexpr std::size_t RECEIVE_BUFFER_SIZE = 8192;

    // Sets up the socket for `host` (a name or a dotted IPv4 address) and
    // `port`. A host that cannot be resolved, or a socket that cannot be set
    // up, is named on standard error and ends the process with status 1.
    OnlineConnection(const std::string& host, int port);
    ~OnlineConnection() override;

    using Connection::send;

    bool init() override;
    // Sends the text and its terminating NUL as one datagram. A send that
    // still fails after a few retries ends the process ("Send message fault.").
    void send(const std::string& text) override;
    // 1 with the next message (the pushed-back one first, else a datagram's
    // text up to its first NUL byte); 0 when none is waiting; -1 on an error.
    int receive(std::string& text) override;
    // Pushes a message back: the next receive returns it without reading.
    void setLocalBuffer(const std::string& text);
    // Whether a receive would find a message (a pushed-back one, or a datagram from the
    // server), without taking it. Datagrams from other addresses in front of it are dropped,
    // a receive's bound of them at most; beyond that bound this answers false.
    bool isMessageWaiting();

    // The server's host as a dotted address once resolved, and its port as given.
    const std::string& getHost() const { return host; }
    int getPort() const { return port; }
    // Datagrams dropped because they did not come from the server's address.
    unsigned long getDroppedCount() const { return droppedCount; }

private:
    struct SocketData;

    enum class SetUp
    {
        Done,
        HostUnresolved,
        SocketFailed,
    };
    // Resolves the host and opens the socket; on a failed socket call errno says why.
    SetUp setUp();

    std::unique_ptr<SocketData> socketData;  // owned
    std::string host;
    int port;
    std::string localBuffer;
    unsigned long droppedCount = 0;
};

#endif
