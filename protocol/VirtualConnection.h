#ifndef PROTOCOL_VIRTUALCONNECTION_H
#define PROTOCOL_VIRTUALCONNECTION_H

#include <deque>
#include <string>

#include "protocol/Connection.h"

// The connection of offline replay: hands out queued server messages first in,
// first out, and drops everything the player sends.
class VirtualConnection : public Connection
{
public:
    VirtualConnection() = default;

    using Connection::send;

    bool init() override { return true; }
    ~VirtualConnection() override;
    void send(const std::string& text) override;
    // 1 with the oldest queued message; 0, `text` untouched, when none is left.
    int receive(std::string& text) override;

    void addMessage(const std::string& text);

private:
    std::deque<std::string> messages;
};

#endif
