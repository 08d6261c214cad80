#include "protocol/TackleCommand.h"

#include "protocol/WireText.h"

std::string TackleCommand::toString() const
{
    std::string text;
    // The server reads the argument as a direction relative to the body in its own frame,
    // the program's mirrored in y, as it does the kick's.
    text += "(tackle ";
    WireText::appendFixed(text, -direction);
    // Without the word the server takes the tackle as no foul.
    text += foul ? " true)" : ")";
    return text;
}
