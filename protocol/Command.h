#ifndef PROTOCOL_COMMAND_H
#define PROTOCOL_COMMAND_H

#include "protocol/ActionType.h"

#include <string>

// Base of every command sent to the server: knows its wire text and which
// component created it. Commands are handed over by pointer and deleted
// through this base; a concrete command may also be copied as a value.
class Command
{
public:
    explicit Command(ActionType creator) : creator(creator) {}
    virtual ~Command();

    // The exact text the server expects, built afresh on every call. The short
    // texts of the per-cycle commands fit in the string itself: no allocation.
    virtual std::string toString() const = 0;

    ActionType getCreator() const { return creator; }
    // Re-tags a command that one behaviour hands on as its own.
    void setCreator(ActionType newCreator) { creator = newCreator; }

protected:
    // Copies only as a concrete command, never sliced through the base.
    Command(const Command&) = default;
    Command& operator=(const Command&) = default;

private:
    ActionType creator;
};

#endif
