#pragma once

#include "ui_pro/style/FontFactory.h"

/** The editor's one-time text set-up (its typeface and JUCE's text tables), for the
    processor the formats create to start ahead of the first editor. Any thread; an
    editor opened meanwhile waits for it. */
inline bool isEditorTextPrepared()
{
    return quarnwell::ui_pro::style::isTextPrepared();
}

inline void prepareEditorText()
{
    quarnwell::ui_pro::style::prepareText();
}
