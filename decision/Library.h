#ifndef DECISION_LIBRARY_H
#define DECISION_LIBRARY_H

#include <memory>
#include <string>

#include "decision/WithoutBallSelection.h"

class Command;
class Positioning;
class WorldModel;

// The per-agent context every decision and behaviour reads: the positioning with the
// home points, the role without the ball, and the body command of the previous cycle.
// The top level refreshes it at each body decision.
struct Library
{
    // The positioning reads its formation file here.
    static constexpr const char* DEFAULT_FORMATION_FILE = "./Configs/Formation.conf";

    explicit Library(const WorldModel* worldModel,
                     const std::string& formationFile = DEFAULT_FORMATION_FILE);
    ~Library();

    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    std::unique_ptr<Positioning> positioning; // built once, kept for the whole match
    WithoutBallSelection withoutBallSelection = WOBS_LOOKFORBALL;
    const Command* lastBodyCycleCommand = nullptr; // the previous cycle's body command; not owned
};

#endif
