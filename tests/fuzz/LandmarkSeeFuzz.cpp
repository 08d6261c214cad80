// Feeds arbitrary bytes as a see message to the landmark readers and the position
// estimator: no input may crash them, and every accepted sighting must give a finite
// position and deviation.
#include "foundation/SExpression.h"
#include "worldmodel/FieldData.h"
#include "worldmodel/FieldFlag.h"
#include "worldmodel/FieldGoal.h"
#include "worldmodel/FieldLine.h"
#include "worldmodel/PossiblePoints.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace
{

void check(bool condition)
{
    // A trap stops the process at once, so the fuzzer records the input as a crash, and unlike
    // assert it stays active when NDEBUG is defined.
    if (!condition)
        __builtin_trap();
}

void checkFinite(const Vector& v, float deviation)
{
    check(std::isfinite(v.getX()) && std::isfinite(v.getY()) && std::isfinite(deviation));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<SExpression> message =
        SExpression::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!message)
        return 0;
    FieldData field;
    // The parity of the input length picks the side, so both signs are exercised without using up
    // any input bytes.
    field.setRightSideRate(size % 2 == 0 ? 1 : -1);
    std::vector<FieldFlag> flags;
    // Each entry adds at most one flag, so the message size is enough room for all of them.
    flags.reserve(static_cast<std::size_t>(message->size()));
    const PossiblePoints::Prediction prediction{Vector(1, 2), Vector(0.5f, -0.2f), 0.1f, 1.0f};
    for (int i = 0; i < message->size(); ++i)
    {
        const SExpression* entry = message->listAt(static_cast<unsigned int>(i));
        // An entry that is not a list, or whose first element is not a list, has no name and is
        // skipped.
        const SExpression* name = entry != nullptr ? entry->listAt(0) : nullptr;
        if (name == nullptr)
            continue;
        FieldFlag flag;
        if (flag.parse(field.getFlagId(*name), *entry, 1))
        {
            flag.update(field);
            flags.push_back(flag);
        }
        FieldGoal goal;
        if (goal.parse(field.getGoalId(*name), *entry, 1))
            goal.update(field);
        // Runs whether or not the see form was accepted, and its result is ignored: this call is
        // only exercised, not checked.
        goal.parseFullState(field.getGoalId(*name), *entry, 1);
        FieldLine line;
        if (line.parse(field.getLineId(*name), *entry, 1))
            line.update(field);

        // The sighting is parsed without looking up the name, so an entry that names no known
        // landmark can still reach the estimator.
        Object seen;
        if (seen.parse(*entry, 1))
        {
            float deviation = 0;
            const Vector pos = possiblePoints.estimateBySee(
                PossiblePoints::BALL_CELL_SIZE, seen.getSeeDistance(), seen.getSeeDirection(), 30,
                Vector(-3, 4), 0.1f, prediction, deviation);
            checkFinite(pos, deviation);
        }
    }
    if (!flags.empty())
    {
        // The addresses are taken only after the loop has filled flags, since a vector that grows
        // can move its elements and leave earlier pointers dangling.
        std::vector<const FieldFlag*> pointers;
        for (const FieldFlag& flag : flags)
            pointers.push_back(&flag);
        float deviation = 0;
        const Vector pos = possiblePoints.estimateByFlags(
            pointers.data(), static_cast<int>(pointers.size()), -45, 0.1f, prediction, deviation);
        checkFinite(pos, deviation);
    }
    return 0;
}
