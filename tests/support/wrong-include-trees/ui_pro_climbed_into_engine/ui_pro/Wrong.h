#pragma once

#include "ui_pro/../engine/lane/MeterLevels.h"
