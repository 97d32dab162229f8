#include "processor/SettingsFolder.h"

#include <gtest/gtest.h>

namespace
{
const juce::File home ("~");
const juce::File userDirs ("~/.config/user-dirs.dirs");
} // namespace

TEST (SettingsFolder, FixedAtLoadBelowTheConfigFolder)
{
    // Each test process starts with an empty HOME of its own.
    EXPECT_EQ (userPresetFolder, home.getChildFile (".config/CorvalinPlugin"));
    EXPECT_EQ (harmonyPresetFolder, userPresetFolder.getChildFile ("Harmonies"));
    EXPECT_EQ (presetFileExtension, "xml");
    EXPECT_EQ (harmonyPresetFileExtension, "xml");
}

TEST (SettingsFolder, FollowsTheXdgConfigLineWhenItNamesAFolder)
{
    const auto custom = home.getChildFile ("elsewhere");
    ASSERT_TRUE (userDirs.getParentDirectory().createDirectory().wasOk());

    // The line names a folder that does not exist yet: the default stays.
    ASSERT_TRUE (userDirs.replaceWithText ("XDG_CONFIG_HOME=\"$HOME/elsewhere\"\n"));
    EXPECT_EQ (locateSettingsFolder(), home.getChildFile (".config/CorvalinPlugin"));

    ASSERT_TRUE (custom.createDirectory().wasOk());
    EXPECT_EQ (locateSettingsFolder(), custom.getChildFile ("CorvalinPlugin"));

    // The process-wide folders do not move.
    EXPECT_EQ (userPresetFolder, home.getChildFile (".config/CorvalinPlugin"));

    ASSERT_TRUE (userDirs.replaceWithText ("XDG_MUSIC_DIR=\"$HOME/Music\"\n"));
    EXPECT_EQ (locateSettingsFolder(), home.getChildFile (".config/CorvalinPlugin"));
}
