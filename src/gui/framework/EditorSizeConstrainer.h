#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's one size rule, used by its resize corner, by the hosts' size checks and when it
// opens: the width decides, and the height is four fifths of it rounded to the nearest pixel
// (four fifths of a whole number never lies halfway, so no tie rule can differ). Where the
// height leads (a drag mostly downwards, a host area that is too wide) it becomes a width that
// gives that same height back, the offered width when it does. So every size this hands out is
// handed back unchanged by a later check, whichever side that check lets lead, and a width
// stored as a scale reopens at the same size. The plain constrainer rounds one way from the width and the other way, ties
// to even, from the height, and the two disagree by a pixel on some sizes.
// Message thread only, like the editor it sizes.
class EditorSizeConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    EditorSizeConstrainer();

    static constexpr int minWidth = 400, minHeight = 350, maxWidth = 1600, maxHeight = 1280;

    // Width : height is 5 : 4; hosts are told 1.25.
    static constexpr int ratioWidth = 5, ratioHeight = 4;

    static constexpr int heightForWidth (int width) noexcept
    {
        return (2 * width * ratioHeight + ratioWidth) / (2 * ratioWidth);
    }

    // The width nearest to height * 1.25 (halves up); its height is that height again.
    static constexpr int widthForHeight (int height) noexcept
    {
        return (2 * height * ratioWidth + ratioHeight) / (2 * ratioHeight);
    }

    // The widths whose shape fits all four limits: 437 to 1600.
    static constexpr int smallestWidth()
    {
        int width = minWidth;
        while (heightForWidth (width) < minHeight)
            ++width;
        return width;
    }

    static constexpr int largestWidth()
    {
        int width = maxWidth;
        while (heightForWidth (width) > maxHeight)
            --width;
        return width;
    }

    static int limitWidth (int width) noexcept { return juce::jlimit (smallestWidth(), largestWidth(), width); }

    // The editor's size for a wanted width: the nearest allowed width and its height.
    static juce::Rectangle<int> sizeForWidth (int width) noexcept
    {
        const auto allowed = limitWidth (width);
        return { allowed, heightForWidth (allowed) };
    }

    // Chooses the leading side as the plain constrainer does (the side being dragged; for a
    // corner or no side, the one the new shape has grown along more), then applies the rule.
    // The editor sets no on-screen margins, so the limits rectangle is not consulted.
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorSizeConstrainer)
};
