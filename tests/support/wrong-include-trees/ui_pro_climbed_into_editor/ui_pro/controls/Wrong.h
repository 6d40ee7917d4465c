#pragma once

#include <ui_pro/../editor/EditorParameterIds.h>
