#ifndef PROTOCOL_CHANGEVIEWCOMMAND_H
#define PROTOCOL_CHANGEVIEWCOMMAND_H

#include "protocol/Command.h"
#include "worldmodel/ViewMode.h"

// Sets the width and quality of the agent's view.
class ChangeViewCommand : public Command
{
public:
    ChangeViewCommand(ActionType creator, ViewModeQuality quality, ViewModeWidth width)
        : Command(creator), quality(quality), width(width)
    {
    }

    std::string toString() const override;

    ViewModeQuality getQuality() const { return quality; }
    ViewModeWidth getWidth() const { return width; }

private:
    ViewModeQuality quality;
    ViewModeWidth width;  // a value outside the three widths writes no width word
};

#endif
