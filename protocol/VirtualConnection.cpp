/*
 * Queues texts in memory: addMessage appends a copy, receive moves the oldest out before popping
 * it, and send does nothing.
 */
#include "protocol/VirtualConnection.h"

#include <utility>

VirtualConnection::~VirtualConnection() = default;

void VirtualConnection::send(const std::string&)
{
}

int VirtualConnection::receive(std::string& text)
{
    if (messages.empty())
        return 0;
    text = std::move(messages.front());
    messages.pop_front();
    return 1;
}

void VirtualConnection::addMessage(const std::string& text)
{
    messages.push_back(text);
}
