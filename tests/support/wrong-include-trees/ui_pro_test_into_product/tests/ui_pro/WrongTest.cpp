#include "editor/EditorParameterIds.h"
