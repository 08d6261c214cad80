/*
 * Turns a command into its text and passes that to the transport's own send().
 */
#include "protocol/Connection.h"

#include "foundation/Assert.h"
#include "protocol/Command.h"

Connection::~Connection() = default;

void Connection::send(Command* command)
{
    ASSERT(command != nullptr);
    send(command->toString());
}
