// Where every child of the main window sits, and what the window draws itself: the background
// and the outlines round the selectors that still need a choice. All metrics come from the
// style document.

#include "MainComponent.h"

#include "gui/framework/Style.h"
#include "music/StyleIdentifiers.h"
#include "processor/SharedState.h"

namespace
{
// Colour texts of the style ("#ff1e2226"): everything but hexadecimal digits is skipped.
juce::Colour parseStyleColour (const juce::var& value)
{
    // The text is reduced to its hexadecimal digits and read as ARGB: "#ff1e2226" becomes
    // 0xff1e2226, opaque. A six-digit text such as "1e2226" leaves the top byte at 0, so its alpha
    // is zero.
    return juce::Colour ((juce::uint32) value.toString().retainCharacters ("0123456789abcdefABCDEF").getHexValue64());
}

// A caption over its control: label on top, a gap, then the control one row high.
void placeCaptioned (juce::Rectangle<int> column, juce::Label& label, juce::Component* control,
                     int labelHeight, int gap, int rowHeight)
{
    // The column is a copy, so slicing it here leaves the caller's row untouched. The label is
    // always shown. A null control (a clave or swing selector not built yet) leaves only the label
    // placed.
    label.setBounds (column.removeFromTop (labelHeight));
    label.setVisible (true);
    column.removeFromTop (gap);
    if (control != nullptr)
        control->setBounds (column.removeFromTop (rowHeight));
}
} // namespace

void MainComponent::resized()
{
    // These are read from the style on every layout pass, so a changed style takes effect on the
    // next resize.
    const int om = mainStyle.getProperty (IDs::outerMargin);
    const int m = mainStyle.getProperty (IDs::margin);
    const int rh = mainStyle.getProperty (IDs::rowHeight);
    const int lh = mainStyle.getProperty (IDs::labelHeight);
    const int crm = mainStyle.getProperty (IDs::controlRowMargin);
    const int ccs = mainStyle.getProperty (IDs::controlColumnSpacing);
    const auto styleInt = [this] (const juce::Identifier& key) { return (int) mainStyle.getProperty (key); };

    // The first row, one row plus a margin, is skipped here. The logo, preset bar and buttons
    // placed next use absolute window coordinates at y = outer margin instead.
    auto area = getLocalBounds().reduced (om);
    area.removeFromTop (rh + m);

    logoButton.setBounds (juce::roundToInt ((double) mainStyle.getProperty (IDs::logoX)),
                          juce::roundToInt ((double) mainStyle.getProperty (IDs::logoY)),
                          juce::roundToInt ((double) mainStyle.getProperty (IDs::logoWidth)),
                          juce::roundToInt ((double) mainStyle.getProperty (IDs::logoHeight)));

    const int burgerWidth = styleInt (IDs::burgerButtonWidth);
    // The burger button is right-aligned inside the outer margin.
    settingsButton.setBounds (getWidth() - (om + burgerWidth), om, burgerWidth, rh);

    // This x lies two margins past the logo; both control rows are later indented to it. Example:
    // logoX 10, margin 8, logoWidth 100 gives 126.
    const int presetX = styleInt (IDs::logoX) + 2 * m + styleInt (IDs::logoWidth);
    const int presetWidth = styleInt (IDs::presetNavButtonGap) + 2 * styleInt (IDs::presetNavButtonWidth)
                            + 2 * styleInt (IDs::presetNavButtonPadding) + styleInt (IDs::presetComboBoxWidth);
    presetSelector.setBounds (presetX, om, presetWidth, rh);

    const int saveWidth = styleInt (IDs::saveButtonWidth);
    savePresetButton.setBounds (presetX + presetWidth + ccs, om, saveWidth, rh);
    deletePresetButton.setBounds (savePresetButton.getX() + saveWidth + styleInt (IDs::buttonMargin), om,
                                  styleInt (IDs::deleteButtonWidth), rh);

    scaleLabel.setVisible (false);
    area.removeFromTop (styleInt (IDs::presetRowMargin));

    // The controls band holds two captioned rows plus a margin. With rh 24, m 8, lh 16 that is 8 +
    // 2 * 48 = 104.
    auto controls = area.removeFromTop (m + 2 * (rh + m + lh));

    // The graph is cut from the band's right side before the rows are split, so neither row
    // reaches under it. It is centred vertically in the whole band, then shifted by the style
    // offset.
    if (scaleRadialGraph != nullptr)
    {
        const int size = styleInt (IDs::radialGraphSize);
        controls.removeFromRight (styleInt (IDs::radialGraphRightMargin));
        const auto column = controls.removeFromRight (size);
        scaleRadialGraph->setBounds (column.getX() + (column.getWidth() - size) / 2,
                                     controls.getY() + (controls.getHeight() - size) / 2 + styleInt (IDs::radialGraphYOffset),
                                     size, size);
    }

    auto row1 = controls.removeFromTop (rh + m + lh);
    controls.removeFromTop (m);
    auto row2 = controls;

    // The indent is relative to the area, which already starts at the outer margin, so the tonic
    // column starts at presetX.
    row1.removeFromLeft (presetX - om);
    placeCaptioned (row1.removeFromLeft (styleInt (IDs::tonicSelectorWidth)), tonicLabel, &tonicSelector, lh, crm, rh);
    row1.removeFromLeft (ccs);
    placeCaptioned (row1.removeFromLeft (styleInt (IDs::harmonyTypeWidth)), harmonyLabel, &harmonySelector, lh, crm, rh);
    row1.removeFromLeft (ccs);
    // The tuning button takes the swing selector's width, and divisions below take the tonic's, so
    // the first and third columns match in width across both rows.
    placeCaptioned (row1.removeFromLeft (styleInt (IDs::swingSelectorWidth)), tuningLabel, &tuningButton, lh, crm, rh);

    const int bpmSectionWidth = styleInt (IDs::bpmSectionWidth);
    auto section = row2.removeFromLeft (bpmSectionWidth);
    placeCaptioned (section.removeFromLeft (styleInt (IDs::bpmInputWidth)), bpmLabel, &bpmSlider, lh, crm, rh);
    // placeCaptioned shows only the label; the BPM and multiplier controls are made visible here.
    bpmSlider.setVisible (true);
    section.removeFromLeft (m);
    placeCaptioned (section.removeFromLeft (styleInt (IDs::mulSectionWidth)), bpmMultipleLabel, &tempoMultiplierSelector, lh, crm, rh);
    tempoMultiplierSelector.setVisible (true);
    section.removeFromLeft (m);
    syncLabel.setBounds (section.removeFromTop (lh));
    syncLabel.setVisible (true);
    section.removeFromTop (crm);
    // The sync button is laid out by hand so that it can be inset by one margin from its label's
    // left edge.
    dawSyncButton.setBounds (section.removeFromTop (rh).withTrimmedLeft (m));
    dawSyncButton.setVisible (true);

    // The BPM section already took its width from the left, so this indent brings the divisions
    // column under the tonic column.
    row2.removeFromLeft (presetX - (om + bpmSectionWidth));
    placeCaptioned (row2.removeFromLeft (styleInt (IDs::tonicSelectorWidth)), divisionsLabel, &divisionsSelector, lh, crm, rh);
    row2.removeFromLeft (ccs);
    placeCaptioned (row2.removeFromLeft (styleInt (IDs::claveSelectorWidth)), claveLabel, claveSelector.get(), lh, crm, rh);
    row2.removeFromLeft (ccs);
    placeCaptioned (row2.removeFromLeft (styleInt (IDs::swingSelectorWidth)), swingLabel, swingSelector.get(), lh, crm, rh);

    area.removeFromTop (m);
    // The grid height comes from the style tree's GridContainer child, not from the main style.
    // Whatever remains after the bottom margin goes to the container component.
    const int gridHeight = style->tree.getChildWithName (IDs::GridContainer).getProperty (IDs::gridContainerHeight);
    gridContainer.setBounds (area.removeFromTop (gridHeight));
    area.removeFromBottom (m);
    containerComponent.setBounds (area);

    if (auto* overlay = currentOverlay.get())
        overlay->setBounds (getLocalBounds());

    // The status strip is the bottom 25 px (less in a shorter window), inset 5 by 2. The sync-off
    // label takes 110 px at its right, and the status text takes the rest.
    auto strip = getLocalBounds().removeFromBottom (juce::jmin (25, getHeight())).reduced (5, 2);
    strip.removeFromLeft (m - 4);
    strip.removeFromRight (m + 1);
    syncOffLabel.setBounds (strip.removeFromRight (110));
    strip.removeFromRight (m);
    statusLabel.setBounds (strip);
}

void MainComponent::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto centre = parseStyleColour (mainStyle.getProperty (IDs::gradientCenterColour));
    const auto edge = parseStyleColour (mainStyle.getProperty (IDs::gradientEdgeColour));
    // The gradient centre is stored as fractions of the window size: 0.5 on an 800-pixel width
    // gives 400.
    const auto cx = (float) (double) mainStyle.getProperty (IDs::gradientCenterX) * width;
    const auto cy = (float) (double) mainStyle.getProperty (IDs::gradientCenterY) * height;

    // The picture's key: both colours and the centre, without formatting a text at every paint.
    const auto look = (juce::int64) (((juce::uint64) centre.getARGB() << 32) | edge.getARGB())
                    ^ ((juce::int64) juce::roundToInt (cx * 16.0f) << 20) ^ (juce::int64) juce::roundToInt (cy * 16.0f);
    {
        // The grid's panel covers its area with an opaque fill: copying the background under it
        // was a third of a full repaint, and all of the window's share of a playhead step.
        const juce::Graphics::ScopedSaveState saved (g);
        // The excluded regions live inside the saved state, so the clip is restored before the
        // selector outlines are drawn.
        for (const auto& covered : gridContainer.getOpaqueAreaInParent())
            g.excludeClipRegion (covered);
        background.draw (g, getLocalBounds(), look, centre.isOpaque() && edge.isOpaque(), [&] (juce::Graphics& picture)
        {
            // The gradient is radial; the second point (0, 0) sets its radius, so the edge colour
            // is reached at the window's top-left corner.
            picture.setGradientFill (juce::ColourGradient (centre, cx, cy, edge, 0.0f, 0.0f, true));
            picture.fillRect (0.0f, 0.0f, width, height);
        });
    }

    const auto thickness = (float) (double) lookAndFeelStyle.getProperty (IDs::highlightOutlineThickness);
    const auto cornerSize = (float) (double) lookAndFeelStyle.getProperty (IDs::cornerSize);
    g.setColour (Style::getStateColour (processor.parameterState, "requiredSelectionHighlightColour"));

    const auto mark = [&] (const juce::Component* selector)
    {
        if (selector != nullptr)
            g.drawRoundedRectangle (selector->getBounds().toFloat().expanded (thickness), cornerSize, thickness);
    };

    auto& shared = processor.getSharedState();
    // A missing clave is outlined at all times; the other three selectors are outlined only once
    // the hint has been shown.
    if (shared.getClave().isEmpty())
        mark (claveSelector.get());

    if (requiredSelectionHintShown)
    {
        const int harmonicType = shared.getHarmonicType();
        // Values below 1 count as unchosen, except -1, which is never outlined.
        if (harmonicType < 1 && harmonicType != -1)
            mark (&harmonySelector);
        if (shared.getNumDivisions() < 1)
            mark (&divisionsSelector);
        if (shared.getSwing().isEmpty())
            mark (swingSelector.get());
    }
}
