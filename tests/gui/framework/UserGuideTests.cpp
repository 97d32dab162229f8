#include "gui/framework/UserGuide.h"

#include <gtest/gtest.h>

namespace
{
TEST (UserGuide, FoundBesideEachKindOfPluginBinary)
{
    const juce::File home ("/home/someone");
    struct Case { juce::File module; juce::File guide; };
    const Case cases[] {
        // Inside a VST3 bundle the binary sits in Contents/<architecture>/.
        { home.getChildFile (".vst3/Corvalin.vst3/Contents/x86_64-linux/Corvalin.so"),
          home.getChildFile (".vst3/Corvalin.vst3/Contents/Resources/UserGuide/UserGuide.html") },
        // A renamed bundle still counts as one.
        { home.getChildFile ("plugins/My Corvalin.vst3/Contents/x86_64-linux/Corvalin.so"),
          home.getChildFile ("plugins/My Corvalin.vst3/Contents/Resources/UserGuide/UserGuide.html") },
        // A CLAP module is a single file: its guide lies in a folder beside it.
        { home.getChildFile (".clap/Corvalin.clap"),
          home.getChildFile (".clap/CorvalinUserGuide/UserGuide.html") },
        // A "Contents" folder that is not inside a bundle is a plain folder.
        { home.getChildFile ("Contents/x86_64-linux/Corvalin.so"),
          home.getChildFile ("Contents/x86_64-linux/CorvalinUserGuide/UserGuide.html") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (UserGuide::locateFor (c.module), c.guide) << c.module.getFullPathName();
}

TEST (UserGuide, ThisProgramsGuideIsLookedForBesideIt)
{
    const auto guide = UserGuide::locate();
    EXPECT_EQ (guide, UserGuide::locateFor (juce::File::getSpecialLocation (juce::File::currentExecutableFile)));
    EXPECT_EQ (UserGuide::link(), "file:" + guide.getFullPathName());
}

TEST (UserGuide, DocumentNamesOnlyFilesThatShipWithIt)
{
    const auto folder = juce::File (CORVALIN_SOURCE_DIR).getChildFile ("resources/guide");
    const auto text = folder.getChildFile (UserGuide::documentName).loadFileAsString();
    ASSERT_TRUE (text.contains ("<h1>Corvalin User Guide</h1>"));

    // Every picture the guide shows is installed with it; links inside the page name real anchors.
    int pictures = 0;
    for (auto rest = text; rest.contains ("src=\"");)
    {
        rest = rest.fromFirstOccurrenceOf ("src=\"", false, false);
        const auto name = rest.upToFirstOccurrenceOf ("\"", false, false);
        EXPECT_FALSE (name.containsChar ('/')) << name;
        EXPECT_TRUE (folder.getChildFile (name).existsAsFile()) << name;
        ++pictures;
    }
    EXPECT_GE (pictures, 1);

    for (auto rest = text; rest.contains ("href=\"#");)
    {
        rest = rest.fromFirstOccurrenceOf ("href=\"#", false, false);
        const auto anchor = rest.upToFirstOccurrenceOf ("\"", false, false);
        EXPECT_TRUE (text.contains ("id=\"" + anchor + "\"")) << anchor;
    }
}
} // namespace
