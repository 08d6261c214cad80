#ifndef PROTOCOL_CONNECTION_H
#define PROTOCOL_CONNECTION_H

#include <string>

class Command;

// The transport the player and coach runtimes talk to: text messages to and
// from the simulation server, over UDP online or from a queue offline.
class Connection
{
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Prepares the transport; true on success.
    virtual bool init() = 0;
    virtual ~Connection();
    // Sends the wire text of `command` (required; not taken over).
    void send(Command* command);
    // Sends one message.
    virtual void send(const std::string& text) = 0;
    // 1 when a message was stored in `text`, 0 when none is waiting, -1 on a
    // transport error.
    virtual int receive(std::string& text) = 0;
};

#endif
