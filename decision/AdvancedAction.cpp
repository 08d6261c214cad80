/*
 * Defines the virtual destructor shared by the scored behaviours.
 */
#include "decision/AdvancedAction.h"

AdvancedAction::~AdvancedAction() = default;
