/*
 * Builds the settings dialog from three tabs, each a content component paired by index with a tab
 * button, plus a colour-scheme selector that writes the chosen scheme into the parameter state
 * tree. addTab keeps tabContents and tabButtons in step, and showTab shows one content and toggles
 * its button. resized stacks the buttons down the left column above the selector and gives every
 * content the area right of the side bar.
 */
#include "SettingsDialog.h"

#include "HelpComponent.h"
#include "HoverTextButton.h"
#include "SettingsTab.h"
#include "Style.h"
#include "UIFonts.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

namespace
{
// Shown read-only in the Credits tab.
const char* const creditsText =
    "Corvalin\n"
    "Rhythm, harmony and melody generator\n"
    "\n"
    "Made by the Vexo Audio team.\n"
    "Built with JUCE.\n"
    "Fonts: Inter, Roboto, Open Sans\n"
    "and DSEG, under their own licences.";

juce::String versionTitle()
{
    return "Corvalin " + juce::String (JucePlugin_VersionString);
}
} // namespace

SettingsDialog::SettingsDialog (CorvalinAudioProcessor& p)
    : Dialog (versionTitle(), "OK", "Cancel"), processor (p)
{
    // Hidden, but Return and Escape still reach them through the overlay.
    button1.setVisible (false);
    button2.setVisible (false);

    addTab ("Settings", std::make_unique<SettingsTab> (processor));

    auto credits = std::make_unique<juce::TextEditor> ("CreditsInfo");
    credits->setMultiLine (true);
    credits->setReadOnly (true);
    credits->setCaretVisible (false);
    credits->setScrollbarsShown (false);
    credits->setFont (fonts->regular13Font);
    credits->setText (creditsText, false);
    credits->setJustification (juce::Justification::topLeft);
    // Clearing background, outlines and highlight makes the credits read as plain text on the
    // dialog; highlighted text keeps the text colour, so a selection changes nothing visible.
    for (auto id : { juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                     juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId })
        credits->setColour (id, juce::Colours::transparentBlack);
    const auto creditsColour = Style::getStateColour (processor.parameterState, "dialogTextEditorTextColour");
    credits->setColour (juce::TextEditor::textColourId, creditsColour);
    credits->setColour (juce::TextEditor::highlightedTextColourId, creditsColour);
    // setText ran before the colour was known: apply it to the text already there.
    credits->applyColourToAllText (creditsColour);
    addTab ("Credits", std::move (credits));

    addTab ("Help", std::make_unique<HelpComponent> (processor.parameterState));

    // triggerClick acts asynchronously, so the first content appears only once that click is
    // handled; setting the toggle state here lights the first button at once.
    tabButtons.front()->triggerClick();
    tabButtons.front()->setToggleState (true, juce::dontSendNotification);

    colourSchemeSelector = std::make_unique<ColourSchemeSelector>();
    addAndMakeVisible (*colourSchemeSelector);
    colourSchemeSelector->setSelectedScheme (processor.parameterState.getColourScheme());
    // Choosing a scheme only writes its name to the state tree's colourScheme property; nothing in
    // this dialog repaints here.
    colourSchemeSelector->onSchemeSelected = [this] (const juce::String& name)
    {
        processor.parameterState.state.setProperty (IDs::colourScheme, name, nullptr);
    };

    setSize (320, 210);
}

SettingsDialog::~SettingsDialog()
{
    // The selector goes first, then the buttons whose click handlers hold raw pointers to the
    // contents, then the contents themselves.
    colourSchemeSelector.reset();
    tabButtons.clear();
    tabContents.clear();
}

juce::TextButton& SettingsDialog::getTabButton (size_t index) const
{
    // No bounds check: index must be below getNumTabs().
    return *tabButtons[index];
}

void SettingsDialog::addTab (const juce::String& name, std::unique_ptr<juce::Component> content)
{
    // Content starts hidden until its button or showTab shows it.
    addChildComponent (*content);
    auto* contentPtr = content.get();
    tabContents.push_back (std::move (content));

    auto button = std::make_unique<HoverTextButton> (processor.parameterState, name, name);
    addAndMakeVisible (*button);
    button->changeWidthToFitText();
    // The captured index is the position both vectors are about to give this pair, so index k of
    // tabButtons and tabContents always names the same tab.
    const auto index = tabButtons.size();
    button->onClick = [this, index, contentPtr]
    {
        contentPtr->setVisible (true);
        showTab (index);
    };
    tabButtons.push_back (std::move (button));
}

void SettingsDialog::showTab (size_t index)
{
    selectedTab = index;
    for (size_t k = 0; k < tabButtons.size(); ++k)
    {
        tabButtons[k]->setToggleState (k == selectedTab, juce::dontSendNotification);
        tabContents[k]->setVisible (k == selectedTab);
    }
}

void SettingsDialog::resized()
{
    Dialog::resized();

    const int m = margin;
    const int sideBar = (int) dialogSection.getProperty ("sideBarWidth");
    const int tabHeight = (int) dialogSection.getProperty ("tabButtonHeight");
    const auto settingsSection = style->tree.getChildWithName (IDs::SettingsDialog);
    // The style's selector size is smaller than its swatches need: the swatches win.
    const auto swatches = colourSchemeSelector != nullptr ? colourSchemeSelector->getContentBounds() : juce::Rectangle<int>();
    const int selectorHeightWanted = juce::jmax ((int) settingsSection.getProperty ("colourSchemeSelectorHeight"), swatches.getHeight());
    const int selectorLeft = (int) settingsSection.getProperty ("colourSchemeSelectorMarginLeft");
    const int selectorWidth = juce::jmax ((int) settingsSection.getProperty ("colourSchemeSelectorWidth"), swatches.getWidth());

    // The margin is taken off the left, right and top only, so the selector sits on the content
    // area's lower edge.
    const juce::Rectangle<int> area (contentArea.getX() + m, contentArea.getY() + m,
                                     juce::jmax (0, contentArea.getWidth() - 2 * m),
                                     juce::jmax (0, contentArea.getHeight() - m));
    const int sideBarWidth = juce::jmin (sideBar, area.getWidth());
    const int selectorHeight = juce::jmin (selectorHeightWanted, area.getHeight());

    // The tab column ends a margin above the selector.
    const int columnHeight = juce::jmax (0, area.getHeight() - selectorHeight - m);
    // Each button takes up to tabHeight of what is left, then up to a margin's gap; with a column
    // of 100, tabHeight 30 and margin 8 the buttons start 0, 38 and 76 down with heights 30, 30
    // and 24, and any further button would get height 0.
    int y = area.getY();
    int left = columnHeight;
    for (auto& button : tabButtons)
    {
        // The jmax keeps the width, text plus 16, from going below zero.
        const int textWidth = juce::jmax (-16, (int) fonts->labelFont.getStringWidthFloat (button->getButtonText()));
        const int height = juce::jmin (tabHeight, left);
        button->setBounds (area.getX(), y, textWidth + 16, height);
        left -= height;
        const int gap = juce::jmin (m, left);
        left -= gap;
        y += height + gap;
    }

    if (colourSchemeSelector != nullptr)
        colourSchemeSelector->setBounds (area.getX() + selectorLeft, area.getBottom() - selectorHeight,
                                         juce::jmax (0, selectorWidth), selectorHeight);

    // Every content gets the same bounds; sideBarWidth was clipped to the area's width, so the
    // content width is never negative.
    for (auto& content : tabContents)
        content->setBounds (area.getX() + sideBarWidth, area.getY(), area.getWidth() - sideBarWidth, area.getHeight());
}

void SettingsDialog::paint (juce::Graphics& g)
{
    Dialog::paint (g);
    g.setColour (Style::getStateColour (processor.parameterState, "dialogBorderColour"));
    // The divider sits at a fixed x of 100, independent of sideBarWidth, and leaves 2 pixels free
    // at top and bottom.
    g.fillRect (100, 2, 2, juce::jmax (0, getHeight() - 4));
}
