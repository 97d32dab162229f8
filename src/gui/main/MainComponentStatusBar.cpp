// The status bar: the help text of the widget under the pointer, the hint over the disabled
// play button, and the transient texts of the grid.

#include "MainComponent.h"

#include "StatusMessageText.h"
#include "processor/SharedState.h"

juce::AttributedString MainComponent::buildStatusText (const juce::String& text)
{
    return makeStatusMessageText (text);
}

void MainComponent::updateStatusBar (juce::Component* source)
{
    if (source == nullptr || ! source->isShowing())
        return;

    for (auto* c = source; c != nullptr && c != this && c->isShowing(); c = c->getParentComponent())
    {
        auto* provider = dynamic_cast<StatusMessageSource*> (c);
        if (provider == nullptr)
            continue;

        const auto text = provider->getStatusMessage();
        if (text.isEmpty())
            return;

        if (text != statusText)
        {
            showStatusText (text);
            statusText = text;
        }
        statusLabel.setVisible (true);
        hoveredSource = source;
        return;
    }

    if (hoveredSource.getComponent() == source)
        hideStatusText();
}

void MainComponent::showStatusText (const juce::String& text)
{
    statusLabel.attributedText = buildStatusText (text);
    statusLabel.setText (statusLabel.attributedText.getText(), juce::dontSendNotification);
    statusLabel.repaint();
    statusLabel.setVisible (true);
}

// The label keeps its text and statusText keeps naming it: JUCE sends the exit of the widget
// left before the enter of the next one, and a next widget with the same text then only shows
// the label again instead of rebuilding it.
void MainComponent::hideStatusText()
{
    hoveredSource = nullptr;
    statusLabel.setVisible (false);
}

bool MainComponent::isPlayButton (const juce::Component* component) const noexcept
{
    return component != nullptr && component == &containerComponent.playStopButton;
}

juce::StringArray MainComponent::getMissingSelections() const
{
    auto& shared = processor.getSharedState();
    juce::StringArray missing;
    if (const int type = shared.getHarmonicType(); type < 1 && type != -1)
        missing.add ("Harmony");
    if (shared.getNumDivisions() < 1)
        missing.add ("Length");
    if (shared.getSwing().isEmpty())
        missing.add ("Swing");
    if (shared.getClave().isEmpty())
        missing.add ("Clave");
    return missing;
}

juce::String MainComponent::makeRequiredSelectionHint() const
{
    const auto missing = getMissingSelections();
    return missing.isEmpty() ? juce::String ("Ready to play") : "Please select: " + missing.joinIntoString (", ");
}

void MainComponent::showRequiredSelectionHint()
{
    auto& grid = gridContainer.grid;
    grid.highlightRequiredSelection = true;
    grid.repaint();
    requiredSelectionHintShown = true;

    showStatusText (makeRequiredSelectionHint());
    repaint();
}

void MainComponent::hideRequiredSelectionHint()
{
    auto& grid = gridContainer.grid;
    grid.highlightRequiredSelection = false;
    grid.repaint();
    requiredSelectionHintShown = false;
    statusText.clear(); // the label holds the hint, not the button's own text
    repaint();
}

void MainComponent::statusMessageMayHaveChanged()
{
    refreshHoveredStatus();
}

void MainComponent::refreshHoveredStatus()
{
    auto* hovered = hoveredSource.getComponent();
    if (hovered == nullptr)
        return;

    // Over the play button the bar tells what is missing while the button is disabled, and what
    // a click does once it is enabled, also when that changes under a resting pointer.
    if (isPlayButton (hovered))
    {
        if (! hovered->isEnabled())
        {
            if (! requiredSelectionHintShown || statusLabel.getText() != makeRequiredSelectionHint())
                showRequiredSelectionHint();
            return;
        }

        if (requiredSelectionHintShown)
            hideRequiredSelectionHint();
    }

    updateStatusBar (hovered);
}

void MainComponent::mouseEnter (const juce::MouseEvent& event)
{
    auto* component = event.eventComponent;
    if (component == nullptr)
        return;

    updateStatusBar (component);

    if (isPlayButton (component) && ! component->isEnabled())
        showRequiredSelectionHint();
}

void MainComponent::mouseExit (const juce::MouseEvent& event)
{
    auto* component = event.eventComponent;

    if (hoveredSource.getComponent() == component)
        hideStatusText();

    if (isPlayButton (component))
    {
        hideRequiredSelectionHint();
        hideStatusText();
    }
}

void MainComponent::setStatusFromGrid (bool show, const juce::String& text)
{
    if (! show)
    {
        statusLabel.setVisible (false);
        statusText.clear();
        return;
    }

    // statusText stays empty, so the next widget under the pointer rebuilds the label.
    hoveredSource = nullptr;
    statusText.clear();
    showStatusText (text);
}
