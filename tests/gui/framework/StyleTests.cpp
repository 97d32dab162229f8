/*
 * Checks how the shared Style turns a colour key into a colour through the active scheme, how
 * scheme names and `$` references are matched, and how long the shared instances live. Most tests
 * build a LoadedStyle, which fills the process-wide Style from the embedded documents. They then
 * call setColourScheme or loadColourScheme, or edit tree and schemeColours directly, before
 * reading getColour or Style::getStateColour. The empty-style test relies on no other holder
 * keeping the instance alive.
 */
#include "gui/framework/StyleFixture.h"
#include "gui/framework/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Compares colours as packed ARGB integers, so a failing expectation prints a number that can be
// matched against the hex literals below.
juce::uint32 argb (juce::Colour c) { return c.getARGB(); }
} // namespace

TEST (StyleLookup, ColoursFollowTheSchemeAppliedLast)
{
    LoadedStyle loaded;
    auto& style = *loaded.style;

    struct Case { const char* scheme; const char* key; juce::uint32 expected; };
    const Case cases[] = {
        { "BurntOrange",  "highlightedBackgroundColour", 0xffe29453 },
        { "SlateBlue",    "highlightedBackgroundColour", 0xff5c8fee },
        { "GoldenYellow", "tickBoxFillColour",           0xffedc24a },
        { "SageGreen",    "sliderTrackColour",           0xff6bbf84 },
        { "BurntOrange",  "dialogBackgroundColour",      0xff282a33 },
        { "GoldenYellow", "dialogBackgroundColour",      0xff282a33 },
        { "SageGreen",    "dialogBackgroundColour",      0xff282a33 },
        { "SlateBlue",    "dialogBackgroundColour",      0xff282a33 },
        { "SlateBlue",    "noSuchColourKey",             0x00000000 },
        { "SlateBlue",    "cellBorderDarkerAmount",      0x00000009 }, // a number, read as hex digits
    };

    for (const auto& c : cases)
    {
        // The scheme is switched before every case with no reset between them, so only the scheme
        // applied last decides each result. dialogBackgroundColour gives one value under all four
        // schemes, and an unknown key gives transparent zero.
        style.setColourScheme (c.scheme);
        EXPECT_EQ (argb (style.getColour (juce::Identifier (c.key))), c.expected) << c.scheme << " " << c.key;
    }
}

TEST (StyleLookup, UnknownOrMiscasedSchemeKeepsTheSchemeInForce)
{
    LoadedStyle loaded ("SlateBlue");
    auto& style = *loaded.style;

    // None of these names matches a scheme exactly, so each is expected to leave SlateBlue in
    // force: case, spacing and an empty name all count as no match.
    for (const auto* name : { "slateblue", "BURNTORANGE", "Plum", "", "burnt orange" })
    {
        style.setColourScheme (name);
        EXPECT_EQ (argb (style.getColour (IDs::highlightedBackgroundColour)), 0xff5c8feeu) << name;
    }

    // A style without schemes ignores every name.
    style.tree.removeChild (style.tree.getChildWithName (IDs::ColourSchemes), nullptr);
    // With the ColourSchemes section removed, even a real scheme name is ignored and the colours
    // already loaded remain.
    style.setColourScheme ("BurntOrange");
    EXPECT_EQ (argb (style.getColour (IDs::highlightedBackgroundColour)), 0xff5c8feeu);
}

TEST (StyleLookup, SchemeReferencesResolveThroughFallbacksAndRejectNestedReferences)
{
    LoadedStyle loaded;
    auto& style = *loaded.style;
    auto colours = style.tree.getChildWithName (IDs::Colours);

    colours.setProperty ("testPlay", "$playButton", nullptr);
    colours.setProperty ("testOther", "$mauve", nullptr);
    style.setColourScheme ("SageGreen");
    EXPECT_EQ (argb (style.getColour ("testPlay")), 0xff7a9bcau);   // scheme keys are upper-cased
    EXPECT_EQ (argb (style.getColour ("testOther")), 0xff888888u);  // no such scheme attribute

    // Emptying the scheme map exposes the fallbacks. The highlight key then gives the same value
    // it has under BurntOrange, and an unresolved reference gives the same value as the unknown
    // `$mauve` above.
    style.schemeColours.clear();
    EXPECT_EQ (argb (style.getColour (IDs::highlightedBackgroundColour)), 0xffe29453u);
    EXPECT_EQ (argb (style.getColour ("testPlay")), 0xff888888u);

    // A scheme entry that is itself a `$` reference is not followed; the expected result is a
    // separate value, not whatever LIGHT maps to.
    style.schemeColours.set ("PRIMARY", "$LIGHT");
    EXPECT_EQ (argb (style.getColour (IDs::highlightedBackgroundColour)), 0xffff00ffu);

    // Literal values are parsed as hex. A leading `#` is accepted, and a twelve-digit string is
    // expected to give its last eight digits.
    colours.setProperty ("testHash", "#ff1e2226", nullptr);
    colours.setProperty ("testLong", "1234FF1E2226", nullptr);
    colours.setProperty ("testWords", "none", nullptr);
    EXPECT_EQ (argb (style.getColour ("testHash")), 0xff1e2226u);
    EXPECT_EQ (argb (style.getColour ("testLong")), 0xff1e2226u);
    EXPECT_EQ (argb (style.getColour ("testWords")), 0x0000000eu); // only the "e" is a hex digit
}

TEST (StyleLookup, StateColourFollowsTheInstanceScheme)
{
    LoadedStyle loaded ("SlateBlue");
    TestProcessor processor;
    // getStateColour takes the scheme name from this instance's state tree, not from the scheme
    // already applied to the shared Style (SlateBlue here).
    auto& state = processor.parameters;

    // No "colourScheme" yet: BurntOrange.
    EXPECT_EQ (argb (Style::getStateColour (state, "sliderTrackColour")), 0xffe29453u);

    state.state.setProperty (IDs::colourScheme, "SageGreen", nullptr);
    EXPECT_EQ (argb (Style::getStateColour (state, "sliderTrackColour")), 0xff6bbf84u);
    EXPECT_EQ (argb (Style::getStateColour (state, "dialogBackgroundColour")), 0xff282a33u);
    EXPECT_EQ (argb (Style::getStateColour (state, "noSuchColourKey")), 0x00000000u);
    EXPECT_EQ (argb (Style::getStateColour (state, "")), 0x00000000u);

    // An unknown name in the state falls back to BurntOrange for every key, not to the SlateBlue
    // applied on the shared Style.
    state.state.setProperty (IDs::colourScheme, "Plum", nullptr);
    for (const auto* key : { "highlightedBackgroundColour", "sliderTrackColour", "tickBoxFillColour", "accentIndicatorOn" })
        EXPECT_EQ (argb (Style::getStateColour (state, key)), 0xffe29453u) << key;

    // The attribute is looked up in lower case, so "playButton" is never found.
    auto colours = loaded.section (IDs::Colours);
    colours.setProperty ("testPlay", "$PLAYBUTTON", nullptr);
    colours.setProperty ("testLight", "$LIGHT", nullptr);
    colours.setProperty ("testLowerCase", "$primary", nullptr);
    state.state.setProperty (IDs::colourScheme, "SlateBlue", nullptr);
    // Traced under SlateBlue: `$PLAYBUTTON` misses and gives the BurntOrange highlight value,
    // while `$LIGHT` and `$primary` hit. `$primary` gives the same value as SlateBlue's
    // highlightedBackgroundColour.
    EXPECT_EQ (argb (Style::getStateColour (state, "testPlay")), 0xffe29453u);
    EXPECT_EQ (argb (Style::getStateColour (state, "testLight")), 0xffe2e8f0u);
    EXPECT_EQ (argb (Style::getStateColour (state, "testLowerCase")), 0xff5c8feeu);

    // The fallback table compares the key as written, so a lower-case reference misses it.
    state.state.setProperty (IDs::colourScheme, "Plum", nullptr);
    EXPECT_EQ (argb (Style::getStateColour (state, "testLowerCase")), 0xff888888u);
}

TEST (StyleLookup, LoadColourSchemeReplacesTheWholeMap)
{
    LoadedStyle loaded;
    auto& style = *loaded.style;

    juce::ValueTree odd ("Odd");
    odd.setProperty ("primary", "FF000001", nullptr);
    odd.setProperty ("extra", "FF000002", nullptr);
    style.loadColourScheme (odd);
    EXPECT_EQ (style.schemeColours.size(), 2);
    EXPECT_EQ (style.schemeColours["EXTRA"], juce::String ("FF000002"));

    style.setColourScheme ("GoldenYellow");
    // A named scheme replaces the map rather than merging into it: all six GoldenYellow keys are
    // present and EXTRA from the odd tree is gone.
    EXPECT_EQ (style.schemeColours.size(), 6);
    EXPECT_FALSE (style.schemeColours.contains ("EXTRA"));
    for (const auto* key : { "PRIMARY", "PLAYBUTTON", "DARK", "LIGHT", "BLACK", "WHITE" })
        EXPECT_TRUE (style.schemeColours.contains (key)) << key;
    EXPECT_EQ (style.schemeColours["LIGHT"], juce::String ("FFE6E6E6"));
    EXPECT_EQ (style.schemeColours.getNumSlots(), 101);
}

TEST (StyleLookup, EmptyStyleYieldsDefaultsAndTransparentColours)
{
    // Nothing else holds the style here, so this is a fresh, empty instance.
    const auto style = Style::getInstance();
    ASSERT_FALSE (style->tree.isValid());

    // With no tree at all, colour lookups return transparent zero rather than failing.
    EXPECT_EQ (argb (style->getColour (IDs::highlightedBackgroundColour)), 0x00000000u);
    EXPECT_EQ (argb (style->getColour (IDs::dialogBackgroundColour)), 0x00000000u);
    const auto dialog = style->tree.getChildWithName (IDs::Dialog);
    EXPECT_EQ ((int) dialog.getProperty (IDs::margin, 7), 7);
    EXPECT_EQ ((int) dialog.getProperty (IDs::margin), 0);
    EXPECT_FALSE ((bool) dialog.getProperty (IDs::enabled));
}

TEST (StyleLookup, InstanceLivesAsLongAsItsHolders)
{
    std::weak_ptr<Style> weak;
    {
        const auto first = Style::getInstance();
        first->tree = juce::ValueTree ("Style");
        EXPECT_EQ (Style::getInstance(), first);
        weak = first;
    }
    // Once the last holder goes, the instance is destroyed and the next getInstance builds a new
    // one with no tree.
    EXPECT_TRUE (weak.expired());
    EXPECT_FALSE (Style::getInstance()->tree.isValid());

    const auto grid = GridColours::getInstance();
    EXPECT_EQ (GridColours::getInstance(), grid);
}

TEST (StyleMetrics, KeysConvertAsReadersExpect)
{
    LoadedStyle loaded;
    // Each value is read through a juce::var cast, so text that does not start with a digit gives
    // 0, and a fractional string truncates when read as int.
    const auto main = loaded.section (IDs::MainComponent);

    EXPECT_EQ ((int) main.getProperty (IDs::divisionsLabelWidth), 0);        // "we55"
    EXPECT_EQ ((int) main.getProperty (IDs::instanceMuteButXtonWidth), 60);
    EXPECT_EQ ((int) main.getProperty (IDs::dividerThickness), 2);           // "2.0"
    EXPECT_EQ ((int) main.getProperty (IDs::radialGraphYOffset), -5);
    EXPECT_FLOAT_EQ ((float) main.getProperty (IDs::gradientCenterX), 0.7f);
    EXPECT_FLOAT_EQ ((float) loaded.section (IDs::LookAndFeel).getProperty (IDs::linearSliderHorizontalMargin), 11.5f);
    EXPECT_TRUE ((bool) loaded.section (IDs::ColourSchemeTransition).getProperty (IDs::enabled));
    EXPECT_EQ ((int) loaded.section (IDs::GridComponent).getProperty (IDs::playheadFadeDurationMs), 0);
    EXPECT_EQ ((int) loaded.style->tree.getProperty (IDs::largeLabelFontHeight), 17);
}
