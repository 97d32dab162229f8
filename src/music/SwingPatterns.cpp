/*
 * Holds the swing pattern menus and turns a pattern's digits into the start time of each pulse
 * within the beat.
 */
#include "SwingPatterns.h"

#include "ClavePattern.h"

const juce::StringArray swingPatterns3 { "111", "212", "323", "434", "545", "656", "757",
                                         "423", "534", "645", "243", "122", "233", "344" };

const juce::StringArray swingPatterns4 { "1111", "3232", "4343", "5353", "5454", "6565",
                                         "7575", "7676", "3223", "4334", "5335", "5445",
                                         "6556", "7557", "7667", "2223", "3334", "3335",
                                         "4445", "5556", "6667", "5557" };

std::vector<double> getSwingPulseOnsets (const juce::String& swing)
{
    std::vector<int> weights;

    for (auto c : swing)
        if (const auto weight = patternDigitValue (c); weight > 0)
            weights.push_back (weight);

    std::vector<double> onsets;

    // Returning here is what keeps total from being zero in the division below.
    if (weights.empty())
        return onsets;

    int total = 0;
    for (auto w : weights)
        total += w;

    onsets.reserve (weights.size());

    int runningSum = 0;
    // Each onset is the sum of the weights before its pulse, so the last weight never appears and
    // the last pulse runs to 1. "3232" has weights 3, 2, 3, 2 and total 10, giving 0, 0.3, 0.5,
    // 0.8.
    for (size_t i = 0; i < weights.size(); ++i)
    {
        onsets.push_back (static_cast<double> (runningSum) / static_cast<double> (total));
        runningSum += weights[i];
    }

    return onsets;
}
