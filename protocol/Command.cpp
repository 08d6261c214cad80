/*
 * Defines the virtual destructor through which deleting a Command pointer reaches the concrete
 * class.
 */
#include "protocol/Command.h"

Command::~Command() = default;
