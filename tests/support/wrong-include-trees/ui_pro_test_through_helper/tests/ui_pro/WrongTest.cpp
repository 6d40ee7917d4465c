#include "tests/support/ProductIds.h"
