#ifndef DECISION_SAYDECISIONFORM_H
#define DECISION_SAYDECISIONFORM_H

#include "foundation/Vector.h"

#include <string>

// The say requests of one cycle, left by the behaviours and the team roles for the say
// decision. reset clears the request flags and numbers; the data that goes with a flag
// (marked "kept") keeps its value and is read only when its flag is set in the same cycle.
struct SayDecisionForm
{
    SayDecisionForm();
    void reset();

    bool throughPass;              // a through pass is kicked this cycle
    Vector throughPassPoint;       // kept: where the through pass aims
    bool routinBallRequest;        // extra permission for the routine ball message
    bool beforePass;               // a direct or leading pass, or a clear, is kicked
    bool suggestPass;
    float suggestPassDir = 0;      // kept, degrees
    float suggestPassSpeed = 0;    // kept
    float suggestPassWeight = 0;   // kept
    unsigned suggestPassNum = 0;   // kept
    unsigned receiverNum;          // teammate the kick is meant for, 0 none
    unsigned attentionNum;         // teammate to attend to, 0 none
    bool freeKick;
    unsigned freeKickNum = 0;      // kept
    unsigned planStatus;           // last character of the routine ball message
    unsigned interceptNumToSay;    // uniform number going for the ball (+11 to block), 0 none
    unsigned interceptPlayerNum;   // uniform number going for the ball, 0 none
    bool plan;
    std::string planText1;
    std::string planText2;         // kept
    bool radar;                    // a radar report is requested
    unsigned radarCount = 0;       // kept: radar objects, 1..3
    unsigned radarIndex[3] = {0, 0, 0}; // kept: team * 11 + uniform number - 1
    Vector radarVector[3];         // kept: from the predicted ball to the predicted player
};

#endif
