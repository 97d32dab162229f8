/*
 * Builds the shared font set once. Each embedded font file becomes a typeface, and the fonts are
 * made from those typefaces with fixed heights and, for the tracked ones, extra kerning. Only
 * labelFont's height comes from the style: it reads labelFontHeight from the LookAndFeel section
 * and falls back to 13 when the property or the section is absent. getInstance goes through
 * getSharedInstance, so every caller shares one instance and the typefaces are loaded only once.
 */
#include "gui/framework/UIFonts.h"

#include "gui/framework/SharedInstance.h"

#include "BinaryData.h"
#include "gui/framework/Style.h"
#include "music/StyleIdentifiers.h"

namespace
{
// Extra kerning as a factor of the font height: a 13 px tracked font gets about 0.39 px more after
// each glyph.
constexpr float tracked = 0.03f;

// BinaryData gives the size as int; it is widened to size_t for the typeface loader.
juce::Typeface::Ptr makeTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}

// The default kerning of 0 leaves the font's own spacing unchanged.
juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, float extraKerning = 0.0f)
{
    return juce::Font (typeface).withHeight (height).withExtraKerningFactor (extraKerning);
}
} // namespace

std::shared_ptr<UIFonts> UIFonts::getInstance()
{
    return getSharedInstance<UIFonts>();
}

// Members initialise in the header's declaration order, so the typefaces exist before any font
// uses them, and lookAndFeelSection is read before labelFont. Reordering the header's fields would
// make these initialisers read members that have not been built yet.
UIFonts::UIFonts()
    : mainLightTypeface     (makeTypeface (BinaryData::mainFontLight_ttf,     BinaryData::mainFontLight_ttfSize)),
      mainRegularTypeface   (makeTypeface (BinaryData::mainFontRegular_ttf,   BinaryData::mainFontRegular_ttfSize)),
      mainMediumTypeface    (makeTypeface (BinaryData::mainFontMedium_ttf,    BinaryData::mainFontMedium_ttfSize)),
      semiBoldTypeface      (makeTypeface (BinaryData::semiBoldFont_ttf,      BinaryData::semiBoldFont_ttfSize)),
      accentLightTypeface   (makeTypeface (BinaryData::accentFontLight_otf,   BinaryData::accentFontLight_otfSize)),
      accentRegularTypeface (makeTypeface (BinaryData::accentFontRegular_otf, BinaryData::accentFontRegular_otfSize)),
      accentBoldTypeface    (makeTypeface (BinaryData::accentFontBold_otf,    BinaryData::accentFontBold_otfSize)),
      displayTypeface       (makeTypeface (BinaryData::displayFont_ttf,       BinaryData::displayFont_ttfSize)),
      style (Style::getInstance()),
      lookAndFeelSection (style->tree.getChildWithName (IDs::LookAndFeel)),
      labelFont            (makeFont (accentBoldTypeface,
                                      static_cast<float> (lookAndFeelSection.getProperty (IDs::labelFontHeight, 13)),
                                      tracked)),
      bold17Font           (makeFont (accentBoldTypeface, 17.0f)),
      regular12Font        (makeFont (accentRegularTypeface, 12.0f)),
      light18Font          (makeFont (accentLightTypeface, 18.0f)),
      bold13Font           (makeFont (accentBoldTypeface, 13.0f)),
      light22Font          (makeFont (accentLightTypeface, 22.0f)),
      bold13TrackedFont    (makeFont (accentBoldTypeface, 13.0f, tracked)),
      light13Font          (makeFont (accentLightTypeface, 13.0f)),
      light13TrackedFont   (makeFont (accentLightTypeface, 13.0f, tracked)),
      regular13Font        (makeFont (accentRegularTypeface, 13.0f)),
      regular14TrackedFont (makeFont (accentRegularTypeface, 14.0f, tracked)),
      bold14TrackedFont    (makeFont (accentBoldTypeface, 14.0f, tracked)),
      displayFont          (makeFont (displayTypeface, 18.0f))
{
}
