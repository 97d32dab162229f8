/*
 * Tests how the plugin editor scales its 800 x 640 main component. On opening, the factor is read
 * from the processor's state property, checked, limited and written back, and a resize stores
 * width / 800 as the new factor. The main component keeps its logical bounds and is drawn through
 * a pure scale transform. The size limits hold widths from 400 to 1600 and heights from 350 to
 * 1280 at a 5 : 4 ratio, so the narrowest reachable size is 437 x 350. Each size they give passes
 * through them unchanged, which lets a reopened editor come back at the size it was left at.
 */
#include "support/EditorTestHarness.h"
#include "gui/main/MainComponent.h"
#include "music/Identifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
juce::var storedFactor (CorvalinAudioProcessor& processor)
{
    // Returned as a var, so callers cast it to double. Once an editor has opened, it holds the
    // factor the editor wrote back.
    return processor.parameterState.state.getProperty (IDs::pluginScaleFactor);
}

TEST (EditorScaling, OpensAt800By640WithoutAStoredFactor)
{
    CorvalinAudioProcessor processor;
    ASSERT_FALSE (processor.parameterState.state.hasProperty (IDs::pluginScaleFactor));

    editortest::OpenEditor editor (processor);
    // An ASSERT here because every following line dereferences the editor.
    ASSERT_NE (editor.get(), nullptr);
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 640);
    // The missing property is created on opening with 1.0.
    EXPECT_DOUBLE_EQ ((double) storedFactor (processor), 1.0);
    EXPECT_EQ (editor->getMainComponent()->getBounds(), juce::Rectangle<int> (0, 0, 800, 640));
}

TEST (EditorScaling, OpensAtTheStoredFactorAndWritesItBack)
{
    CorvalinAudioProcessor processor;
    processor.parameterState.state.setProperty (IDs::pluginScaleFactor, 1.5, nullptr);

    editortest::OpenEditor editor (processor);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 960);
    EXPECT_DOUBLE_EQ ((double) storedFactor (processor), 1.5);

    // The main window keeps its logical size and is drawn scaled.
    auto* main = editor->getMainComponent();
    EXPECT_EQ (main->getBounds(), juce::Rectangle<int> (0, 0, 800, 640));
    // Mapping the main component's 800 x 640 bounds into the editor gives 1200 x 960, so the scale
    // lives in its transform, not its size.
    EXPECT_EQ (editor->getLocalArea (main, main->getLocalBounds()), juce::Rectangle<int> (0, 0, 1200, 960));
}

TEST (EditorScaling, FactorFromATextStoredByAPreset)
{
    CorvalinAudioProcessor processor;
    // A string is read as a number: 1.25 gives 800 x 1.25 = 1000 and 640 x 1.25 = 800.
    processor.parameterState.state.setProperty (IDs::pluginScaleFactor, "1.25", nullptr);
    editortest::OpenEditor editor (processor);
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 800);
}

TEST (EditorScaling, ResizingFollowsTheWidth)
{
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor (processor);

    editor->setSize (1000, 800);
    // 1000 / 800 = 1.25, read back both from the editor and from the state it stored.
    EXPECT_FLOAT_EQ (editor->getCurrentScaleFactor(), 1.25f);
    EXPECT_DOUBLE_EQ ((double) storedFactor (processor), 1.25);

    const auto transform = editor->getMainComponent()->getTransform();
    // Only the diagonal carries the factor. Zero off-diagonal terms mean no rotation or shear.
    EXPECT_FLOAT_EQ (transform.mat00, 1.25f);
    EXPECT_FLOAT_EQ (transform.mat11, 1.25f);
    EXPECT_FLOAT_EQ (transform.mat01, 0.0f);
    EXPECT_FLOAT_EQ (transform.mat10, 0.0f);
}

TEST (EditorScaling, UnusableStoredFactorsFallBackToOne)
{
    // Each of these resets to 1.0 and is written back as 1.0. 1.0e9 resets rather than being cut
    // to the top limit, unlike 3.0 in the next test.
    const juce::var cases[] = { 0.0, -1.5, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(), 1.0e9, "garbage" };

    for (const auto& stored : cases)
    {
        CorvalinAudioProcessor processor;
        processor.parameterState.state.setProperty (IDs::pluginScaleFactor, stored, nullptr);
        editortest::OpenEditor editor (processor);
        EXPECT_EQ (editor->getWidth(), 800) << stored.toString();
        EXPECT_EQ (editor->getHeight(), 640) << stored.toString();
        EXPECT_DOUBLE_EQ ((double) storedFactor (processor), 1.0) << stored.toString();
    }
}

TEST (EditorScaling, StoredFactorsOutsideTheLimitsAreBroughtInside)
{
    struct Case { double stored; int width, height; };
    // 3.0 is cut to the largest size, factor 2 at 1600 x 1280. 0.3 would give 240 x 192, so the
    // least height, 350, leads and the width becomes 350 x 1.25 = 437.5, held at 437.
    const Case cases[] = { { 3.0, 1600, 1280 }, { 2.0, 1600, 1280 }, { 0.3, 437, 350 } };

    for (const auto& c : cases)
    {
        CorvalinAudioProcessor processor;
        processor.parameterState.state.setProperty (IDs::pluginScaleFactor, c.stored, nullptr);
        editortest::OpenEditor editor (processor);
        EXPECT_EQ (editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ (editor->getHeight(), c.height) << c.stored;
    }
}

TEST (EditorScaling, LimitsKeepTheAspectRatioWithinAPixel)
{
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor (processor);
    auto& limits = editor->getSizeLimits();

    const juce::Rectangle<int> requests[] = { { 0, 0, 5000, 100 }, { 0, 0, 100, 5000 }, { 0, 0, 1000, 1000 },
                                              { 0, 0, 10, 10 }, { 0, 0, 1234, 567 }, { 0, 0, 1600, 1280 } };
    for (const auto& request : requests)
    {
        // The last four flags stretch only the bottom and right edges, so the top-left stays put
        // while the size is limited.
        limits.setBoundsForComponent (editor.get(), request, false, false, true, true);
        const int w = editor->getWidth();
        const int h = editor->getHeight();
        EXPECT_GE (w, 400) << request.toString();
        EXPECT_LE (w, 1600) << request.toString();
        EXPECT_GE (h, 350) << request.toString();
        EXPECT_LE (h, 1280) << request.toString();
        // Slack of 1.25 on w against h x 1.25 means h is within one pixel of w x 0.8. Requests far
        // wider or taller than 5 : 4, such as 5000 x 100, must still come back at that ratio.
        EXPECT_LE (std::abs (w - h * 1.25), 1.25) << request.toString() << " gave " << w << " x " << h;
        EXPECT_FLOAT_EQ (editor->getCurrentScaleFactor(), (float) w / 800.0f);
    }
}

// Every size the editor can take is handed back unchanged by its limits, whichever side leads:
// the corner (the side grown more), a host area that is too wide (the height) or too tall (the
// width). Its height is the nearest whole pixel to four fifths of its width.
TEST (EditorScaling, EverySizeTheLimitsGiveIsKeptWhicheverSideLeads)
{
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor (processor);
    auto& limits = editor->getSizeLimits();

    struct Lead { const char* name; bool top, left, bottom, right; };
    const Lead leads[] = { { "bottom-right corner", false, false, true, true }, { "top-left corner", true, true, false, false },
                           { "height", false, false, true, false }, { "width", false, false, false, true } };
    const juce::Rectangle<int> previous (0, 0, 800, 640);

    int sizesSeen = 0;
    for (int width = 400; width <= 1600; ++width)
    {
        juce::Rectangle<int> size (width, 0);
        // Stretching only the right edge of a zero-height rectangle asks for the height this width
        // allows. Widths under 437 come back changed, because 0.8 of them is below the least
        // height, 350.
        limits.checkBounds (size, previous, {}, false, false, false, true);
        if (size.getWidth() != width)
            continue; // too narrow for the least height
        // Moved back to the origin so that the comparisons below, which use withZeroOrigin, look
        // at size only.
        size.setPosition (0, 0);
        ++sizesSeen;
        // For example, 1001 must give 801, the nearest pixel to 800.8.
        ASSERT_LT (std::abs (width * 0.8 - size.getHeight()), 0.5) << width << " x " << size.getHeight();

        for (const auto& lead : leads)
        {
            auto bounds = size;
            // Top-left leads keep the opposite corner fixed and may shift the origin, hence
            // withZeroOrigin below.
            limits.checkBounds (bounds, previous, {}, lead.top, lead.left, lead.bottom, lead.right);
            EXPECT_EQ (bounds.withZeroOrigin(), size) << lead.name << " changed " << size.toString() << " to " << bounds.toString();
        }
    }
    // Every width from 437 to 1600 inclusive must be reachable, 1164 in all.
    EXPECT_EQ (sizesSeen, 1600 - 437 + 1) << "widths from 437 (the least height, 350) to 1600";
}

// Resized by width, closed and opened again: the same size, whatever the width's last digit,
// and at the smallest and largest sizes.
TEST (EditorScaling, ReopensAtTheSizeItWasLeftAt)
{
    // Each last digit around 1000, plus both ends, catch a stored factor that reopens one pixel
    // off. For example, 1001 stores 1001 / 800 and must reopen at exactly 1001 wide.
    for (int width : { 437, 438, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1599, 1600 })
    {
        CorvalinAudioProcessor processor;
        juce::Rectangle<int> left;
        {
            // The inner block closes this editor before the second opens on the same processor, so
            // only the stored property carries the size across.
            editortest::OpenEditor editor (processor);
            editor->setBoundsConstrained (editor->getBounds().withWidth (width));
            left = editor->getBounds().withZeroOrigin();
        }
        ASSERT_EQ (left.getWidth(), width);

        editortest::OpenEditor reopened (processor);
        EXPECT_EQ (reopened->getBounds().withZeroOrigin(), left) << "stored " << storedFactor (processor).toString();
        EXPECT_FLOAT_EQ (reopened->getCurrentScaleFactor(), (float) width / 800.0f);
    }
}

TEST (EditorScaling, ResizeCornerIsOffered)
{
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor (processor);
    EXPECT_TRUE (editor->isResizable());
    // An ASSERT because the next line dereferences the corner.
    ASSERT_NE (editor->resizableCorner, nullptr);
    EXPECT_EQ (editor->resizableCorner->getParentComponent(), editor.get());
}
} // namespace
