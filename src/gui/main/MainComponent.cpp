#include "MainComponent.h"

#include "StatusMessageText.h"
#include "gui/framework/SettingsDialog.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"
#include "music/Constants.h"
#include "music/Identifiers.h"

namespace
{
const juce::String defaultColourScheme { "BurntOrange" };

juce::String readColourScheme (const juce::ValueTree& parameters)
{
    return parameters.getProperty (IDs::colourScheme, defaultColourScheme).toString();
}
} // namespace

MainComponent::MainComponent (CorvalinAudioProcessor& p)
    : processor (p),
      style (Style::getInstance()),
      fonts (UIFonts::getInstance()),
      parameterTree (processor.parameterState.state),
      colourScheme (readColourScheme (parameterTree))
{
    setLookAndFeel (&lookAndFeel);

    titleLabel.setText ("Corvalin", juce::dontSendNotification);
    titleLabel.setFont (fonts->light22Font);
    titleLabel.setColour (juce::Label::textColourId, style->getColour ("textColour"));
    addAndMakeVisible (titleLabel);

    presetLabel.setFont (fonts->regular13Font);
    presetLabel.setColour (juce::Label::textColourId, style->getColour ("textColour"));
    addAndMakeVisible (presetLabel);

    tonicLabel.setText ("Tonic", juce::dontSendNotification);
    tonicLabel.setFont (fonts->labelFont);
    addAndMakeVisible (tonicLabel);

    for (int i = 0; i < noteNames.size(); ++i)
        tonicSelector.addItem (noteNames[i], i + 1);
    tonicSelector.statusMessage = "Select the *reference note* for transposing all chords";
    tonicSelector.onChange = [this]
    {
        if (const auto id = tonicSelector.getSelectedId(); id > 0)
            processor.getSharedState().setTonic (id - 1);
    };
    addAndMakeVisible (tonicSelector);

    divisionsLabel.setText ("Divisions", juce::dontSendNotification);
    divisionsLabel.setFont (fonts->labelFont);
    addAndMakeVisible (divisionsLabel);

    for (int i = 0; i < divisionNames.size(); ++i)
        divisionsSelector.addShortLongItem (divisionNames[i], divisionNames[i] + " divisions per cycle", i + 1);
    divisionsSelector.setStatusMessage ("Select the number of *divisions* of the rhythmic cycle");
    divisionsSelector.onChange = [this]
    {
        if (const auto id = divisionsSelector.getSelectedId(); id > 0)
            processor.getSharedState().setDivisions (divisionNames[id - 1]);
    };
    addAndMakeVisible (divisionsSelector);

    settingsButton.setStatusMessage ("Open the *settings*: instance sync, colour schemes and help");
    settingsButton.onClick = [this] { showSettingsDialog(); };
    addAndMakeVisible (settingsButton);

    statusLine.setJustificationType (juce::Justification::centredLeft);
    addChildComponent (statusLine);

    parameterTree.addListener (this);
    attachToSharedState();
    processor.addSyncStateListener (this);

    addMouseListener (this, true);
    setSize (800, 640);
}

MainComponent::~MainComponent()
{
    setLookAndFeel (nullptr);
    removeMouseListener (this);
    processor.removeSyncStateListener (this);
    parameterTree.removeListener (this);
    if (listenedSharedState != nullptr)
        listenedSharedState->state.removeListener (this);
    delete overlay.get();
}

void MainComponent::attachToSharedState()
{
    if (listenedSharedState != nullptr)
        listenedSharedState->state.removeListener (this);
    listenedSharedState = &processor.getSharedState();
    listenedSharedState->state.addListener (this);
    refreshFromSharedState();
}

void MainComponent::instanceSyncStateChanged()
{
    attachToSharedState();
}

void MainComponent::refreshFromSharedState()
{
    auto& shared = processor.getSharedState();
    tonicSelector.setSelectedId (shared.getTonic() + 1, juce::dontSendNotification);
    const auto divisionsIndex = divisionNames.indexOf (shared.getDivisions());
    divisionsSelector.setSelectedId (divisionsIndex + 1, juce::dontSendNotification);

    auto preset = shared.state.getProperty (IDs::preset).toString();
    if (preset.isNotEmpty() && (bool) shared.state.getProperty (IDs::dirty, false))
        preset << " *";
    presetLabel.setText (preset, juce::dontSendNotification);
}

void MainComponent::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    if (listenedSharedState != nullptr && tree == listenedSharedState->state)
    {
        refreshFromSharedState();
        return;
    }

    const auto newScheme = readColourScheme (parameterTree);
    if (newScheme == colourScheme || processor.getSharedState().dirtySuppressionCount.load() >= 1)
        return;

    colourScheme = newScheme;

    // The change may come from a control inside this window, and the owner answers it by
    // replacing this window: report it once that control's handler has returned.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<MainComponent> (this)]
    {
        if (auto* self = weakThis.get(); self != nullptr && self->onColourSchemeChanged)
        {
            const auto callback = self->onColourSchemeChanged;
            callback();
        }
    });
}

void MainComponent::showSettingsDialog()
{
    aboutDialogOpen = true;
    auto newOverlay = std::make_unique<Dialog::Overlay> (std::make_unique<SettingsDialog> (processor), true);
    newOverlay->onClose = [weakThis = juce::WeakReference<MainComponent> (this)]
    {
        if (auto* self = weakThis.get())
            self->aboutDialogOpen = false;
    };
    showOverlay (std::move (newOverlay));
}

void MainComponent::showOverlay (std::unique_ptr<Dialog::Overlay> newOverlay)
{
    if (auto* previous = overlay.get())
    {
        aboutDialogOpen = false;
        previous->onClose = nullptr;
        previous->closeAsynchronously();
    }

    if (newOverlay == nullptr)
        return;

    newOverlay->backgroundSnapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    overlay = newOverlay.release();
    addAndMakeVisible (*overlay);
    overlay->toFront (true);
    resized();
}

void MainComponent::paint (juce::Graphics& g)
{
    const auto section = style->tree.getChildWithName (IDs::MainComponent);
    const auto centre = juce::Colour::fromString (section.getProperty ("gradientCenterColour").toString());
    const auto edge = juce::Colour::fromString (section.getProperty ("gradientEdgeColour").toString());
    const auto cx = (float) getWidth() * (float) (double) section.getProperty ("gradientCenterX", 0.5);
    const auto cy = (float) getHeight() * (float) (double) section.getProperty ("gradientCenterY", 0.5);

    g.fillAll (edge);
    g.setGradientFill (juce::ColourGradient (centre, cx, cy, edge, 0.0f, (float) getHeight(), true));
    g.fillAll();
}

void MainComponent::resized()
{
    const auto section = style->tree.getChildWithName (IDs::MainComponent);
    const int outer = (int) section.getProperty ("outerMargin", 15);
    const int rowHeight = (int) section.getProperty ("rowHeight", 22);
    const int labelHeight = (int) section.getProperty ("labelHeight", 14);
    const int spacing = (int) section.getProperty ("controlColumnSpacing", 20);

    titleLabel.setBounds (outer, outer, 240, 30);
    presetLabel.setBounds (outer, outer + 32, 300, 20);
    settingsButton.setBounds (getWidth() - outer - 80, outer, 80, rowHeight);

    const int controlsTop = outer + 80;
    const int tonicWidth = (int) section.getProperty ("tonicSelectorWidth", 80);
    tonicLabel.setBounds (outer, controlsTop, tonicWidth, labelHeight);
    tonicSelector.setBounds (outer, controlsTop + labelHeight + 2, tonicWidth, rowHeight);

    const int divisionsX = outer + tonicWidth + spacing;
    divisionsLabel.setBounds (divisionsX, controlsTop, 120, labelHeight);
    divisionsSelector.setBounds (divisionsX, controlsTop + labelHeight + 2, 120, rowHeight);

    statusLine.setBounds (outer, getHeight() - outer - 20, getWidth() - 2 * outer, 20);

    if (auto* o = overlay.get())
        o->setBounds (getLocalBounds());
}

void MainComponent::showStatusMessage (const juce::String& text, juce::Component* source)
{
    if (text != shownStatusText)
    {
        statusLine.attributedText = makeStatusMessageText (text);
        statusLine.setText (statusLine.attributedText.getText(), juce::dontSendNotification);
        statusLine.repaint();
        shownStatusText = text;
    }
    statusLine.setVisible (true);
    hoveredComponent = source;
}

void MainComponent::mouseEnter (const juce::MouseEvent& e)
{
    auto* component = e.eventComponent;
    for (auto* c = component; c != nullptr && c != this && c->isShowing(); c = c->getParentComponent())
    {
        if (auto* source = dynamic_cast<StatusMessageSource*> (c))
        {
            const auto text = source->getStatusMessage();
            if (text.isNotEmpty())
                showStatusMessage (text, component);
            return;
        }
    }

    if (hoveredComponent.getComponent() == component)
    {
        statusLine.setVisible (false);
        shownStatusText.clear();
    }
}

void MainComponent::mouseExit (const juce::MouseEvent&)
{
    statusLine.setVisible (false);
    hoveredComponent = nullptr;
}
