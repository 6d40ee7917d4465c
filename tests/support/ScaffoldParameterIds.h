#pragma once

#include "editor/EditorParameterIds.h"

namespace quarnwell::ui_pro::testing
{

/** The scaffold's ID table as the product's editor fills it. */
inline controls::EffectEditorScaffold::ParameterIds productScaffoldIds()
{
    return tamberlune::scaffoldParameterIds();
}

} // namespace quarnwell::ui_pro::testing
