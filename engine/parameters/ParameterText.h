#pragma once

// The texts a host shows for the parameters' plain values and the values it reads back
// from typed text, for each kind of text the parameter table names. Plain C++, no JUCE;
// the JUCE parameters call these.
//
// Threads: any; nothing is shared. The functions allocate (the returned string), so they
// are never called on the audio thread. Failure: a text without a number reads as 0;
// the "from text" functions never return a non-finite value. Only ASCII letters, digits
// and white space count, whatever the process's locale.

#include "engine/parameters/ParameterTable.h"

#include <string>
#include <string_view>

namespace tamberlune
{
std::string onOffText (bool value);
bool onOffFromText (std::string_view text);

std::string percentText (float value);
float percentFromText (std::string_view text);

std::string bipolarPercentText (float value);
float bipolarPercentFromText (std::string_view text);

std::string decibelText (float value);
float decibelFromText (std::string_view text);

std::string frequencyText (float value);
float frequencyFromText (std::string_view text);

/** The text of a plain value as the row's texts column says: a switch is on from 0.5, a
    choice shows the name of its index (truncated; clamped to the names). */
std::string parameterValueText (const ParameterRow& row, float plainValue);

/** The plain value a typed text stands for, as the row's texts column says: a switch
    gives 0 or 1, a choice the index of the name equal to the text, or 0 when none is. */
float parameterValueFromText (const ParameterRow& row, std::string_view text);

/** The number at the start of the text (after white space), as a double, read the way
    the parameters have always read typed text: "nan" and "inf" (either case, with a sign)
    are read as such, digits beyond the eighteenth are dropped, and text without a number
    gives 0. */
double leadingNumber (std::string_view text);
} // namespace tamberlune
