#pragma once

#include "engine/dsp/../lane/MeterLevels.h"
