#include "ui_pro/../editor/EditorParameterIds.h"
