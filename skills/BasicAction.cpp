/*
 * Gives the skills' base its virtual destructor, so deletion through BasicAction runs derived
 * cleanup.
 */
#include "skills/BasicAction.h"

BasicAction::~BasicAction() = default;
