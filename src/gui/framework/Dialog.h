#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class Style;
class UIFonts;

// Base of every dialog of the editor: a title bar, a frosted or plain rounded frame and up to
// two buttons at the bottom (the affirmative one on the right). Shown inside an Overlay.
class Dialog : public juce::Component
{
public:
    Dialog (const juce::String& title, const juce::String& button1Text, const juce::String& button2Text);
    ~Dialog() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static void applyButtonColours (juce::Component& button);

    class Overlay;

    // Returning false keeps the dialog open.
    std::function<bool()> onButton1Clicked;
    std::function<void()> onButton2Clicked;

protected:
    juce::Label titleLabel;
    juce::Rectangle<int> contentArea;
    int margin = 0;
    int rowHeight = 0;
    int buttonHeight = 0;
    juce::TextButton button1;
    juce::TextButton button2;
    std::shared_ptr<Style> style;
    std::shared_ptr<UIFonts> fonts;
    juce::ValueTree coloursSection;
    juce::ValueTree dialogSection;

public:
    juce::Rectangle<int> getContentArea() const noexcept { return contentArea; }
    juce::TextButton& getButton1() noexcept { return button1; }
    juce::TextButton& getButton2() noexcept { return button2; }

    // Where the keys go when the dialog is given them and none of its controls has them: the
    // control the window hands them back to, while it has given them up for a click (a
    // click-to-focus window manager takes the X focus for every click), else this control, or
    // JUCE's first field when it is null. A click on a part that takes no keys must not move
    // them. Tab goes round the fields in their usual order.
    virtual juce::Component* getFirstKeyTarget() { return nullptr; }
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    // Closes the overlay that shows this dialog. The deletion is posted, so a button or key
    // handler that calls it is never destroyed while it still runs.
    void close();

private:
    void paintFrostedBackground (juce::Graphics&, Overlay&, juce::Rectangle<float> inner, float cornerSize);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Dialog)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Dialog)
};
