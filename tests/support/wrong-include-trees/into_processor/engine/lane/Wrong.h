#pragma once

#include "engine/TamberluneAudioProcessor.h"
