#include "SettingsMenu.h"

#include "ColourSchemePopupMenuItem.h"
#include "TogglePopupMenuItem.h"
#include "gui/framework/HelpComponent.h"
#include "gui/framework/UserGuide.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

namespace
{
void addCustomRow (juce::PopupMenu& menu, int id, const juce::String& title,
                   std::unique_ptr<juce::PopupMenu::CustomComponent> row)
{
    juce::PopupMenu::Item item (title);
    item.itemID = id;
    item.customComponent = row.release();
    menu.addItem (std::move (item));
}

// The open menu a row sits in (JUCE shows each menu as a modal window), or null when the menu
// is not shown.
juce::Component* findMenuWindow (juce::Component& row)
{
    for (auto* c = row.getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (c->isCurrentlyModal (false))
            return c;

    return nullptr;
}

void addLink (juce::PopupMenu& menu, const juce::String& text, const juce::URL& url,
              const std::function<void (const juce::URL&)>& openInBrowser)
{
    menu.addItem (text, [openInBrowser, url]
    {
        if (openInBrowser)
            openInBrowser (url);
    });
}
} // namespace

void SettingsMenu::copySettings (CorvalinAudioProcessor& processor)
{
    juce::SystemClipboard::copyTextToClipboard (processor.getSharedState().toXmlString());
}

bool SettingsMenu::pasteSettings (CorvalinAudioProcessor& processor)
{
    const auto text = juce::SystemClipboard::getTextFromClipboard();

    // The state reads outside text only when it is well-formed throughout, so a document cut off
    // on the clipboard replaces nothing.
    return processor.getSharedState().loadFromXmlString (text);
}

juce::PopupMenu SettingsMenu::build (CorvalinAudioProcessor& processor, const Actions& actions)
{
    juce::PopupMenu menu;

    menu.addItem ("About", [showAbout = actions.showAbout]
    {
        if (showAbout)
            showAbout();
    });
    menu.addSeparator();
    // The guide is a local document; the browser shows it as it shows any page.
    addLink (menu, "User Guide", juce::URL (UserGuide::locate()), actions.openInBrowser);
    addLink (menu, "Video Tutorials", juce::URL (HelpComponent::videoLink), actions.openInBrowser);
    menu.addSeparator();

    const bool syncOn = processor.isInstanceSyncEnabled();
    auto sync = std::make_unique<TogglePopupMenuItem> ("Sync Instances", syncOn);
    sync->onToggle = [&processor, reopen = actions.reopen, row = sync.get()] (bool on)
    {
        processor.setInstanceSyncEnabled (on);

        // Copy and paste change their enablement with the switch: show a fresh menu. JUCE does
        // not close an open menu when another one is shown, so close this one first, with its
        // own Escape: JUCE's only other way closes every menu of the process, another editor's too.
        juce::Component::SafePointer<juce::Component> menuWindow (findMenuWindow (*row));
        juce::MessageManager::callAsync ([reopen, menuWindow]
        {
            if (auto* window = menuWindow.getComponent(); window != nullptr && window->isCurrentlyModal (false))
                window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));

            if (reopen)
                reopen();
        });
    };
    addCustomRow (menu, syncInstancesId, "Sync Instances", std::move (sync));

    menu.addItem ("Copy Settings", ! syncOn, false, [&processor] { copySettings (processor); });
    menu.addItem ("Paste Settings", ! syncOn, false, [&processor] { pasteSettings (processor); });

    auto parameterTree = processor.parameterState.state;
    auto midiToTonic = std::make_unique<TogglePopupMenuItem> ("MIDI to Tonic",
                                                              (bool) parameterTree.getProperty (IDs::midiInputSetsTonic, false));
    midiToTonic->onToggle = [parameterTree] (bool on) mutable
    {
        parameterTree.setProperty (IDs::midiInputSetsTonic, on, nullptr);
    };
    addCustomRow (menu, midiToTonicId, "MIDI to Tonic", std::move (midiToTonic));

    menu.addSeparator();
    addCustomRow (menu, colourThemeId, "Colour Theme", std::make_unique<ColourSchemePopupMenuItem> (processor.parameterState));

    return menu;
}
