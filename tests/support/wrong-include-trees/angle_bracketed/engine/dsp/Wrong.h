#pragma once

#include <LaneEngine.h>
