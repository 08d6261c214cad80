/*
 * Ties the positioning's lifetime to the per-agent context.
 */
#include "decision/Library.h"

#include "withoutball/Positioning.h"

Library::Library(const WorldModel* worldModel, const std::string& formationFile)
    : positioning(std::make_unique<Positioning>(worldModel, formationFile))
{
}

// Defined here because deleting through unique_ptr needs Positioning complete; the header only
// forward-declares it.
Library::~Library() = default;
