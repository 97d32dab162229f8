#include "support/EditorTestHarness.h"
#include "gui/framework/EditorSnapshot.h"
#include "gui/framework/SettingsDialog.h"
#include "gui/framework/Style.h"
#include "gui/main/MainComponent.h"

#include <gtest/gtest.h>

namespace
{
// Colours compared with a little room for antialiasing and gradient rounding.
void expectNear (juce::Colour actual, juce::Colour expected, int tolerance, const juce::String& where)
{
    EXPECT_LE (std::abs (actual.getRed() - expected.getRed()), tolerance) << where << ": " << actual.toString() << " vs " << expected.toString();
    EXPECT_LE (std::abs (actual.getGreen() - expected.getGreen()), tolerance) << where << ": " << actual.toString() << " vs " << expected.toString();
    EXPECT_LE (std::abs (actual.getBlue() - expected.getBlue()), tolerance) << where << ": " << actual.toString() << " vs " << expected.toString();
}

juce::Colour styleColour (const char* section, const char* key)
{
    return juce::Colour::fromString (Style::getInstance()->tree.getChildWithName (section).getProperty (key).toString());
}

TEST (EditorSnapshot, ScaledPictureHasTheScaledSizeAndBackground)
{
    CorvalinAudioProcessor processor;
    EditorSnapshotOptions options;
    options.scale = 1.5;
    const auto image = renderEditorSnapshot (processor, options);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1200);
    EXPECT_EQ (image.getHeight(), 960);

    // Both documents stay loaded in the process-wide style while another instance holds it.
    CorvalinAudioProcessor holder;
    editortest::OpenEditor editor (holder);

    // The background gradient is centred at (0.7, 0.25) of the window.
    expectNear (image.getPixelAt (840, 240), styleColour ("MainComponent", "gradientCenterColour"), 3, "gradient centre");
    // Far from the centre it approaches the edge colour.
    expectNear (image.getPixelAt (2, 957), styleColour ("MainComponent", "gradientEdgeColour"), 6, "bottom-left corner");
}

TEST (EditorSnapshot, SettingsDialogDimsTheWindowAndShowsSchemeSwatches)
{
    const juce::String schemes[] = { "BurntOrange", "SlateBlue" };
    for (const auto& scheme : schemes)
    {
        CorvalinAudioProcessor processor;
        processor.parameterState.state.setProperty ("colourScheme", scheme, nullptr);
        editortest::OpenEditor editor (processor);
        const auto plain = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

        auto* main = editor->getMainComponent();
        main->showSettingsDialog();
        pumpMessages (30);
        const auto dimmed = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

        // The overlay darkens the window with black at alpha 0x33 outside the dialog.
        const auto before = plain.getPixelAt (20, 600);
        const auto after = dimmed.getPixelAt (20, 600);
        expectNear (after, before.interpolatedWith (juce::Colours::black, 0x33 / 255.0f), 2, scheme + " dimmed");

        auto* dialog = dynamic_cast<SettingsDialog*> (main->getOverlay()->getDialog());
        ASSERT_NE (dialog, nullptr);
        auto& swatches = dialog->getColourSchemeSelector().getButtons();
        ASSERT_EQ (swatches.size(), 4u);
        for (auto& swatch : swatches)
        {
            const auto centre = editor->getLocalPoint (swatch.get(), swatch->getLocalBounds().getCentre());
            expectNear (dimmed.getPixelAt (centre.x, centre.y), swatch->colour, 2, scheme + " swatch " + swatch->schemeName);
        }

        // The title bar is a solid fill in the dialog title colour.
        const auto titlePoint = editor->getLocalPoint (dialog, juce::Point<int> (12, 6));
        expectNear (dimmed.getPixelAt (titlePoint.x, titlePoint.y),
                    Style::getInstance()->getColour ("dialogTitleBackgroundColour"), 2, scheme + " title bar");
    }
}
} // namespace
