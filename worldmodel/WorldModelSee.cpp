// The world model: see processing (parsing, merging seen and remembered players, unseen
// objects, view-part counters).

#include "worldmodel/WorldModel.h"

#include <cmath>

#include "foundation/Assert.h"
#include "foundation/Basics.h"
#include "foundation/SExpression.h"
#include "worldmodel/Body.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/FieldLine.h"
#include "worldmodel/WorldModelDetail.h"

namespace
{
// A view part counts as seen from this coverage on.
constexpr float VIEW_PART_SEEN = 0.75f;
// getSeeDeltaCycle: a direction this close to a part (degrees) takes its count alone; up
// to PART_REACH it is blended with the neighbour on its side.
constexpr float PART_EXACT = 5.0f;
// initViewPartDirs sets the parts 40 degrees apart, so the nearest part is at most 20 degrees
// away. A reach below 20 would leave directions between two parts that match neither.
constexpr float PART_REACH = 22.0f;
// Unseen objects are pushed this far (metres) beyond the visible distance, and turned
// this far (degrees) beyond the view cone's edge.
constexpr float OUT_OF_VIEW_MARGIN = 0.2f;
// Used on both sides of the edge: a player must be this far inside the cone to be turned at all,
// and then lands this far outside it.
constexpr float OUT_OF_ANGLE_MARGIN = 5.0f;
// Within these distances (metres) the agent would have identified an unseen player at all.
constexpr float FULL_ANGLE_RANGE = 18.0f;
// The wider range applies to half players, whose team is known but not their number.
constexpr float HALF_ANGLE_RANGE = 38.0f;
// Two records overlap within their deviations plus this (metres).
constexpr float OVERLAP_MARGIN = 1.0f;
// The opponents' goalkeeper may stand this close (metres) in the catch area unseen.
constexpr float GOALIE_UNSEEN_DISTANCE = 1.5f;
} // namespace

using worldmodel_detail::mainLog;

// ---------------------------------------------------------------------------------------
// See processing

void WorldModel::resetObjects()
{
    // The ball as it was before this message. updateObjects needs these three values at its end,
    // when the ball itself has already been overwritten, to judge whether somebody played it.
    ballPosBeforeSee = ball->getPos();
    ballVelBeforeSee = ball->getVel();
    ballSeeTimeBeforeSee = ball->getSeeTime();
    // With the counters at zero, parseIntoNextSlot refills each landmark table from its first
    // slot, and updateObjects ignores slots beyond the new counts.
    flagsNum = 0;
    goalsNum = 0;
    linesNum = 0;
    // The ready flags tell updateObjects which records this message filled. They must be cleared
    // before parseSee runs; a flag left over would make an old record count as seen again.
    ball->setReadyToUpdate(false);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            fullPlayer(team, i).setReadyToUpdate(false);
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            halfPlayer(team, i).setReadyToUpdate(false);
    // Quarter players have neither team nor number, so they are not carried from one see message
    // to the next.
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
    {
        quarterPlayer(i).setReadyToUpdate(false);
        quarterPlayer(i).kill();
    }
    // A half player the agent should see now is either in this message again or gone.
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        for (int team = TI_TMM; team <= TI_OPP; ++team)
        {
            // Judged with the body's position as held before this message, since the body is
            // updated only later, in updateObjects.
            Player& half = halfPlayer(team, i);
            if (half.isAlive() &&
                half.canBodySee(body->getPos(), body->getViewAngle(), body->getVisibleDistance()))
                half.kill();
        }
}

// Reads the message into the records without computing positions; that is left to updateObjects. A
// bad header returns false before anything is changed. A bad entry is skipped and the rest still
// read, so false can also mean a partly read message.
bool WorldModel::parseSee(const SExpression& message)
{
    const std::optional<int> time = message.intAt(1);
    if (!message.isAtomAt(0, "see") || !time || *time < 0)
        return false;
    // Only stored here: the objects below are stamped with curTime, not with this number.
    seeCycle = static_cast<unsigned int>(*time);

    bool allRead = true;
    // Elements 0 and 1 are the word "see" and the cycle, so the entries start at 2.
    for (int i = 2; i < message.size(); ++i)
    {
        // Each entry is a list whose first element is again a list, the object's name, as in ((b)
        // 10 0). The chain of null checks lets any other shape end as a null word.
        const SExpression* entry = message.listAt(static_cast<unsigned int>(i));
        const SExpression* name = entry != nullptr ? entry->listAt(0) : nullptr;
        const SExpAtomic* word = name != nullptr ? name->atomAt(0) : nullptr;
        if (word == nullptr || word->asString().empty())
        {
            allRead = false;
            continue;
        }
        bool read = false;
        // The first letter of the name decides the kind. For ball and player the capital form is
        // parsed like the small one.
        switch (word->asString()[0])
        {
        case 'b':
        case 'B':
            read = parseBall(*entry);
            break;
        case 'p':
        case 'P':
            read = parsePlayer(*entry);
            break;
        case 'f':
            read = parseFlag(*entry);
            break;
        case 'g':
            read = parseGoal(*entry);
            break;
        case 'l':
            read = parseLine(*entry);
            break;
        case 'F':
        case 'G':
        case 'L':
            // Landmarks behind the agent, nameless: nothing to locate by.
            read = true;
            break;
        // An unknown letter leaves read false, so the whole message is reported as not fully read.
        default:
            break;
        }
        allRead = allRead && read;
    }
    return allRead;
}

namespace
{

// Fills the next free slot of a landmark table from a see entry, the landmark's id taken
// from the entry's name; a full table, an unknown name or a malformed entry fills nothing.
template <class Landmark, std::size_t N>
bool parseIntoNextSlot(const SExpression& entry, const FieldData& fieldData,
                       int (FieldData::*idOf)(const SExpression&) const,
                       std::array<std::unique_ptr<Landmark>, N>& table, unsigned int& used,
                       unsigned int time)
{
    // The check on used comes before any access to the table, so a surplus landmark cannot index
    // past its end.
    const SExpression* name = entry.listAt(0);
    if (name == nullptr || used >= N)
        return false;
    const int id = (fieldData.*idOf)(*name);
    // The id is tested first, so an unknown name never reaches the slot's parse.
    if (id == FieldData::NO_ID || !table[used]->parse(id, entry, time))
        return false;
    // Counted only after a successful parse: a slot whose parse failed stays free and is taken by
    // the next entry, which keeps the first used slots gapless.
    ++used;
    return true;
}

} // namespace

bool WorldModel::parseFlag(const SExpression& entry)
{
    return parseIntoNextSlot(entry, fieldData, &FieldData::getFlagId, fieldFlags, flagsNum,
                             curTime);
}

bool WorldModel::parseGoal(const SExpression& entry)
{
    return parseIntoNextSlot(entry, fieldData, &FieldData::getGoalId, fieldGoals, goalsNum,
                             curTime);
}

bool WorldModel::parseLine(const SExpression& entry)
{
    return parseIntoNextSlot(entry, fieldData, &FieldData::getLineId, fieldLines, linesNum,
                             curTime);
}

bool WorldModel::parseBall(const SExpression& entry)
{
    return ball->parse(entry, curTime);
}

// The length of the name tells how much was recognised, and so which table the entry goes to. (p)
// is a quarter player, (p "Team") a half player of that team, and (p "Team" 7) the full player in
// slot 6. A fourth element marks the goalkeeper.
bool WorldModel::parsePlayer(const SExpression& entry)
{
    const SExpression* name = entry.listAt(0);
    if (name == nullptr)
        return false;
    TeamId team = TI_UNKNOWN;
    unsigned int number = 0;
    bool goalie = false;
    if (name->size() >= 2)
    {
        const SExpAtomic* teamName = name->atomAt(1);
        if (teamName == nullptr)
            return false;
        // The atom is compared with the team name in its quoted form. Every name other than our
        // own counts as the opponents'.
        team = teamName->asString() == quotedTeamName ? TI_TMM : TI_OPP;
    }
    if (name->size() >= 3)
    {
        const std::optional<int> read = name->intAt(2);
        // The range check protects the index number - 1 below, and keeps 0 free to mean that no
        // number was seen.
        if (!read || *read < 1 || *read > static_cast<int>(TEAM_SIZE))
            return false;
        number = static_cast<unsigned int>(*read);
    }
    if (name->size() >= 4)
    {
        if (!name->isAtomAt(3, "goalie"))
            return false;
        goalie = true;
    }

    Player* record = nullptr;
    if (team == TI_UNKNOWN)
    {
        // Both tests are needed: isValid protects a record still in use, and isReadyToUpdate one
        // that an earlier entry of this same message has filled but updateObjects has not yet
        // processed.
        for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT && record == nullptr; ++i)
            if (!quarterPlayer(i).isValid() && !quarterPlayer(i).isReadyToUpdate())
                record = &quarterPlayer(i);
    }
    else if (number != 0)
    {
        // The agent never sees itself: such an entry would overwrite its own body.
        if (team == TI_TMM && isOwnSlot(number - 1))
            return false;
        // Full players have a fixed slot by number, so no search is needed and a new sighting
        // replaces the old one.
        record = &fullPlayer(team, number - 1);
    }
    else
    {
        // Half players have no fixed slot: the first free one of the team is taken, so the index
        // says nothing about who the player is.
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM && record == nullptr; ++i)
            if (!halfPlayer(team, i).isValid() && !halfPlayer(team, i).isReadyToUpdate())
                record = &halfPlayer(team, i);
    }
    // No free record: the table is full and the entry is dropped.
    if (record == nullptr)
        return true;
    return record->parse(team, number, goalie, entry, curTime);
}

// Turns the parsed entries into positions. The order matters: landmarks, then the body located
// from them, then ball and players relative to the body, then the merging, and last the judgements
// that compare the ball with its state before the message.
void WorldModel::updateObjects()
{
    for (unsigned int i = 0; i < flagsNum; ++i)
        fieldFlags[i]->update(fieldData);
    for (unsigned int i = 0; i < goalsNum; ++i)
        fieldGoals[i]->update(fieldData);
    for (unsigned int i = 0; i < linesNum; ++i)
        fieldLines[i]->update(fieldData);
    // Gets the same counts as the loops above, so landmarks left in higher slots from earlier
    // messages are not used.
    body->update(flagView.data(), goalView.data(), lineView.data(), flagsNum, goalsNum,
                 linesNum);

    // Kept in a variable because the choice of the back-pass judgement at the end depends on it
    // too.
    const bool ballSeen = ball->isReadyToUpdate();
    if (ballSeen)
        ball->update(*body);
    else if (ball->isValid())
        ball->virtualUpdate(*body);
    // Comes after the ball's update, which may have given it a velocity again; in the goal modes
    // the ball must stay at rest.
    holdBallAfterGoal();

    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
    {
        // The agent's own slot is left out of the virtual update: its record is the body, updated
        // above.
        Player& player = fullPlayer(TI_TMM, i);
        if (player.isReadyToUpdate())
            player.update(*body, playMode);
        else if (!isOwnSlot(i) && player.isAlive())
            player.virtualUpdate(*body);
    }
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
    {
        Player& player = fullPlayer(TI_OPP, i);
        if (player.isReadyToUpdate())
            player.update(*body, playMode);
        else if (player.isAlive())
            player.virtualUpdate(*body);
    }
    // Shared by half and quarter players: a record filled by this message is updated from it, an
    // older one still valid is only brought into line with the new body state.
    const auto updatePartial = [this](Player& player) {
        if (player.isReadyToUpdate())
            player.update(*body, playMode);
        else if (player.isValid())
            player.virtualUpdate(*body);
    };
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            updatePartial(halfPlayer(team, i));
    for (unsigned int i = 0; i < QUARTER_PLAYER_COUNT; ++i)
        updatePartial(quarterPlayer(i));

    // Needs all positions and deviations of this message in place, since it compares records with
    // each other.
    completeUpdateObjects();
    if (setPlayTaker.isTaker()
        && SetPlayTaker::isPlayedByOther(*this, ballPosBeforeSee, ballVelBeforeSee, ballSeeTimeBeforeSee))
        setPlayTaker.touchedByOther();
    // With the ball seen, the judgement compares its new velocity with the one before the message;
    // without it there is no new velocity to compare.
    if (ballSeen)
        setBackPassAfterSee(ballVelBeforeSee);
    else
        setBackPassAfterSeeWithoutBall();
}

// Tests whether two records may be the same player. With deviations of 0.5 and 1.5 they overlap up
// to 0.5 + 1.5 + 1.0 = 3.0 metres apart.
bool WorldModel::overlap(const Player& a, const Player& b)
{
    return a.getPos().getDistanceTo(b.getPos()) <=
           a.getPosDeviation() + b.getPosDeviation() + OVERLAP_MARGIN;
}

// The record that knows more about the player's identity survives as `into`. `from` is killed so
// that one player is not held twice and later steps pass over it.
void WorldModel::mergePlayer(Player& from, Player& into)
{
    into.setByAnotherPlayer(from, *body);
    from.kill();
}

// Matches anonymous sightings to remembered players, then moves what stayed unseen out of view. A
// match must be unique in both directions; a doubtful one is left as separate records. Quarter
// players are merged into half players before half players go into full ones, so a sighting can
// climb both steps in one call.
void WorldModel::completeUpdateObjects()
{
    const auto seen = [this](const Player& player) { return player.getSeeTime() == curTime; };

    // 1. A stale half player that overlaps exactly one fresh half player of its team is
    // that player: the fresh record stands for it from now on.
    for (int team = TI_TMM; team <= TI_OPP; ++team)
        for (unsigned int j = 0; j < HALF_PLAYERS_PER_TEAM; ++j)
        {
            Player& stale = halfPlayer(team, j);
            if (!stale.isValid() || seen(stale))
                continue;
            Player* fresh = nullptr;
            unsigned int found = 0;
            for (unsigned int k = 0; k < HALF_PLAYERS_PER_TEAM; ++k)
            {
                Player& other = halfPlayer(team, k);
                if (other.isValid() && seen(other) && overlap(stale, other))
                {
                    // Counting goes on after the first hit, because two candidates make the match
                    // ambiguous. The pointer is used only when the count is exactly one.
                    ++found;
                    fresh = &other;
                }
            }
            if (found != 1)
                continue;
            bool contested = false;
            for (unsigned int k = 0; k < HALF_PLAYERS_PER_TEAM && !contested; ++k)
            {
                const Player& other = halfPlayer(team, k);
                // Another stale record near the same fresh one makes it unclear which of the two
                // was seen, so both stay. The test k != j is needed because the stale record
                // itself overlaps the fresh one.
                contested = k != j && other.isValid() && !seen(other) && overlap(other, *fresh);
            }
            if (!contested)
                stale.kill();
        }

    // Whether another valid quarter player than `self` overlaps `record`.
    const auto quarterContests = [this](const Player& self, const Player& record) {
        for (unsigned int r = 0; r < QUARTER_PLAYER_COUNT; ++r)
        {
            // Compared by address, as quarter players carry no identity of their own. Those
            // already merged are no longer valid and so contest nothing.
            const Player& other = quarterPlayer(r);
            if (&other != &self && other.isValid() && overlap(other, record))
                return true;
        }
        return false;
    };

    // 2. Quarter players into the one unseen half player they overlap.
    for (unsigned int q = 0; q < QUARTER_PLAYER_COUNT; ++q)
    {
        Player& quarter = quarterPlayer(q);
        if (!quarter.isValid())
            continue;
        Player* half = nullptr;
        unsigned int found = 0;
        for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
            for (int team = TI_TMM; team <= TI_OPP; ++team)
            {
                // Both teams are searched, since a quarter player's team is unknown.
                Player& candidate = halfPlayer(team, i);
                if (candidate.isValid() && !seen(candidate) && overlap(candidate, quarter))
                {
                    ++found;
                    half = &candidate;
                }
            }
        // The count is tested first, so the pointer is set whenever it is dereferenced.
        if (found == 1 && !quarterContests(quarter, *half))
            mergePlayer(quarter, *half);
    }

    // 3. Quarter players into the one unseen full player they overlap.
    for (unsigned int q = 0; q < QUARTER_PLAYER_COUNT; ++q)
    {
        // Only quarter players that found no half player in step 2 are still valid here.
        Player& quarter = quarterPlayer(q);
        if (!quarter.isValid())
            continue;
        Player* full = nullptr;
        unsigned int found = 0;
        for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            for (int team = TI_TMM; team <= TI_OPP; ++team)
            {
                Player& candidate = fullPlayer(team, i);
                // isBody keeps the agent's own record out: a player seen close by must not be
                // merged into the agent itself.
                if (!candidate.isBody() && candidate.isAlive() && !seen(candidate) &&
                    overlap(candidate, quarter))
                {
                    ++found;
                    full = &candidate;
                }
            }
        if (found == 1 && !quarterContests(quarter, *full))
            mergePlayer(quarter, *full);
    }

    // 4. Half players into the one unseen full player of their team they overlap.
    for (unsigned int l = 0; l < HALF_PLAYERS_PER_TEAM; ++l)
        for (int team = TI_TMM; team <= TI_OPP; ++team)
        {
            Player& half = halfPlayer(team, l);
            if (!half.isValid())
                continue;
            Player* full = nullptr;
            unsigned int found = 0;
            for (unsigned int i = 0; i < TEAM_SIZE; ++i)
            {
                // Only the half player's own team is searched, because its team was recognised.
                Player& candidate = fullPlayer(team, i);
                if (!candidate.isBody() && candidate.isAlive() && !seen(candidate) &&
                    overlap(candidate, half))
                {
                    ++found;
                    full = &candidate;
                }
            }
            if (found != 1)
                continue;
            bool contested = false;
            for (unsigned int k = 0; k < HALF_PLAYERS_PER_TEAM && !contested; ++k)
            {
                const Player& other = halfPlayer(team, k);
                // Unlike in step 1, any other valid half player of the team contests the match,
                // whether seen now or remembered.
                contested = k != l && other.isValid() && overlap(other, *full);
            }
            if (!contested)
                mergePlayer(half, *full);
        }

    // 5. Unseen full players leave the region where the agent would have seen them.
    for (unsigned int i = 0; i < TEAM_SIZE; ++i)
    {
        Player& ours = fullPlayer(TI_TMM, i);
        if (!ours.isBody() && ours.isAlive() && !seen(ours))
            putOutUnseenPlayer(ours, FULL_ANGLE_RANGE);
        // No isBody test here: the agent's own record is among the teammates.
        Player& theirs = fullPlayer(TI_OPP, i);
        if (theirs.isAlive() && !seen(theirs))
            putOutUnseenPlayer(theirs, FULL_ANGLE_RANGE);
    }

    // 6. Unseen half players likewise, within the wider range of recognising a team.
    for (unsigned int i = 0; i < HALF_PLAYERS_PER_TEAM; ++i)
        for (int team = TI_TMM; team <= TI_OPP; ++team)
        {
            Player& half = halfPlayer(team, i);
            if (half.isValid() && !seen(half))
                putOutUnseenPlayer(half, HALF_ANGLE_RANGE);
        }

    // 7. The ball is sensed all around within the visible distance, but has no angle step.
    if (ball->isValid() && ball->getSeeTime() != curTime)
    {
        putOutOfVisibleDistance(*ball);
        changePosDevBySee(*ball);
    }
}

// The distance step comes first, so the angle step tests the distance after the push. The
// deviation comes last because it depends on the final position. With a view angle of 45 degrees
// to each side, only players within 40 degrees of the head's direction are turned; one beyond
// angleRange may stay in the cone, as he could be there without being identified.
void WorldModel::putOutUnseenPlayer(Player& player, float angleRange)
{
    putOutOfVisibleDistance(player);
    if (std::fabs(player.getHeadVec().getDirection()) < body->getViewAngle() - OUT_OF_ANGLE_MARGIN &&
        player.getAbsVec().getMagnitude() < angleRange)
        putOutOfVisibleAngle(player);
    changePosDevBySee(player);
}

void WorldModel::logObjectName(const Object& object) const
{
    LogStream& log = mainLog();
    const Player* player = dynamic_cast<const Player*>(&object);
    if (player == nullptr)
        log << "ball";
    else
        log << "player " << static_cast<int>(player->getTeamId()) << " " << player->getUniNum();
}

void WorldModel::putOutOfVisibleDistance(Object& object)
{
    const float visibleDistance = body->getVisibleDistance();
    // An object exactly at the visible distance stays where it is. So does one whose distance is
    // not a number, since the comparison is then false.
    if (!(visibleDistance > object.getAbsVec().getMagnitude()))
        return;
    // The object moves straight outwards: with a visible distance of 3.0, one remembered at 1.0
    // metre ends at 3.2 in the same direction.
    const float length = visibleDistance + OUT_OF_VIEW_MARGIN;
    object.setAbsVec().setAsPolar(length, object.getAbsVec().getDirection());
    object.setBodyVec().setAsPolar(length, object.getBodyVec().getDirection());
    object.setHeadVec().setAsPolar(length, object.getHeadVec().getDirection());
    // The position is derived from the vector relative to the body and must be set again after it,
    // or the two would disagree.
    object.setPos() = body->getPos() + object.getAbsVec();

    LogStream& log = mainLog();
    if (log.isOutValid())
    {
        log << "Complete updates: ";
        logObjectName(object);
        log << " putted out of sense area." << std::endl;
    }
}

void WorldModel::putOutOfVisibleAngle(Object& object)
{
    const float direction = object.getHeadVec().getDirection();
    LogStream& log = mainLog();
    log << "obj.angle: " << direction << std::endl;
    const float edge = body->getViewAngle() + OUT_OF_ANGLE_MARGIN;
    // Turns towards the nearer edge. With a view angle of 45 the target is 50: a direction of 20
    // is turned by 30, one of -20 by -30. A direction of exactly 0 goes to the negative side.
    const float turn = (direction > 0.0f ? edge : -edge) - direction;
    // All three vectors take the same turn, which keeps them consistent and leaves the distance
    // unchanged.
    object.setAbsVec().rotate(turn);
    object.setBodyVec().rotate(turn);
    object.setHeadVec().rotate(turn);
    object.setPos() = body->getPos() + object.getAbsVec();

    if (log.isOutValid())
    {
        log << "Complete updates: ";
        logObjectName(object);
        log << " putted out of visible angle." << std::endl;
    }
}

// Shrinks the deviation so that the circle of possible positions does not reach into the area
// where the object would have been sensed. The condition holds just when the new value is smaller,
// so this never widens the deviation.
void WorldModel::changePosDevBySee(Object& object)
{
    const float distance = object.getAbsVec().getMagnitude();
    const float deviation = object.getPosDeviation();
    const Player* player = dynamic_cast<const Player*>(&object);
    if (player != nullptr && player->isGoalie() && player->getTeamId() == TI_OPP)
    {
        // For the opponents' goalkeeper the fixed distance replaces the visible distance. At 4.0
        // metres with a deviation of 3.0, 4.0 is below 4.7 and the deviation becomes 2.3.
        if (distance < deviation + GOALIE_UNSEEN_DISTANCE + OUT_OF_VIEW_MARGIN)
            object.setPosDeviation(distance - GOALIE_UNSEEN_DISTANCE - OUT_OF_VIEW_MARGIN);
        return;
    }
    const float visibleDistance = body->getVisibleDistance();
    // At 5.0 metres with a visible distance of 3.0 and a deviation of 4.0, 5.0 is below 7.2 and
    // the deviation becomes 1.8.
    if (distance < visibleDistance + deviation + OUT_OF_VIEW_MARGIN)
        object.setPosDeviation(distance - visibleDistance - OUT_OF_VIEW_MARGIN);
}

// Restarts the count of every part this message covered well enough.
// updateSeeDeltaCyclesAfterSenseBody raises the counts again, so each tells how many cycles ago
// its part was last seen, up to VIEW_PART_CYCLE_MAX.
void WorldModel::updateSeeDeltaCyclesAfterSee()
{
    for (unsigned int i = 0; i < VIEW_PART_COUNT; ++i)
        if (getSeeViewPartValue(i, body->getHeadDir(), body->getViewAngle()) >= VIEW_PART_SEEN)
            viewPartCycle[i] = 0;
}

float WorldModel::getSeeViewPartValue(unsigned int part, float direction, float halfViewAngle) const
{
    ASSERT(part < VIEW_PART_COUNT);
    // How far (degrees) the part's own 45-degree width reaches beyond the view cone.
    const float beyond =
        std::fabs(Degree::getDeltaAngle(viewPartDir[part], direction)) + 22.5f - halfViewAngle;
    // The value falls from 1 at 0 degrees to 0.75 at 10, then to 0 at 45. With a half view angle
    // of 45, a part 32.5 degrees off the view direction gives 32.5 + 22.5 - 45 = 10, the limit for
    // counting as seen.
    if (beyond <= 10.0f)
        return Basics::reRate(beyond, 0.0f, 10.0f, VIEW_PART_SEEN, 1.0f, RRM_DESCENDING);
    return Basics::reRate(beyond, 10.0f, 45.0f, 0.0f, VIEW_PART_SEEN, RRM_DESCENDING);
}

// Tells how many cycles ago a direction was seen. The weight is the neighbour's share and does not
// depend on the angle: with 0.25, a part count of 4 and a neighbour's of 8, the result is 0.75 * 4
// + 0.25 * 8 = 5.
float WorldModel::getSeeDeltaCycle(float direction, float weight) const
{
    for (unsigned int i = 0; i < VIEW_PART_COUNT; ++i)
    {
        const float delta = Degree::getDeltaAngle(direction, viewPartDir[i]);
        if (std::fabs(delta) < PART_EXACT)
            return static_cast<float>(viewPartCycle[i]);
        // Near the middle between two parts both can be within reach; the one with the lower index
        // is then taken.
        if (std::fabs(delta) < PART_REACH)
        {
            // The parts form a ring, so the last one's neighbour is part 0. The count is added
            // before subtracting 1 because i is unsigned: for part 0 of nine this gives 8, where 0
            // - 1 would wrap to a huge number.
            const unsigned int neighbour =
                delta > 0.0f ? (i + 1) % VIEW_PART_COUNT : (i + VIEW_PART_COUNT - 1) % VIEW_PART_COUNT;
            return (1.0f - weight) * static_cast<float>(viewPartCycle[i]) +
                   weight * static_cast<float>(viewPartCycle[neighbour]);
        }
    }
    // Only a direction that is no number gets here: nothing is known about it.
    return static_cast<float>(VIEW_PART_CYCLE_MAX);
}
