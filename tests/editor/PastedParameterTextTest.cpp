/*
 * Tests the conversion of pasted text into a parameter tree for the processor's state. Text that
 * is not a well-formed Parameters document, that is over 64 KiB or nested too deep, or that uses
 * DOCTYPE or entity declarations yields an invalid tree. Each accepted text yields one PARAM child
 * per known parameter in table order. Each value comes from the first direct PARAM child with that
 * ID when it parses as a finite number, clamped to the parameter's range; otherwise the default is
 * used. A full copy of the processor's state must come back unchanged through XML text.
 */
#include "editor/PastedParameterText.h"
#include "engine/TamberluneAudioProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using tamberlune::PastedParameterText;

namespace
{
// Declares one entity in terms of another, the kind of document whose expansion the parser must
// refuse rather than perform.
const char* const entityPayload = "<!DOCTYPE Parameters [ <!ENTITY a0 \"AAAAAAAAAA\"> "
                                  "<!ENTITY a1 \"&a0;&a0;&a0;&a0;&a0;\"> ]> <Parameters x=\"&a1;\"/>";

// Wraps inner in depth levels of <n> elements; a depth of 0 returns inner alone.
juce::String nested (int depth, const juce::String& inner = {})
{
    juce::String text;
    for (int i = 0; i < depth; ++i)
        text << "<n>";
    text << inner;
    for (int i = 0; i < depth; ++i)
        text << "</n>";
    return text;
}

class PastedText : public ::testing::Test
{
protected:
    TamberluneAudioProcessor processor;
    juce::AudioProcessorValueTreeState& state = processor.getValueTreeState();

    juce::ValueTree parse (const juce::String& text) { return PastedParameterText::toParametersTree (text, state); }

    // Defaults are stored normalised, so they are converted to the plain range that the tree's
    // values use.
    float defaultOf (const char* id)
    {
        auto* parameter = state.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getDefaultValue());
    }

    // Finds the child by its id property, so the lookup does not depend on the order of the
    // children.
    static double valueIn (const juce::ValueTree& tree, const char* id)
    {
        return tree.getChildWithProperty ("id", juce::String (id)).getProperty ("value");
    }

    /** The shape every accepted paste has: the 69 IDs in table order, two properties each, nothing else. */
    static void expectCleanTree (const juce::ValueTree& tree)
    {
        ASSERT_TRUE (tree.hasType ("Parameters"));
        EXPECT_EQ (tree.getNumProperties(), 0);
        ASSERT_EQ (tree.getNumChildren(), (int) tamberlune::numParameters);
        for (int i = 0; i < tree.getNumChildren(); ++i)
        {
            const auto child = tree.getChild (i);
            EXPECT_TRUE (child.hasType ("PARAM"));
            EXPECT_EQ (child.getNumProperties(), 2);
            EXPECT_EQ (child.getNumChildren(), 0);
            EXPECT_EQ (child.getProperty ("id").toString(), tamberlune::parameterIds[(size_t) i]);
            EXPECT_TRUE (child.getProperty ("value").isDouble());
            EXPECT_TRUE (std::isfinite ((double) child.getProperty ("value")));
        }
    }
};
} // namespace

TEST_F (PastedText, RefusesTextThatIsNoStateOrCouldHurtTheParser)
{
    // The opening tag is 12 bytes and the closing tag 13, so 65536 - 25 spaces make exactly 65536
    // bytes, the largest size accepted.
    const juce::String justBelowLimit =
        "<Parameters>" + juce::String::repeatedString (" ", 65536 - 25) + "</Parameters>";
    ASSERT_EQ (justBelowLimit.getNumBytesAsUTF8(), 65536u);

    // Every entry must come back invalid; in the quoted-attribute case a "/>" inside a value must
    // not close the element, so all 40 levels count as open.
    const struct
    {
        const char* name;
        juce::String text;
    } refused[] = {
        { "empty", "" },
        { "plain words", "hello" },
        { "other root", "<TamberluneState><PARAM id=\"drive\" value=\"9\"/></TamberluneState>" },
        { "truncated", "<Parameters><PARAM id=\"drive\" value=\"9\"/>" },
        { "entity payload", entityPayload },
        { "doctype alone", "<!DOCTYPE Parameters><Parameters/>" },
        { "lower-case doctype", "<!doctype Parameters><Parameters/>" },
        { "entity without doctype", "<Parameters><!ENTITY a \"b\"/></Parameters>" },
        { "one byte over 64 KiB", justBelowLimit + " " },
        { "deep nesting", "<Parameters>" + nested (9000) + "</Parameters>" },
        { "nesting hidden behind quoted />", "<Parameters>" + juce::String::repeatedString ("<n a=\"/>\">", 40)
                                                 + juce::String::repeatedString ("</n>", 40) + "</Parameters>" },
        { "not closed", "<Parameters" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (parse (c.text).isValid());
    }

    EXPECT_TRUE (parse (justBelowLimit).isValid());
    // maxNestingDepth - 1 levels under the root still pass, and one more level is refused.
    EXPECT_TRUE (
        parse ("<Parameters>" + nested (PastedParameterText::maxNestingDepth - 1) + "</Parameters>").isValid());
    EXPECT_FALSE (parse ("<Parameters>" + nested (PastedParameterText::maxNestingDepth) + "</Parameters>").isValid());
}

TEST_F (PastedText, EntityPayloadIsRefusedAtOnce)
{
    // Guards against the parser's runaway expansion (minutes and gigabytes), not a speed
    // figure: the work runs on its own thread so that a regression fails instead of hanging.
    auto owner = std::make_shared<TamberluneAudioProcessor>();
    // Shared ownership keeps the processor alive for the detached thread, which may still be
    // running after the test gives up.
    std::promise<bool> result;
    auto done = result.get_future();
    std::thread (
        [owner, promise = std::move (result)]() mutable {
            promise.set_value (
                PastedParameterText::toParametersTree (entityPayload, owner->getValueTreeState()).isValid());
        })
        .detach();

    // On a timeout the assertion fails and the test returns, leaving the detached thread to finish
    // on its own.
    ASSERT_EQ (done.wait_for (std::chrono::seconds (10)), std::future_status::ready);
    EXPECT_FALSE (done.get());
}

TEST_F (PastedText, KeepsOneFiniteInRangeValuePerKnownParameter)
{
    const struct
    {
        const char* name;
        const char* text;
        std::vector<std::pair<const char*, double>> values; // the rest stay at their defaults
    } accepted[] = {
        { "one valid PARAM", "<Parameters><PARAM id=\"drive\" value=\"6.5\"/></Parameters>", { { "drive", 6.5 } } },
        { "NaN and infinite values",
          "<Parameters><PARAM id=\"drive\" value=\"nan\"/><PARAM id=\"bias\" value=\"inf\"/>"
          "<PARAM id=\"mix\" value=\"1e999\"/><PARAM id=\"memory\" value=\"0x1\"/><PARAM id=\"coupling\" value=\"\"/>"
          "<PARAM id=\"saturation\" value=\"0.25 \"/></Parameters>",
          { { "saturation", 0.25 } } },
        { "unknown IDs and attributes",
          "<Parameters version=\"9\"><PARAM id=\"evil\" value=\"1\"/><PARAM id=\"drive\" value=\"3\" extra=\"x\"/>"
          "<Other id=\"bias\" value=\"0.5\"/></Parameters>",
          { { "drive", 3.0 } } },
        { "nested junk",
          "<Parameters><PARAM id=\"drive\" value=\"2\"><junk><deeper a=\"b\"/></junk>text</PARAM>"
          "<junk><PARAM id=\"bias\" value=\"0.5\"/></junk></Parameters>",
          { { "drive", 2.0 } } },
        { "out of range and between choices",
          "<Parameters><PARAM id=\"drive\" value=\"1000\"/><PARAM id=\"bias\" value=\"-7\"/>"
          "<PARAM id=\"quality\" value=\"2.4\"/><PARAM id=\"stereoMode\" value=\"9\"/></Parameters>",
          { { "drive", 24.0 }, { "bias", -1.0 }, { "quality", 2.0 }, { "stereoMode", 1.0 } } },
        { "first of two equal IDs",
          "<Parameters><PARAM id=\"drive\" value=\"1\"/><PARAM id=\"drive\" value=\"2\"/></Parameters>",
          { { "drive", 1.0 } } },
        { "comments and a declaration",
          "<?xml version=\"1.0\"?><!-- <n><n><n><n><n><n><n><n><n> --><Parameters><PARAM id=\"drive\" "
          "value=\"4\"/></Parameters>",
          { { "drive", 4.0 } } },
    };

    // A value counts only when the whole string parses as a finite number, though trailing white
    // space is allowed: "0.25 " passes while "0x1", "nan", "inf", "1e999" and "" do not. Values
    // are clamped to range and choices rounded, so quality 2.4 gives 2 and stereoMode 9 gives 1.
    // For a repeated ID the first one wins.
    for (const auto& c : accepted)
    {
        SCOPED_TRACE (c.name);
        // PARAMs nested inside other elements are ignored, and the nine <n> tags inside a comment
        // do not count towards the nesting depth.
        const auto tree = parse (c.text);
        expectCleanTree (tree);
        for (const auto* id : tamberlune::parameterIds)
        {
            double expected = defaultOf (id);
            for (const auto& [valueId, value] : c.values)
                if (juce::String (valueId) == id)
                    expected = value;
            EXPECT_DOUBLE_EQ (valueIn (tree, id), expected) << id;
        }
    }
}

TEST_F (PastedText, CopiedStateComesBackUnchanged)
{
    // Setting every parameter to normalised 0.3 moves the values off their defaults, so the round
    // trip is tested with values it could otherwise miss.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.3f);
    const auto copied = state.copyState();
    const auto tree = parse (copied.createXml()->toString());
    expectCleanTree (tree);
    // Values are compared at float precision.
    for (const auto* id : tamberlune::parameterIds)
        EXPECT_FLOAT_EQ ((float) valueIn (tree, id), (float) valueIn (copied, id)) << id;
}
