#ifndef TESTS_WORLDMODEL_PLAYERRECORDING_H
#define TESTS_WORLDMODEL_PLAYERRECORDING_H

// Reads the recorded player run (tests/fixtures/player-v13.txt) with its ground truth: the
// server parameters and each see message together with the true pose of the player and
// the ball at that step, turned into the program's frame for the right side it played on.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ConfigGroup.h"
#include "foundation/Degree.h"
#include "foundation/Vector.h"
#include "support/MessageStreamFeeder.h"
#include "support/RecordedParameters.h"

namespace recording
{
// The true state at one step, program's frame of the right side: the server's frame is
// mirrored in y and turned by 180 degrees, so (x, y) becomes (-x, y) and a direction d
// becomes 180 - d.
struct Truth
{
    Vector pos{0.0f, 0.0f};
    float headDir = 0.0f; // degrees
    Vector ballPos{0.0f, 0.0f};
};

struct SeeAtStep
{
    int lineNumber = 0;  // 1-based line of the recording
    std::string text;    // the see message
    Truth truth;         // the step of the sense_body before it
};

inline std::vector<std::string> lines(const char* name = "player-v13.txt")
{
    return MessageStreamFeeder::readLines(std::string(FIXTURE_DIR) + "/" + name);
}

// The server_param message as the world model keeps it: one key per parameter (empty when
// the recording has none).
inline ConfigGroup serverParams()
{
    return RecordedParameters().serverParam().value_or(ConfigGroup());
}

// Every see message that follows a sense_body with a truth row (indices 21 and up).
inline std::vector<SeeAtStep> seesWithTruth()
{
    std::map<int, Truth> truthByIndex;
    {
        std::ifstream in(std::string(FIXTURE_DIR) + "/player-v13.truth.txt");
        std::string header;
        std::getline(in, header);
        for (std::string line; std::getline(in, line);)
        {
            std::istringstream row(line);
            int index = 0;
            int cycle = 0;
            float x, y, body, neck, vx, vy, bx, by;
            if (!(row >> index >> cycle >> x >> y >> body >> neck >> vx >> vy >> bx >> by))
                continue;
            Truth truth;
            truth.pos = Vector(-x, y);
            truth.headDir = Degree::normalizeAngle(180.0f - (body + neck));
            truth.ballPos = Vector(-bx, by);
            truthByIndex[index] = truth;
        }
    }
    std::vector<SeeAtStep> result;
    int senseIndex = -1;
    const std::vector<std::string> all = lines();
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        if (all[i].rfind("(sense_body ", 0) == 0)
            ++senseIndex;
        else if (all[i].rfind("(see ", 0) == 0)
        {
            const auto truth = truthByIndex.find(senseIndex);
            if (truth != truthByIndex.end())
                result.push_back(SeeAtStep{static_cast<int>(i + 1), all[i], truth->second});
        }
    }
    return result;
}
} // namespace recording

#endif
