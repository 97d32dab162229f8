#include "gui/main/HarmonyItems.h"
#include "music/Constants.h"

#include <gtest/gtest.h>

TEST (HarmonyItems, BuiltInsThenPresetsThenCustomAndTheStoredIdFindsItsItem)
{
    juce::ComboBox selector;
    fillHarmonyItems (selector, { "Blues", "", "mine" });

    // 16 built-ins, the two named presets (the empty name keeps its id 18), "Custom Harmony...".
    ASSERT_EQ (selector.getNumItems(), 19);
    EXPECT_EQ (selector.getItemText (0), "OVERTONE SERIES 1");
    EXPECT_EQ (selector.getItemId (15), 16);
    EXPECT_EQ (selector.getItemText (16), "Blues");
    EXPECT_EQ (selector.getItemId (16), 17);
    EXPECT_EQ (selector.getItemText (17), "mine");
    EXPECT_EQ (selector.getItemId (17), 19);
    EXPECT_EQ (selector.getItemText (18), "Custom Harmony...");
    EXPECT_EQ (selector.getItemId (18), customHarmonyItemId);

    struct Case
    {
        const char* id;
        const char* presetName;
        int item;
    };

    const Case cases[] {
        { "overtone_1", "", 1 },
        { "heptatonic", "", 16 },
        { "custom_5", "mine", 19 },
        { "custom_5", "", 0 },              // its preset file is gone: nothing selected
        { "custom_5", "Unlisted", 0 },      // saved after the list was built
        { "custom_5", "Custom Harmony...", 0 },
        { "", "", 0 },
        { "no_such_type", "", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " / " + c.presetName);
        EXPECT_EQ (findHarmonyItemId (selector, c.id, c.presetName), c.item);
    }

    // Without presets there is a single separator before "Custom Harmony...".
    fillHarmonyItems (selector, {});
    ASSERT_EQ (selector.getNumItems(), 17);
    EXPECT_EQ (selector.getItemId (16), customHarmonyItemId);
}
