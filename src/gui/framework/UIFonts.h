#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include <memory>

class Style;

// The process-wide font set: eight typefaces made once from the embedded font files and the
// thirteen fonts the components use. Create it after an editor has filled Style, so labelFont
// reads the document's "labelFontHeight". Message thread only; only the creation is guarded.
class UIFonts
{
public:
    // The one live UIFonts of the process, created on first use; it dies with its last holder.
    static std::shared_ptr<UIFonts> getInstance();

    UIFonts();

    juce::Typeface::Ptr mainLightTypeface;
    juce::Typeface::Ptr mainRegularTypeface;
    juce::Typeface::Ptr mainMediumTypeface;
    juce::Typeface::Ptr semiBoldTypeface;
    juce::Typeface::Ptr accentLightTypeface;
    juce::Typeface::Ptr accentRegularTypeface;
    juce::Typeface::Ptr accentBoldTypeface;
    juce::Typeface::Ptr displayTypeface;

    std::shared_ptr<Style> style;
    juce::ValueTree lookAndFeelSection;

    juce::Font labelFont;
    juce::Font bold17Font;
    juce::Font regular12Font;
    juce::Font light18Font;
    juce::Font bold13Font;
    juce::Font light22Font;
    juce::Font bold13TrackedFont;
    juce::Font light13Font;
    juce::Font light13TrackedFont;
    juce::Font regular13Font;
    juce::Font regular14TrackedFont;
    juce::Font bold14TrackedFont;
    juce::Font displayFont;
};
