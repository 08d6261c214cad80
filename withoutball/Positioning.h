#ifndef WITHOUTBALL_POSITIONING_H
#define WITHOUTBALL_POSITIONING_H

#include <array>
#include <memory>
#include <string>

#include "foundation/Point.h"
#include "protocol/Command.h"
#include "withoutball/Formations.h"

class Player;
class WorldModel;

// The team's strategic positioning: reads the formation file and keeps every player's
// home point, recomputed from the ball's position at each body decision, and takes the
// agent towards its place for the current play mode.
class Positioning
{
public:
    // Posts 1..11 (post number = uniform number) and the anchor slots of the home tables.
    static constexpr unsigned int POST_COUNT = 11;
    static constexpr unsigned int ANCHOR_SLOTS = 11;

    Positioning(const WorldModel* worldModel, const std::string& formationFile);
    ~Positioning();

    Positioning(const Positioning&) = delete;
    Positioning& operator=(const Positioning&) = delete;

    // Recomputes every player's home point from the ball's position.
    void setHomePoints();
    // That player's home point as last set by setHomePoints (uniform number 1..11); (0, 0)
    // for any other number.
    Point getHomePoint(unsigned int uniformNumber) const;
    // A new command (creator AT_NONE) that takes the agent towards its place for the
    // current play mode; the caller owns it. Never null.
    std::unique_ptr<Command> getPositioningCommand(Point homePoint) const;

    // The 0-based form of getHomePoint; (0, 0) for an index out of range.
    Point getBasicPos(unsigned int index) const;
    // Writes the built-in anchor tables (the normal ones, not the deep ones).
    void setSimplePos();
    // The x the centre backs (posts 3 and 4) may not pass by more than 2 (7 near the goal).
    float getMaxXFor34() const;
    // Kept for symmetry with the defensive rules; does nothing.
    void makeOffensivePositions() {}
    // The formation file's strategic position of a player (-1: the agent) for the ball.
    Point getFormationPoint(int uniformNumber, FormationT formation) const;

    // The set-play overrides and the back-line spacing, near the end of setHomePoints.
    void makeDefensivePositions();
    // The defensive shape against an opponent's free kick or corner kick.
    void Pos_Strategy();
    // The ball's third of the field: 1 up to x -17, 2 up to x 17, 3 beyond.
    int getBallPosCount() const;
    // The first opponent (numbers 2..11) within 5 m of the player; number 11 when none is.
    Player oppBlock(const Player& player) const;

    // The agent's place while our goalkeeper restarts.
    Point getTmmGoalieKickHome() const;
    // The agent's place while the opponents' goalkeeper restarts; target for the posts
    // without a fixed place.
    Point getOppGoalieKickHome(Point target) const;
    // The agent's place for the opponents' back-pass free kick.
    Point getBackPasPos() const;

    // The dash-power cap of the agent's post for the target (server power).
    float getDashPowerCap(Point target) const;
    // The body direction the agent takes at the target in play-on (degrees).
    float getFinalAngle(Point target) const;

    float getOppOffsideLine() const { return oppOffsideLine; }
    bool isBodyAligned() const { return bodyAligned; }
    const Formations& getFormations() const { return formations; }

private:
    // Whether the fastest player of the current intercept race is an opponent.
    bool isOppOnBall() const;
    // Home point of post p (1..11) for reading and writing.
    Point& home(unsigned int post) { return homePoints[post - 1]; }
    // The back-line spacing against where the defenders stand.
    void spaceBackLine();

    std::array<float, ANCHOR_SLOTS> ballYRates{};        // share of the ball's y
    std::array<Point, ANCHOR_SLOTS> anchorBallPos{};     // only x is read
    std::array<Point, POST_COUNT> homePoints{};          // index post - 1, metres
    std::array<std::array<Point, POST_COUNT>, ANCHOR_SLOTS> anchorHomes{};
    float oppOffsideLine = 0.0f;                         // x, metres
    bool bodyAligned = false;                            // once set, never cleared
    const WorldModel* worldModel;                        // not owned
    Formations formations;
};

#endif
