/*
 * Checks the style document the GUI reads, as parseStyleDocument and LoadedStyle hand it out: the
 * order and key counts of its sections, the forms its values take, sample values, the colour
 * schemes and the metadata ranges. It then checks the grid colours by position, including what an
 * index out of range gives, and that each embedded SVG icon parses as XML of paths and draws
 * within its viewBox. The tests hold literal counts and values, so any edit to the style resources
 * must update them here.
 */
#include "gui/framework/StyleFixture.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
// Only sorts values by form: any mix of minus signs, digits and dots with at least one digit
// passes, so "7.5", "-4" and "0.95" all count as numbers.
bool isNumber (const juce::String& text)
{
    return text.containsOnly ("-0123456789.") && text.containsAnyOf ("0123456789");
}

// A value starting with $ counts as a reference when anything follows the sign; otherwise it needs
// exactly eight hex digits, with or without a leading #, so "#ff1e2226" and "FF000000" pass while
// a six-digit "#1e2226" does not.
bool isColour (const juce::String& text)
{
    if (text.startsWith ("$"))
        return text.length() > 1;
    const auto digits = text.startsWith ("#") ? text.substring (1) : text;
    return digits.length() == 8 && digits.containsOnly ("0123456789abcdefABCDEF");
}
} // namespace

// The root must be a Properties tree holding exactly Style then Metadata, and Style holds four
// properties of its own besides the sections below, which are compared by position, so a reordered
// or renamed section fails even when its keys are intact.
TEST (StyleDocument, SectionsAppearInOrderWithTheirKeyCounts)
{
    const auto document = parseStyleDocument();
    ASSERT_TRUE (document.hasType ("Properties"));
    ASSERT_EQ (document.getNumChildren(), 2);
    EXPECT_TRUE (document.getChild (0).hasType (IDs::Style));
    EXPECT_TRUE (document.getChild (1).hasType (IDs::Metadata));

    const auto style = document.getChild (0);
    EXPECT_EQ (style.getNumProperties(), 4);
    EXPECT_EQ (style.getProperty (IDs::toggleCornerSize).toString(), "4");
    EXPECT_EQ (style.getProperty (IDs::toggleMargin).toString(), "2");
    EXPECT_EQ (style.getProperty (IDs::labelFontHeight).toString(), "13");
    EXPECT_EQ (style.getProperty (IDs::largeLabelFontHeight).toString(), "17");

    // Each pair is a section's type name and its property count; ColourSchemes holds none because
    // its data sits in child trees, checked by ColourSchemesInSelectorOrder.
    const std::pair<const char*, int> sections[] = {
        { "MainComponent", 70 }, { "TabButton", 3 }, { "Controls", 27 }, { "KeyboardRangeComponent", 6 },
        { "GridComponent", 37 }, { "GridToolbar", 5 }, { "GridContainer", 10 }, { "Dialog", 17 },
        { "SettingsDialog", 3 }, { "HarmonyEditorDialog", 18 }, { "ColourSchemeTransition", 2 },
        { "TickBox", 3 }, { "LinearSliderGradient", 19 }, { "PopupMenu", 11 }, { "AlertWindow", 22 },
        { "PitchSlider", 6 }, { "LookAndFeel", 23 }, { "Colours", 79 }, { "ColourSchemeSelector", 5 },
        { "ColourSchemes", 0 },
    };

    ASSERT_EQ (style.getNumChildren(), (int) std::size (sections));
    for (int i = 0; i < style.getNumChildren(); ++i)
    {
        const auto section = style.getChild (i);
        EXPECT_EQ (section.getType().toString(), sections[i].first);
        EXPECT_EQ (section.getNumProperties(), sections[i].second) << sections[i].first;
    }
}

// Walks the properties of each section but ColourSchemes: $PRIMARY is the only reference allowed
// and must appear ten times in all, and every value that is neither number, colour nor "true" is
// collected as section/key=value, so the list can be compared whole.
TEST (StyleDocument, ValuesHaveTheDocumentedFormsAndOnlyPrimaryIsReferenced)
{
    const auto style = parseStyleDocument().getChildWithName (IDs::Style);
    int primaryReferences = 0;
    juce::StringArray oddValues;

    for (const auto& section : style)
    {
        if (section.hasType (IDs::ColourSchemes))
            continue;

        for (int i = 0; i < section.getNumProperties(); ++i)
        {
            const auto value = section.getProperty (section.getPropertyName (i)).toString();
            if (value == "$PRIMARY")
                ++primaryReferences;
            else if (value.startsWith ("$"))
                ADD_FAILURE() << "unexpected reference " << value;

            // $PRIMARY passes isColour, so a reference never lands in oddValues.
            if (! isNumber (value) && ! isColour (value) && value != "true")
                oddValues.add (section.getType().toString() + "/" + section.getPropertyName (i).toString() + "=" + value);
        }
    }

    EXPECT_EQ (primaryReferences, 10);
    // The whole list is compared, so any new value of another form fails here with its section and
    // key named.
    EXPECT_EQ (oddValues, juce::StringArray ("MainComponent/divisionsLabelWidth=we55"));
}

// Reads through LoadedStyle rather than the raw document and compares text, so "FF000000" and
// "#ff000000" would not match each other.
TEST (StyleDocument, SpotValuesFromEachSection)
{
    LoadedStyle loaded;
    struct Case { const juce::Identifier& section; const juce::Identifier& key; const char* value; };
    const Case cases[] = {
        { IDs::MainComponent, IDs::gradientCenterColour, "#ff1e2226" },
        { IDs::MainComponent, IDs::controlsBackgroundColour, "#00000000" },
        { IDs::MainComponent, IDs::cornerCutSize, "7.5" },
        { IDs::Controls, IDs::verticalSliderLabelWidth, "90" },
        { IDs::KeyboardRangeComponent, IDs::rangeSliderWidth, "720" },
        { IDs::GridComponent, IDs::accentRowYOffset, "-4" },
        { IDs::GridContainer, IDs::toolbarPanelColour, "#ff1a1d21" },
        { IDs::Dialog, IDs::tabButtonHeight, "15" },
        { IDs::HarmonyEditorDialog, IDs::keyboardWidthRatio, "0.95" },
        { IDs::TickBox, IDs::fillReduction, "2.5" },
        { IDs::LinearSliderGradient, IDs::gradientEndColour, "FFFFF0C9" },
        { IDs::PopupMenu, IDs::frostedBlurRadius, "24" },
        { IDs::PopupMenu, IDs::frostedOverlayOpacity, "0.6" },
        { IDs::AlertWindow, IDs::buttonBackgroundColour, "$PRIMARY" },
        { IDs::PitchSlider, IDs::focusedTrackAlpha, "0.6" },
        { IDs::LookAndFeel, IDs::rotarySliderCentrePointRatio, "0.78" },
        { IDs::Colours, IDs::alertWindowButtonBorderColour, "FF000000" },
        { IDs::Colours, IDs::phraseBeginningIndicatorColours, "995BDCE3" },
        { IDs::ColourSchemeSelector, IDs::borderThickness, "1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (loaded.section (c.section).getProperty (c.key).toString(), juce::String (c.value))
            << c.section.toString() << "/" << c.key.toString();
}

// Each row is a scheme's type name followed by its six values in the order of attributes[], and
// the schemes must appear in this order.
TEST (StyleDocument, ColourSchemesInSelectorOrder)
{
    const auto schemes = parseStyleDocument().getChildWithName (IDs::Style).getChildWithName (IDs::ColourSchemes);
    const char* expected[][7] = {
        { "BurntOrange",  "FFE29453", "FFE29453", "FF262626", "FFF7FAFC", "FF000000", "FFFFFFFF" },
        { "GoldenYellow", "FFEDC24A", "FFEDC24A", "FF262626", "FFE6E6E6", "FF000000", "FFFFFFFF" },
        { "SageGreen",    "FF6BBF84", "FF7A9BCA", "FF262626", "FFE2E8F0", "FF000000", "FFFFFFFF" },
        { "SlateBlue",    "FF5C8FEE", "FFCA7FA8", "FF262626", "FFE2E8F0", "FF000000", "FFFFFFFF" },
    };
    const char* attributes[] = { "primary", "playButton", "dark", "light", "black", "white" };

    ASSERT_EQ (schemes.getNumChildren(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const auto scheme = schemes.getChild (i);
        EXPECT_EQ (scheme.getType().toString(), expected[i][0]);
        // An ASSERT stops the test here, before the inner loop asks a scheme with the wrong count
        // for six attributes by index.
        ASSERT_EQ (scheme.getNumProperties(), 6);
        for (int a = 0; a < 6; ++a)
        {
            EXPECT_EQ (scheme.getPropertyName (a).toString(), attributes[a]);
            EXPECT_EQ (scheme.getProperty (attributes[a]).toString(), expected[i][a + 1]) << expected[i][0];
        }
    }
}

// Each of the 18 children must be a Property whose path lies under Properties/Style/ and which
// carries min, max and step; two entries are then checked by index, so their order matters.
TEST (StyleDocument, MetadataRecordsEighteenRanges)
{
    const auto metadata = parseStyleDocument().getChildWithName (IDs::Metadata);
    ASSERT_EQ (metadata.getNumChildren(), 18);

    for (const auto& property : metadata)
    {
        EXPECT_TRUE (property.hasType ("Property"));
        EXPECT_TRUE (property.getProperty ("path").toString().startsWith ("Properties/Style/"));
        for (const auto* attribute : { "min", "max", "step" })
            EXPECT_TRUE (property.hasProperty (attribute));
    }
    EXPECT_EQ (metadata.getChild (13).getProperty ("path").toString(),
               "Properties/Style/LookAndFeel/@linearSliderTrackMargin");
    EXPECT_EQ (metadata.getChild (17).getProperty ("max").toString(), "750");
}

TEST (GridColoursDocument, SixColoursByPosition)
{
    LoadedStyle loaded;
    const auto& grid = *loaded.gridColours;
    ASSERT_TRUE (grid.tree.hasType (IDs::GridColours));
    ASSERT_EQ (grid.tree.getNumChildren(), 6);

    // Dark then bright ARGB per grid position 0 to 5, compared with what getColour returns.
    const juce::uint32 expected[6][2] = {
        { 0xff661111, 0xffff4444 }, { 0xff664411, 0xffff9944 }, { 0xff666611, 0xffffee44 },
        { 0xff116611, 0xff54c954 }, { 0xff3144a0, 0xff508fff }, { 0xff802668, 0xfff06dcc },
    };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ ((int) grid.tree.getChild (i).getProperty ("index"), i);
        EXPECT_EQ (grid.getColour (i, IDs::dark).getARGB(), expected[i][0]) << i;
        EXPECT_EQ (grid.getColour (i, IDs::bright).getARGB(), expected[i][1]) << i;
    }
    // The stored text stays upper-case hex without #, while getColour hands back the parsed ARGB
    // value.
    EXPECT_EQ (grid.tree.getChild (3).getProperty (IDs::dark).toString(), "FF116611");
    // Positions past either end, 6 or -1, give a colour whose ARGB is zero rather than failing.
    EXPECT_EQ (grid.getColour (6, IDs::dark).getARGB(), 0u);
    EXPECT_EQ (grid.getColour (-1, IDs::bright).getARGB(), 0u);
}

TEST (EmbeddedIcons, EveryIconParsesAtItsViewBoxSize)
{
    // Each entry gives an embedded SVG and the width and height its viewBox must state.
    struct Icon { const char* data; int size; int width; int height; };
    const Icon icons[] = {
        { BinaryData::aboutLogo_svg, BinaryData::aboutLogo_svgSize, 91, 20 },
        { BinaryData::productLogo_svg, BinaryData::productLogo_svgSize, 231, 86 },
        { BinaryData::minimiseButton_svg, BinaryData::minimiseButton_svgSize, 16, 16 },
        { BinaryData::burgerIcon_svg, BinaryData::burgerIcon_svgSize, 19, 13 },
        { BinaryData::chevronDown_svg, BinaryData::chevronDown_svgSize, 16, 16 },
        { BinaryData::chevronLeft_svg, BinaryData::chevronLeft_svgSize, 15, 16 },
        { BinaryData::chevronRight_svg, BinaryData::chevronRight_svgSize, 15, 16 },
        { BinaryData::chevronUp_svg, BinaryData::chevronUp_svgSize, 16, 16 },
        { BinaryData::editIcon_svg, BinaryData::editIcon_svgSize, 1200, 1200 },
        { BinaryData::fixedPhraseIcon_svg, BinaryData::fixedPhraseIcon_svgSize, 1200, 1200 },
        { BinaryData::muteIcon_svg, BinaryData::muteIcon_svgSize, 1200, 1200 },
        { BinaryData::nextChevron_svg, BinaryData::nextChevron_svgSize, 6, 10 },
        { BinaryData::accentBeatsIcon_svg, BinaryData::accentBeatsIcon_svgSize, 1200, 1200 },
        { BinaryData::gridViewIcon_svg, BinaryData::gridViewIcon_svgSize, 1200, 1200 },
        { BinaryData::pitchSlidersIcon_svg, BinaryData::pitchSlidersIcon_svgSize, 1200, 1200 },
        { BinaryData::accentDownbeatsIcon_svg, BinaryData::accentDownbeatsIcon_svgSize, 1200, 1200 },
        { BinaryData::playButton_svg, BinaryData::playButton_svgSize, 85, 34 },
        { BinaryData::chevron_svg, BinaryData::chevron_svgSize, 6, 10 },
        { BinaryData::speakerOn_svg, BinaryData::speakerOn_svgSize, 59, 58 },
        { BinaryData::speakerOff_svg, BinaryData::speakerOff_svgSize, 59, 58 },
        { BinaryData::stopButton_svg, BinaryData::stopButton_svgSize, 88, 34 },
        { BinaryData::cross_svg, BinaryData::cross_svgSize, 16, 16 },
        { BinaryData::closeButton_svg, BinaryData::closeButton_svgSize, 16, 16 },
    };

    for (const auto& icon : icons)
    {
        // First as XML: the root's viewBox must read exactly "0 0 W H", and every direct child
        // must be a path element, so a group or other shape at the top level fails.
        const auto xml = juce::parseXML (juce::String::createStringFromData (icon.data, icon.size));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 " + juce::String (icon.width) + " " + juce::String (icon.height));
        for (const auto* child : xml->getChildIterator())
            EXPECT_EQ (child->getTagName(), "path");

        const auto drawable = juce::Drawable::createFromImageData (icon.data, (size_t) icon.size);
        ASSERT_NE (drawable, nullptr);
        const auto bounds = drawable->getDrawableBounds();
        EXPECT_FALSE (bounds.isEmpty());
        // The bounds may exceed the viewBox by one unit on each side: for a 16 by 16 icon, the
        // rectangle from -1,-1 sized 18 by 18.
        EXPECT_TRUE (juce::Rectangle<float> (-1.0f, -1.0f, icon.width + 2.0f, icon.height + 2.0f).contains (bounds))
            << xml->getStringAttribute ("viewBox") << " " << bounds.toString();
    }
}
