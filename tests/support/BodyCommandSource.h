#ifndef TESTS_SUPPORT_BODYCOMMANDSOURCE_H
#define TESTS_SUPPORT_BODYCOMMANDSOURCE_H

class Body;
class Command;

// The agent's last body command at each sense_body, as the runtime would keep it.
class BodyCommandSource
{
public:
    virtual ~BodyCommandSource() = default;
    // The command sent in the cycle that this sense_body closes, or null when none was
    // sent or the counters show that it was lost. The body has parsed the message already.
    // The pointer stays valid until the next call.
    virtual const Command* lastBodyCommand(const Body& body) = 0;
};

#endif
