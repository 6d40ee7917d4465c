/*
 * Reads product details from a JSON manifest. getJsonString walks a path of object keys, and
 * loadProductInfo lays each non-empty value over the coded defaults. getProductInfo builds one
 * record from the embedded manifest on its first call and keeps it.
 */
#include "editor/ProductInfo.h"

#include <TamberluneResources.h>

namespace tamberlune
{

juce::String getJsonString (const juce::var& root, std::initializer_list<const char*> path)
{
    juce::var current = root;

    for (const auto* key : path)
    {
        auto* object = current.getDynamicObject();

        // A missing key gives a void value, which has no object, so the walk ends with empty text
        // and the caller keeps its default.
        if (object == nullptr)
            return {};

        current = object->getProperty (juce::Identifier (key));
    }

    return current.toString().trim();
}

ProductInfo loadProductInfo (const juce::String& manifestJson)
{
    ProductInfo info;
    // Text that does not parse leaves root void, so every field keeps its default.
    const auto root = juce::JSON::parse (manifestJson);

    const auto replaceIfGiven = [&root] (juce::String& field, const char* objectKey, const char* valueKey)
    {
        auto value = getJsonString (root, { objectKey, valueKey });

        if (value.isNotEmpty())
            field = std::move (value);
    };

    replaceIfGiven (info.name, "plugin", "name");
    replaceIfGiven (info.tagline, "plugin", "tagline");
    replaceIfGiven (info.version, "plugin", "version");
    replaceIfGiven (info.websiteUrl, "resources", "websiteUrl");
    replaceIfGiven (info.quickStartUrl, "resources", "quickStartUrl");
    replaceIfGiven (info.userManualUrl, "resources", "userManualUrl");
    replaceIfGiven (info.supportUrl, "resources", "supportUrl");
    return info;
}

ProductInfo loadProductInfo()
{
    return loadProductInfo (
        juce::String::fromUTF8 (TamberluneResources::manifest_json, TamberluneResources::manifest_jsonSize));
}

const ProductInfo& getProductInfo()
{
    // A function-local static is built once, on the first call; the language makes that
    // initialisation safe across threads.
    static const ProductInfo info = loadProductInfo();
    return info;
}

} // namespace tamberlune
