/*
 * Helpers that set a parameter in plain units, normalised and announced to the host, and read it
 * back converted to plain units.
 */
#pragma once

#include "TamberluneAudioProcessor.h"

namespace tamberlune::testing
{
inline void setPlain (TamberluneAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.getValueTreeState().getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

inline float plain (TamberluneAudioProcessor& processor, const char* id)
{
    auto* p = processor.getValueTreeState().getParameter (id);
    return p->convertFrom0to1 (p->getValue());
}
} // namespace tamberlune::testing
