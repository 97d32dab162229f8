/*
 * Turns a status message into an attributed string in one pass over its characters: they gather
 * into a run, and each unescaped asterisk flushes the run and flips between the regular and the
 * bold tracked font, so "a *b* c" gives "a " regular, "b" bold and " c" regular.
 */
#include "StatusMessageText.h"

#include "gui/framework/Style.h"
#include "gui/framework/UIFonts.h"

juce::AttributedString makeStatusMessageText (const juce::String& message)
{
    const auto fonts = UIFonts::getInstance();
    const auto colour = Style::getInstance()->getColour ("textColour");

    juce::AttributedString result;
    juce::String run;
    bool emphasised = false;

    auto flush = [&]
    {
        if (run.isNotEmpty())
            result.append (run, emphasised ? fonts->bold14TrackedFont : fonts->regular14TrackedFont, colour);
        run.clear();
    };

    for (auto p = message.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // A backslash before an asterisk consumes both and adds one literal asterisk to the run; a
        // backslash before anything else is kept as typed.
        if (c == '\\' && *p == '*')
        {
            run << '*';
            ++p;
        }
        else if (c == '*')
        {
            flush();
            emphasised = ! emphasised;
        }
        else
        {
            run << juce::String::charToString (c);
        }
    }

    flush();

    // An unpaired asterisk is shown as typed rather than swallowed.
    if (emphasised)
        result.append ("*", fonts->regular14TrackedFont, colour);

    return result;
}
