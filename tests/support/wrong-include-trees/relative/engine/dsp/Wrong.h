#pragma once

#include "../lane/LaneEngine.h"
