#pragma once

#include "engine/lane/LaneEngine.h"
