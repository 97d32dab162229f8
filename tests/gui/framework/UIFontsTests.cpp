/*
 * Checks the shared UIFonts instance: each prepared font's height, kerning, scale and typeface,
 * and that every typeface holds real glyph outlines. Faces within one family must share a name
 * while differing in style. It also checks that labelFont takes its height from the LookAndFeel
 * section of Style, or defaults to 13 when the style is empty. Each test holds the fonts through a
 * shared_ptr from getInstance, alongside a LoadedStyle where the style matters.
 */
#include "gui/framework/StyleFixture.h"
#include "gui/framework/UIFonts.h"

#include <gtest/gtest.h>

TEST (UIFonts, PreparedFontsHaveTheirHeightsAndKerning)
{
    LoadedStyle loaded;
    const auto fonts = UIFonts::getInstance();

    // Case stores references into the fonts instance, so the table is valid only while `fonts`
    // holds it.
    struct Case { const char* name; const juce::Font& font; const juce::Typeface::Ptr& typeface; float height; float kerning; };
    const Case cases[] = {
        { "labelFont",            fonts->labelFont,            fonts->accentBoldTypeface,    13.0f, 0.03f },
        { "bold17Font",           fonts->bold17Font,           fonts->accentBoldTypeface,    17.0f, 0.0f },
        { "regular12Font",        fonts->regular12Font,        fonts->accentRegularTypeface, 12.0f, 0.0f },
        { "light18Font",          fonts->light18Font,          fonts->accentLightTypeface,   18.0f, 0.0f },
        { "bold13Font",           fonts->bold13Font,           fonts->accentBoldTypeface,    13.0f, 0.0f },
        { "light22Font",          fonts->light22Font,          fonts->accentLightTypeface,   22.0f, 0.0f },
        { "bold13TrackedFont",    fonts->bold13TrackedFont,    fonts->accentBoldTypeface,    13.0f, 0.03f },
        { "light13Font",          fonts->light13Font,          fonts->accentLightTypeface,   13.0f, 0.0f },
        { "light13TrackedFont",   fonts->light13TrackedFont,   fonts->accentLightTypeface,   13.0f, 0.03f },
        { "regular13Font",        fonts->regular13Font,        fonts->accentRegularTypeface, 13.0f, 0.0f },
        { "regular14TrackedFont", fonts->regular14TrackedFont, fonts->accentRegularTypeface, 14.0f, 0.03f },
        { "bold14TrackedFont",    fonts->bold14TrackedFont,    fonts->accentBoldTypeface,    14.0f, 0.03f },
        { "displayFont",          fonts->displayFont,          fonts->displayTypeface,       18.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.font.getHeight(), c.height) << c.name;
        EXPECT_FLOAT_EQ (c.font.getExtraKerningFactor(), c.kerning) << c.name;
        EXPECT_FLOAT_EQ (c.font.getHorizontalScale(), 1.0f) << c.name;
        // Typefaces are compared by pointer, so each font must share the exact typeface object the
        // instance exposes, not merely one with the same name.
        EXPECT_EQ (c.font.getTypefacePtr(), c.typeface) << c.name;
    }
}

TEST (UIFonts, TypefacesComeFromTheEmbeddedFamilies)
{
    LoadedStyle loaded;
    const auto fonts = UIFonts::getInstance();

    const juce::Typeface::Ptr typefaces[] = {
        fonts->mainLightTypeface, fonts->mainRegularTypeface, fonts->mainMediumTypeface, fonts->semiBoldTypeface,
        fonts->accentLightTypeface, fonts->accentRegularTypeface, fonts->accentBoldTypeface, fonts->displayTypeface,
    };
    // Mapping "8" to exactly one glyph with a non-empty outline shows the face was loaded with
    // real glyph data rather than left as an empty placeholder.
    for (const auto& typeface : typefaces)
    {
        ASSERT_NE (typeface, nullptr);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions ("8", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1);
        juce::Path outline;
        EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline) && ! outline.isEmpty()) << typeface->getName();
    }

    // Three families and a display face, each with its own weights.
    EXPECT_EQ (fonts->mainLightTypeface->getName(), fonts->mainRegularTypeface->getName());
    EXPECT_EQ (fonts->accentLightTypeface->getName(), fonts->accentBoldTypeface->getName());
    EXPECT_NE (fonts->mainRegularTypeface->getName(), fonts->accentRegularTypeface->getName());
    EXPECT_NE (fonts->semiBoldTypeface->getName(), fonts->mainRegularTypeface->getName());
    EXPECT_NE (fonts->displayTypeface->getName(), fonts->accentRegularTypeface->getName());
    EXPECT_NE (fonts->accentLightTypeface->getStyle(), fonts->accentBoldTypeface->getStyle());
    EXPECT_NE (fonts->mainMediumTypeface->getStyle(), fonts->mainRegularTypeface->getStyle());

    // Bold glyphs are wider than light ones of the same family.
    EXPECT_GT (fonts->bold13Font.getStringWidthFloat ("Corvalin"), fonts->light13Font.getStringWidthFloat ("Corvalin"));
}

TEST (UIFonts, LabelFontFollowsTheStyleOrDefaultsTo13)
{
    {
        // Created before any editor filled Style.
        const auto fonts = UIFonts::getInstance();
        // No LoadedStyle exists yet, so the fonts see an empty Style; labelFont still gets height
        // 13 and kerning 0.03.
        EXPECT_FALSE (fonts->style->tree.isValid());
        EXPECT_FLOAT_EQ (fonts->labelFont.getHeight(), 13.0f);
        EXPECT_FLOAT_EQ (fonts->labelFont.getExtraKerningFactor(), 0.03f);
    }
    {
        LoadedStyle loaded;
        // The height is stored as text and set before the fonts are fetched, so the labelFont
        // prepared afterwards reads 15 from it.
        loaded.section (IDs::LookAndFeel).setProperty (IDs::labelFontHeight, "15", nullptr);
        const auto fonts = UIFonts::getInstance();
        // The fonts hold the same Style object that LoadedStyle filled, not a copy.
        EXPECT_EQ (fonts->style, loaded.style);
        EXPECT_FLOAT_EQ (fonts->labelFont.getHeight(), 15.0f);
    }
}
