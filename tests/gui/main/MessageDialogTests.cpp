/*
 * Checks MessageDialog's default size and captions, then where its message label sits after a
 * resize, how it is styled and justified, and that custom captions replace the default ones. The
 * fixture loads the parsed style document's "Style" child into the shared Style instance, so
 * colour lookups such as dialogTextColour resolve against it.
 */
#include "gui/main/MessageDialog.h"
#include "gui/framework/EmbeddedDocuments.h"
#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"

#include <gtest/gtest.h>

namespace
{
struct MessageDialogTest : ::testing::Test
{
    // The style tree is installed in the constructor, so it is in place before any dialog in a
    // test body is built and before its colours are compared.
    MessageDialogTest() { style->tree = parseStyleDocument().getChildWithName ("Style"); }

    std::shared_ptr<Style> style = Style::getInstance();
};

TEST_F (MessageDialogTest, ConfirmationLayoutAndLook)
{
    MessageDialog dialog ("Confirm Delete", "Delete Hexatonic 1?");
    EXPECT_EQ (dialog.getWidth(), 450);
    EXPECT_EQ (dialog.getHeight(), 250);
    EXPECT_EQ (dialog.getButton1().getButtonText(), "OK");
    EXPECT_EQ (dialog.getButton2().getButtonText(), "Cancel");

    // At 300 by 150 the content area is 67 high, and the label keeps a 15 pixel margin on each
    // side: 300 - 2 * 15 = 270 wide, placed 27 below the content's top.
    dialog.setSize (300, 150);
    const auto content = dialog.getContentArea();
    const auto& label = dialog.getMessageLabel();
    EXPECT_EQ (content.getHeight(), 67);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (15, content.getY() + 27, 270, 12));
    EXPECT_EQ (label.getText(), "Delete Hexatonic 1?");
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), style->getColour ("dialogTextColour"));
    // Typeface pointers are compared, so the label must use the same typeface object as the shared
    // regular 13 font, not merely an equal one.
    EXPECT_EQ (label.getFont().getTypefacePtr(), UIFonts::getInstance()->regular13Font.getTypefacePtr());

    // Too small for the message: the label shrinks to nothing instead of turning inside out.
    dialog.setSize (120, 60);
    EXPECT_GE (label.getHeight(), 0);
    EXPECT_GE (label.getWidth(), 0);
}

TEST_F (MessageDialogTest, CustomCaptions)
{
    // The two extra arguments set the captions of button 1 and button 2, and button 2 stays
    // visible when it has a custom caption.
    MessageDialog dialog ("Confirm overwrite", "Overwrite preset A?", "Save", "Cancel");
    EXPECT_EQ (dialog.getButton1().getButtonText(), "Save");
    EXPECT_TRUE (dialog.getButton2().isVisible());
}
} // namespace
