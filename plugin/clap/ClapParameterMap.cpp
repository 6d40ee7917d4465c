/*
 * Builds, once from a processor's parameter list, the parallel tables a CLAP host needs: a hashed
 * id, the JUCE casts and a Domain for each parameter index, plus a list of ids sorted for binary
 * search. getInfo, the value conversions and the text calls all index these tables, so they assume
 * the processor's parameters stay as they were at construction. Plain values move to and from
 * JUCE's normalised form through each parameter's range, with clamping and whole-step handling for
 * stepped parameters.
 */
#include "plugin/clap/ClapParameterMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tamberlune::clap
{

namespace
{
// Finite and without a fraction: 3.0 passes, while 2.5 and infinity fail.
bool isWhole (double x) noexcept
{
    return std::isfinite (x) && juce::exactlyEqual (std::floor (x), x);
}

// copyToUTF8 fills at most capacity bytes, and the terminator is written again at the last byte,
// so a non-empty buffer always ends in zero.
void copyText (const juce::String& text, char* destination, size_t capacity)
{
    if (capacity == 0)
        return;

    text.copyToUTF8 (destination, capacity);
    destination[capacity - 1] = 0;
}
} // namespace

// Hashes code points with unsigned wraparound: "a" gives 97, and "ab" gives 31 * 97 + 98 = 3105.
clap_id ClapParameterMap::idForString (const juce::String& text) noexcept
{
    uint32_t h = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        h = 31u * h + (uint32_t) p.getAndAdvance();

    return h;
}

ClapParameterMap::ClapParameterMap (juce::AudioProcessor& processor)
{
    const auto& all = processor.getParameters();
    parameters.assign (all.begin(), all.end());

    // The host's bypass switch is the processor's own, the one it names.
    const auto* bypass = processor.getBypassParameter();

    for (auto* parameter : parameters)
    {
        auto* withRange = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        rangedParameters.push_back (withRange);
        floatParameters.push_back (dynamic_cast<juce::AudioParameterFloat*> (parameter));

        // A parameter without a string ID is hashed from its index as text, so index 5 gets the id
        // of "5", which is 53.
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);

        if (withId != nullptr)
            ids.push_back (idForString (withId->getParameterID()));
        else
            ids.push_back (idForString (juce::String (parameter->getParameterIndex())));

        Domain domain;
        domain.bypass = bypass != nullptr && parameter == bypass;

        if (withRange != nullptr)
        {
            const auto& range = withRange->getNormalisableRange();
            domain.minimum = range.start;
            domain.maximum = range.end;
            // A parameter counts as stepped only when it is discrete or boolean, with whole bounds
            // and a whole or zero interval. A choice over 0..3 with interval 1 qualifies, while a
            // discrete range of 0..1.5 stays continuous.
            domain.stepped = (parameter->isDiscrete() || parameter->isBoolean()) && isWhole (range.start)
                             && isWhole (range.end)
                             && (juce::exactlyEqual (range.interval, 0.0f) || isWhole (range.interval));
        }

        domains.push_back (domain);
    }

    for (size_t i = 0; i < ids.size(); ++i)
        byId.push_back ({ ids[i], (int) i });

    // The list is sorted by id so indexOf can binary search it without allocating or locking.
    std::sort (byId.begin(), byId.end(), [] (auto a, auto b) { return a.id < b.id; });

    // After sorting, equal ids sit next to each other, so checking each pair of neighbours finds
    // every collision.
    for (size_t i = 1; i < byId.size(); ++i)
        if (byId[i - 1].id == byId[i].id)
            distinct = false;

    jassert (distinct);
}

int ClapParameterMap::indexOf (clap_id id) const noexcept
{
    const auto found = std::lower_bound (byId.begin(), byId.end(), id,
                                         [] (const IdEntry& e, clap_id wanted) { return e.id < wanted; });

    // With duplicate ids, this returns whichever entry the sort placed first.
    return (found != byId.end() && found->id == id) ? found->index : -1;
}

bool ClapParameterMap::getInfo (uint32_t index, clap_param_info_t& info) const
{
    if (index >= count())
        return false;

    const auto& parameter = parameterAt ((int) index);
    const auto& domain = domains[index];

    std::memset (&info, 0, sizeof (info));
    info.id = ids[index];
    info.flags = 0;

    if (parameter.isAutomatable())
        info.flags |= CLAP_PARAM_IS_AUTOMATABLE;

    if (domain.stepped)
        info.flags |= CLAP_PARAM_IS_STEPPED;

    if (domain.bypass)
        info.flags |= CLAP_PARAM_IS_BYPASS;

    info.cookie = nullptr;
    // The name is limited to CLAP_NAME_SIZE - 1 characters, then copied with a terminator.
    copyText (parameter.getName (CLAP_NAME_SIZE - 1), info.name, sizeof (info.name));
    info.min_value = domain.minimum;
    info.max_value = domain.maximum;
    // JUCE gives the default normalised, so it is converted to plain units and rounded when
    // stepped.
    info.default_value = plainFromNormalised ((int) index, parameter.getDefaultValue());
    return true;
}

double ClapParameterMap::plainFromNormalised (int index, float normalised) const noexcept
{
    const auto n = juce::jlimit (0.0f, 1.0f, normalised);
    const double plain = ranged (index) != nullptr ? (double) ranged (index)->convertFrom0to1 (n) : (double) n;
    // Stepped values round to the nearest step: with a linear 0..3 range, normalised 0.6 gives 1.8
    // and then rounds to 2.
    return domains[(size_t) index].stepped ? std::round (plain) : plain;
}

float ClapParameterMap::normalisedFromPlain (int index, double plain) const noexcept
{
    const auto& domain = domains[(size_t) index];

    if (! std::isfinite (plain))
        plain = domain.minimum;

    plain = juce::jlimit (domain.minimum, domain.maximum, plain);

    // This truncates rather than rounds: 2.7 on a stepped range becomes step 2.
    if (domain.stepped)
        plain = std::trunc (plain);

    auto* withRange = ranged (index);

    if (withRange == nullptr)
        return juce::jlimit (0.0f, 1.0f, (float) plain);

    // A skewed range loses precision on the way to 0..1 and back; of the
    // neighbouring normalised values take the one that maps back closest.
    auto best = juce::jlimit (0.0f, 1.0f, withRange->convertTo0to1 ((float) plain));
    auto bestError = std::abs ((double) withRange->convertFrom0to1 (best) - plain);

    // Tries up to four neighbouring floats toward 0 and then toward 1, stopping early once some
    // value maps back exactly.
    for (const float direction : { 0.0f, 1.0f })
    {
        auto candidate = best;

        for (int step = 0; step < 4 && bestError > 0.0; ++step)
        {
            candidate = std::nextafter (candidate, direction);
            const auto error = std::abs ((double) withRange->convertFrom0to1 (candidate) - plain);

            if (error < bestError)
            {
                best = candidate;
                bestError = error;
            }
        }
    }

    return best;
}

bool ClapParameterMap::holdsAsSent (int index, double plain) const noexcept
{
    const auto& domain = domains[(size_t) index];

    if (! std::isfinite (plain) || plain < domain.minimum || plain > domain.maximum)
        return false;

    // A stepped parameter holds 2.0 as sent but not 2.5, which normalisedFromPlain truncates to 2.
    return ! domain.stepped || juce::exactlyEqual (std::trunc (plain), plain);
}

double ClapParameterMap::currentPlainValue (int index) const noexcept
{
    // AudioParameterFloat returns its plain value directly, which avoids a trip through the
    // normalised form and back.
    if (auto* withFloat = floatParameters[(size_t) index])
        return (double) withFloat->get();

    return plainFromNormalised (index, parameterAt (index).getValue());
}

bool ClapParameterMap::valueToText (clap_id id, double plain, char* display, uint32_t size) const
{
    const auto index = indexOf (id);

    if (index < 0 || display == nullptr || size == 0 || ! std::isfinite (plain))
        return false;

    // The text comes from the parameter's own getText on the normalised value, limited to size - 1
    // characters.
    const auto text = parameterAt (index).getText (normalisedFromPlain (index, plain), (int) size - 1);
    copyText (text, display, size);
    return true;
}

bool ClapParameterMap::textToValue (clap_id id, const char* display, double& plain) const
{
    const auto index = indexOf (id);

    if (index < 0 || display == nullptr)
        return false;

    const auto normalised = parameterAt (index).getValueForText (juce::String::fromUTF8 (display));

    // A non-finite result from the parameter's parser is reported as a failure rather than passed
    // on.
    if (! std::isfinite (normalised))
        return false;

    plain = plainFromNormalised (index, normalised);
    return true;
}

} // namespace tamberlune::clap
