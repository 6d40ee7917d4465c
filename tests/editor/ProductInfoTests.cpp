/*
 * Tests the product information read from a JSON manifest. The built-in manifest yields the name,
 * the build's version, a tagline, web links and a mail link. loadProductInfo keeps each default
 * where a value is missing, blank or sits under something that is not an object, and getJsonString
 * walks a path of object keys to trimmed text or an empty string.
 */
#include "editor/ProductInfo.h"

#include <gtest/gtest.h>

using tamberlune::ProductInfo;

TEST (ProductInfo, TheShippedManifestNamesTheProductAndItsVersion)
{
    const auto& info = tamberlune::getProductInfo();
    // Two calls return the same object, so the manifest is read only once.
    EXPECT_EQ (&info, &tamberlune::getProductInfo()) << "built once";

    EXPECT_EQ (info.name, "Tamberlune");
    EXPECT_EQ (info.version, TAMBERLUNE_VERSION);
    // A default-constructed ProductInfo already holds the build's version macro, which is what a
    // manifest lacking a version leaves in place.
    EXPECT_EQ (ProductInfo {}.version, TAMBERLUNE_VERSION) << "the version a manifest without one leaves";
    EXPECT_TRUE (info.tagline.isNotEmpty());

    for (const auto* url : { &info.websiteUrl, &info.quickStartUrl, &info.userManualUrl })
        EXPECT_TRUE (url->startsWith ("https://") && url->contains ("quarnwell")) << *url;

    EXPECT_TRUE (info.supportUrl.startsWith ("mailto:")) << info.supportUrl;
}

TEST (ProductInfo, MissingEmptyOrUnreadableValuesKeepTheDefaults)
{
    const ProductInfo defaults;

    struct Row
    {
        const char* what;
        const char* manifest;
        juce::String version;
        juce::String websiteUrl;
    };

    // Values are trimmed: blank ones keep the default, padded ones lose their padding, and the
    // number 3 comes back as the text "3". A manifest that does not parse leaves every field at
    // its default.
    const Row rows[] = {
        { "not JSON", "{ plugin: ", defaults.version, defaults.websiteUrl },
        { "no objects", "{}", defaults.version, defaults.websiteUrl },
        { "missing key", R"({"plugin": {"version": "2.0"}, "resources": {}})", "2.0", defaults.websiteUrl },
        { "empty string", R"({"plugin": {"version": ""}, "resources": {"websiteUrl": ""}})", defaults.version,
          defaults.websiteUrl },
        { "white space", R"({"plugin": {"version": "  "}, "resources": {"websiteUrl": " https://q.example "}})",
          defaults.version, "https://q.example" },
        { "number", R"({"plugin": {"version": 3}})", "3", defaults.websiteUrl },
        { "not an object", R"({"plugin": "1.2.1", "resources": ["https://q.example"]})", defaults.version,
          defaults.websiteUrl },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto info = tamberlune::loadProductInfo (row.manifest);
        EXPECT_EQ (info.version, row.version);
        EXPECT_EQ (info.websiteUrl, row.websiteUrl);
        EXPECT_EQ (info.name, defaults.name);
        EXPECT_EQ (info.supportUrl, defaults.supportUrl);
    }
}

TEST (ProductInfo, JsonStringFollowsAPathOfObjects)
{
    const auto root = juce::JSON::parse (R"({"a": {"b": {"c": " text "}, "n": 1.5}})");
    EXPECT_EQ (tamberlune::getJsonString (root, { "a", "b", "c" }), "text");
    EXPECT_EQ (tamberlune::getJsonString (root, { "a", "n" }), "1.5");
    // A path that continues past a number, or that starts at a missing key, gives an empty string.
    EXPECT_EQ (tamberlune::getJsonString (root, { "a", "n", "x" }), "");
    EXPECT_EQ (tamberlune::getJsonString (root, { "missing", "c" }), "");
}
