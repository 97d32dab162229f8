#include "processor/PresetFileAccess.h"
#include "processor/SharedState.h"
#include "processor/XmlWellFormedness.h"

#include <gtest/gtest.h>

namespace
{
juce::File scratchFolder()
{
    auto folder = juce::File ("~").getChildFile ("scratch");
    EXPECT_TRUE (folder.createDirectory().wasOk());
    return folder;
}
} // namespace

TEST (AtomicWrite, ReplacesTheTargetAndLeavesNothingElse)
{
    const auto folder = scratchFolder();
    const auto target = folder.getChildFile ("doc.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));

    ASSERT_TRUE (writeFileAtomically (target, juce::CharPointer_UTF8 ("new \xe2\x99\xab")).wasOk());
    EXPECT_EQ (target.loadFileAsString(), juce::String (juce::CharPointer_UTF8 ("new \xe2\x99\xab")));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (AtomicWrite, FailureIsReportedAndTheOldFileSurvives)
{
    const auto folder = scratchFolder();

    // The target's name fits, the temporary file's does not: the write fails before rename.
    const auto target = folder.getChildFile (juce::String::repeatedString ("n", 240) + ".xml");
    {
        juce::FileOutputStream out (target);
        ASSERT_TRUE (out.openedOk());
        out << "old";
    }
    EXPECT_TRUE (writeFileAtomically (target, "new").failed());
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    // A folder in the way, or no folder at all.
    ASSERT_TRUE (folder.getChildFile ("dir.xml").createDirectory().wasOk());
    EXPECT_TRUE (writeFileAtomically (folder.getChildFile ("dir.xml"), "new").failed());
    EXPECT_TRUE (writeFileAtomically (folder.getChildFile ("missing/doc.xml"), "new").failed());
    EXPECT_FALSE (folder.getChildFile ("missing").exists());
}

TEST (UntrustedXml, DocumentTypesAreRefused)
{
    EXPECT_NE (parseUntrustedXml ("<a b=\"1\"/>"), nullptr);
    EXPECT_EQ (parseUntrustedXml ("<!DOCTYPE a SYSTEM \"/etc/passwd\"><a>&x;</a>"), nullptr);
    EXPECT_EQ (parseUntrustedXml ("<!doctype a [<!ENTITY x \"&x;&x;\">]><a>&x;</a>"), nullptr);
    EXPECT_EQ (parseUntrustedXml (""), nullptr);
}

// JUCE's parser repairs these on its own and hands back part of the document as if it were whole.
TEST (UntrustedXml, WhatIsNotWellFormedIsRefused)
{
    const juce::String deep = juce::String::repeatedString ("<a>", maxXmlDepth) + juce::String::repeatedString ("</a>", maxXmlDepth);
    EXPECT_NE (parseUntrustedXml (deep), nullptr);
    EXPECT_NE (parseUntrustedXml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<a b='1' c = \"&quot;>\">x &amp; y"
                                  "<![CDATA[<raw>]]><!-- note --><b\tc=\"\"/></a >\r\n<!-- end -->\r\n"), nullptr);
    EXPECT_NE (parseUntrustedXml (juce::CharPointer_UTF8 ("<a b=\"\xc3\xbc\">\xc3\xa9t\xc3\xa9</a>")), nullptr);

    for (const auto* text : {
             R"(<GlobalState><PARAM id="d<visionPitch36" value="1"/></GlobalState>)",
             "<a><b></a></b>", "<a></b>", "<a>", "<a></a", "<a><b/>", "<a b=1/>", "<a b=\"1\"c=\"2\"/>", "<a b/>",
             "<a b=\"1/>", "<a/><b/>", "<a/>text", "text<a/>", "< a/>", "<a>]]></a>", "<a><!-- x -- y --></a>",
             "<a>\x01</a>", "<a b=\"\x1f\"/>", "<a><![CDATA[x</a>", "<a><!ELEMENT a ANY></a>", "<a/><!-- open" })
        EXPECT_EQ (parseUntrustedXml (text), nullptr) << text;

    // JUCE's parser recurses once per level.
    const auto deeper = "<b>" + deep + "</b>";
    EXPECT_EQ (parseUntrustedXml (deeper), nullptr);
}

// A repeated attribute would reach the value tree twice, and a repair would check only one.
TEST (PresetFileAccess, RepeatedAttributeIsRefused)
{
    EXPECT_EQ (parseUntrustedXml (R"(<SharedState divisions="16" divisions="1600111111"/>)"), nullptr);
    EXPECT_EQ (parseUntrustedXml (R"(<a><b x="1" y="2" x="3"/></a>)"), nullptr);
    EXPECT_NE (parseUntrustedXml (R"(<a x="1"><b x="1"/></a>)"), nullptr);

    // Processing instructions other than the declaration: JUCE's parser can hang on them.
    EXPECT_NE (parseUntrustedXml (R"(  <?xml version="1.0"?><a/>)"), nullptr);
    EXPECT_EQ (parseUntrustedXml (R"(<a><b><?x <c><?y</b></a>)"), nullptr);
    EXPECT_EQ (parseUntrustedXml (R"(<a/><?x?>)"), nullptr);

    // A hexadecimal character reference cut short: at the end of the text JUCE's parser read
    // past it.
    EXPECT_NE (parseUntrustedXml (R"(<a b="&#x41;&#x1F600;">&#x3c;&#65;</a>)"), nullptr);
    for (const auto* text : { "<j>g&g&#X", "<a>&#x1", "<a>&#x", "<a b=\"&#x41\"/>", "<a>&#x;</a>", "<a>&#x123456789;</a>" })
        EXPECT_EQ (parseUntrustedXml (text), nullptr) << text;

    // Only the named references and references to characters: an unknown entity's text is
    // parsed again as markup (here ending in a cut-off reference), and a reference beyond
    // U+10FFFF becomes bytes that are not UTF-8. XML names are case-sensitive: JUCE's parser
    // reads "&AMP;" and "&#X41;" too, but no writer makes them.
    EXPECT_NE (parseUntrustedXml (R"(<a b="&amp;&lt;&gt;&quot;&apos;&#10;">&amp;&#1114111;&#x10FFFF;&#000065;</a>)"), nullptr);
    for (const auto* text : { "<h>&<s>&#x0;</h>", "<a>&nbsp;</a>", "<a>a & b</a>", "<a b=\"&x\"/>", "<a>&#xFFFFFFFF;</a>",
                              "<a>&#1114112;</a>", "<a>&#xD800;</a>", "<a>&#0;</a>", "<a>&#12a;</a>", "<a>&#;</a>",
                              "<a>&AMP;</a>", "<a>&#X41;</a>" })
        EXPECT_EQ (parseUntrustedXml (text), nullptr) << text;

    SharedState target;
    EXPECT_FALSE (target.loadFromXmlString (R"(<SharedState tonic="3" divisions="16" divisions="1600111111"/>)"));
}
