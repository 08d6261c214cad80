#ifndef SKILLS_GOTOMODE_H
#define SKILLS_GOTOMODE_H

// What a go-to-point skill decided to send this cycle.
enum GotoMode : int
{
    GM_DASH = 5,
    GM_NONE = 7, // no command; also the value before deciding
    GM_TURN = 13
};

#endif
