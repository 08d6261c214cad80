#ifndef TOOLS_SHOTLIST_H
#define TOOLS_SHOTLIST_H

#include <istream>
#include <string>
#include <vector>

// The shots of the goalkeeper's shot test (tools/shots/shot-test.sh), read from a text file: one
// shot a line, "X Y VX VY" (start point in metres, velocity in metres per cycle, the server's
// global frame: our goal is the left one, at x = -52.5); "#" starts a comment; blank lines
// are skipped.
struct Shot
{
    // Line of the file the shot was read from (1 is the first).
    int line = 0;
    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;

    // Metres from the start point to the centre of our goal (-52.5, 0).
    double distance() const;
};

class ShotList
{
public:
    // Bounds a shot must keep: the start point on the field, the speed not above the
    // server's ball_speed_max (3.0 by default) and above nothing.
    static constexpr double FIELD_HALF_LENGTH = 52.5;
    static constexpr double FIELD_HALF_WIDTH = 34.0;
    static constexpr double MAX_SPEED = 3.0;
    // Our goal: its line, and the posts' y (half the server's goal_width 14.02).
    static constexpr double GOAL_LINE_X = -FIELD_HALF_LENGTH;
    static constexpr double POST_Y = 7.01;
    // Longest line taken, in characters.
    static constexpr std::size_t MAX_LINE = 1000;

    // Reads every shot of `in`; on the first bad line stores "NAME:LINE: what is wrong" in
    // `error` and returns false. A file without a shot is an error too.
    static bool read(std::istream& in, const std::string& name, std::vector<Shot>& shots, std::string& error);
    // The same for the file at `path`, which is also the name in messages.
    static bool readFile(const std::string& path, std::vector<Shot>& shots, std::string& error);
};

#endif
