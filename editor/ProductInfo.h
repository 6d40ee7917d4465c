#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

namespace tamberlune
{

/** The product's name, tagline, version and link addresses shown by the editor.

    The coded defaults below are overridden, field by field, by the manifest
    compiled into the module (resources/manifest.json). Empty manifest values
    keep the default.
*/
struct ProductInfo
{
    juce::String name { "Tamberlune" };
    juce::String tagline { "Magnetic hysteresis shaper" };
    juce::String version { JucePlugin_VersionString };
    juce::String websiteUrl { "https://www.quarnwell.com" };
    juce::String quickStartUrl { "https://www.quarnwell.com/tamberlune/quick-start" };
    juce::String userManualUrl { "https://www.quarnwell.com/tamberlune/manual" };
    juce::String supportUrl { "mailto:support@quarnwell.com" };
};

/** The process-wide record, built once from the embedded manifest on first call.
    Safe to call from any thread; the record never changes afterwards. */
const ProductInfo& getProductInfo();

/** Builds a fresh record from the embedded manifest. */
ProductInfo loadProductInfo();

/** Builds a fresh record from the given manifest text (defaults where it says nothing). */
ProductInfo loadProductInfo (const juce::String& manifestJson);

/** The text at a path of object keys below root, trimmed; empty when any step is missing
    or is not an object. Non-string values give their text form. */
juce::String getJsonString (const juce::var& root, std::initializer_list<const char*> path);

} // namespace tamberlune
