/*
 * Includes the lane engine header through a macro naming its path.
 */
#pragma once

#define WRONG_HEADER "engine/lane/LaneEngine.h"
#include WRONG_HEADER
