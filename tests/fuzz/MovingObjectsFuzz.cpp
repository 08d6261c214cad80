// Feeds arbitrary bytes as a sense_body message to the body and, entry by entry, as see and
// global-view entries to a player and the ball: no input may crash them, a rejected message
// must leave the body as it was, and every accepted sighting must give a finite position and
// velocity.
#include "foundation/ConfigGroup.h"
#include "foundation/SExpression.h"
#include "worldmodel/Ball.h"
#include "worldmodel/Body.h"
#include "worldmodel/Player.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkFinite(const Vector& v)
{
    // Either coordinate being NaN or infinite fails the check, so one bad component is enough to
    // stop the run.
    check(std::isfinite(v.getX()) && std::isfinite(v.getY()));
}

// The parameters of the default player and ball of a protocol 13 server.
const ConfigGroup& parameters()
{
    // The group is built once, on the first call, and then shared as const by every later input,
    // so one input cannot change the parameters of the next.
    static const ConfigGroup group = [] {
        ConfigGroup g;
        const char* pairs[][2] = {
            {"maxmoment", "180"},        {"minmoment", "-180"},         {"maxpower", "100"},
            {"minpower", "-100"},        {"quantize_step", "0.1"},      {"quantize_step_l", "0.01"},
            {"player_accel_max", "1"},   {"player_decay", "0.4"},       {"player_rand", "0.1"},
            {"player_size", "0.3"},      {"player_speed_max", "1.05"},  {"stamina_max", "8000"},
            {"effort_dec_thr", "0.3"},   {"recover_dec_thr", "0.3"},    {"maxneckang", "90"},
            {"minneckang", "-90"},       {"maxneckmoment", "180"},      {"minneckmoment", "-180"},
            {"catchable_area_l", "1.2"}, {"catchable_area_w", "1"},     {"visible_distance", "3"},
            {"ball_accel_max", "2.7"},   {"ball_decay", "0.94"},        {"ball_rand", "0.05"},
            {"ball_size", "0.085"},      {"ball_speed_max", "3"},       {"kick_power_rate", "0.027"},
            {"kick_rand_factor_l", "1"}, {"kick_rand_factor_r", "1"},   {"stopped_ball_vel", "0.01"},
            {"stamina_inc_max", "45"},   {"inertia_moment", "5"},       {"dash_power_rate", "0.006"},
            {"kickable_margin", "0.7"},  {"kick_rand", "0.1"},          {"extra_stamina", "50"},
            {"effort_max", "1"},         {"effort_min", "0.6"},
        };
        for (const auto& pair : pairs)
            g.add(pair[0], pair[1]);
        return g;
    }();
    return group;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<SExpression> message =
        SExpression::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!message)
        return 0;

    Body body;
    body.setServerParamVars(parameters());
    body.setType(0, parameters());
    // Taken after the parameters and type are set, so it serves both as the reference for a
    // rejected message and as a configured body to return to.
    const Body before = body;
    // The side follows the parity of the input length: 10 bytes give the left side, 11 the right.
    if (body.parseSenseBody(*message, size % 2 == 0 ? SIDE_LEFT : SIDE_RIGHT))
    {
        // These steps run only on an accepted message; after a rejected one the body must be
        // compared untouched, so nothing may advance it first.
        body.simulateByDynamics(false);
        body.completeParseSenseBody();
    }
    else
        check(before.getSenseBodyCycle() == body.getSenseBodyCycle() &&
              before.getStamina() == body.getStamina() && before.getEffort() == body.getEffort() &&
              before.getKickCount() == body.getKickCount() &&
              before.getTackleCount() == body.getTackleCount() &&
              before.getFocusCount() == body.getFocusCount() &&
              before.getFoulCharged() == body.getFoulCharged() &&
              before.getHeadDir() == body.getHeadDir() && before.getVMWidth() == body.getVMWidth() &&
              !body.isKickCountChanged() && !body.isFocusCountChanged());
    // Puts the configured body back, so the updates below start from the same state whether the
    // message was accepted, simulated or rejected.
    body = before;

    for (int i = 0; i < message->size(); ++i)
    {
        const SExpression* entry = message->listAt(static_cast<unsigned int>(i));
        // Elements that are not lists give null here and are skipped, as the parsers below take a
        // reference.
        if (entry == nullptr)
            continue;
        // A new player for each entry keeps one sighting from affecting the next, so a failure
        // depends on a single entry.
        Player player(PM_FULL);
        player.setServerParamVars(parameters());
        player.setType(0, parameters());
        // The number passed runs from 0 to 12 with the input length; 27 bytes, for example, give
        // 1.
        if (player.parse(TI_OPP, static_cast<unsigned int>(size % 13), false, *entry, 2))
        {
            // The update against the body comes before the checks, so they cover the position and
            // velocity it leaves, not just the parsed values.
            player.update(body, PLAY_ON);
            checkFinite(player.getPos());
            checkFinite(player.getVel());
            // Comes after the checks, so the finite test applies to the sighting itself and the
            // simulation is only run.
            player.simulateByDynamics(body);
        }
        // Uses the same player with a later cycle, 3 after 2, so a full-state entry may land on a
        // player that already holds a sighting. Only the position is checked here.
        if (player.parseFullState(TI_TMM, 3, false, *entry, 3))
            checkFinite(player.getPos());

        // The same entry is also offered to a ball, whatever the player made of it, since the
        // readers decide for themselves what they accept.
        Ball ball;
        ball.setServerParamVars(parameters());
        if (ball.parse(*entry, 2))
        {
            ball.update(body);
            checkFinite(ball.getPos());
            checkFinite(ball.getVel());
            ball.simulateByDynamics(body, 2, BS_NONE, 3);
        }
        // As with the player, the global-view form is read into the object that may already have
        // been updated and simulated.
        if (ball.parseFullState(*entry, 3))
            checkFinite(ball.getPos());
    }
    return 0;
}
