#include "EditorSizeConstrainer.h"

static_assert (EditorSizeConstrainer::smallestWidth() == 437 && EditorSizeConstrainer::largestWidth() == 1600);

EditorSizeConstrainer::EditorSizeConstrainer()
{
    setSizeLimits (minWidth, minHeight, maxWidth, maxHeight);
    setFixedAspectRatio ((double) ratioWidth / ratioHeight);
}

void EditorSizeConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>&, bool isStretchingTop, bool isStretchingLeft,
                                         bool isStretchingBottom, bool isStretchingRight)
{
    const bool vertical = isStretchingTop || isStretchingBottom;
    const bool horizontal = isStretchingLeft || isStretchingRight;
    const int wantedWidth = juce::jlimit (minWidth, maxWidth, bounds.getWidth());
    const int wantedHeight = juce::jlimit (minHeight, maxHeight, bounds.getHeight());

    bool heightLeads = vertical;
    if (vertical == horizontal)
    {
        const double previousRatio = previousBounds.getHeight() > 0 ? previousBounds.getWidth() / (double) previousBounds.getHeight() : 0.0;
        heightLeads = previousRatio > wantedWidth / (double) wantedHeight;
    }

    // Two widths can share a height: a leading height keeps the width it was offered when that
    // width already gives it.
    const bool widthGivesHeight = heightForWidth (wantedWidth) == wantedHeight;
    const auto size = sizeForWidth (heightLeads && ! widthGivesHeight ? widthForHeight (wantedHeight) : wantedWidth);

    // The edges not being dragged stay where they were; a single dragged edge keeps the window
    // centred across it.
    int x = bounds.getX(), y = bounds.getY();
    if (vertical && ! horizontal)
        x = previousBounds.getX() + (previousBounds.getWidth() - size.getWidth()) / 2;
    else if (isStretchingLeft)
        x = previousBounds.getRight() - size.getWidth();

    if (horizontal && ! vertical)
        y = previousBounds.getY() + (previousBounds.getHeight() - size.getHeight()) / 2;
    else if (isStretchingTop)
        y = previousBounds.getBottom() - size.getHeight();

    bounds = size.withPosition (x, y);
}
