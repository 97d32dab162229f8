/*
 * Turns text from outside into numbers without any step that can overflow. One reader takes the
 * whole text and accepts only a finite number; two prefix readers saturate or give infinity
 * instead. Signs are taken off before std::from_chars, which rejects a leading plus, and put back
 * at the end.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

std::optional<double> parseFiniteNumber (const juce::String& text)
{
    constexpr int maxLength = 64;
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || trimmed.length() > maxLength || ! trimmed.containsOnly ("0123456789+-.eE"))
        return std::nullopt;

    const auto ascii = trimmed.toStdString();
    const auto* first = ascii.data();
    const auto* last = first + ascii.size();
    const bool negative = *first == '-';
    if (*first == '+' || *first == '-')
        ++first;
    // A second sign is refused here, since from_chars would read "+-5" as -5 once the plus is
    // gone.
    if (first != last && (*first == '+' || *first == '-'))
        return std::nullopt;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value, std::chars_format::general);
    // Overflow, reported as result_out_of_range, and trailing text such as "1e" or "2.5.1" give
    // none.
    if (end != last || error != std::errc() || ! std::isfinite (value))
        return std::nullopt;
    return negative ? -value : value;
}

double parseLeadingNumber (const juce::String& text)
{
    const auto trimmed = text.trimStart().toStdString();
    const auto* first = trimmed.data();
    const auto* last = first + trimmed.size();
    const bool negative = first != last && *first == '-';
    if (first != last && (*first == '+' || *first == '-'))
        ++first;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value, std::chars_format::general);
    // No digits, as in "abc" or "-", give 0; from here on only an out-of-range result needs
    // handling.
    if (end == first || (error != std::errc() && error != std::errc::result_out_of_range))
        return 0.0;
    if (error == std::errc::result_out_of_range)
    {
        // The value is not set then: a negative exponent went below the smallest number.
        const std::string_view read (first, (size_t) (end - first));
        // Example: "1e-400" has '-' after the 'e', so it gives 0; "1e400" gives infinity, and
        // "-1e400" gives minus infinity once the sign is applied.
        const auto e = read.find_first_of ("eE");
        const bool tiny = e != std::string_view::npos && e + 1 < read.size() && read[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

int parseLeadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr juce::int64 limit = std::numeric_limits<int>::max();
    juce::int64 value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit + 1, value * 10 + static_cast<juce::int64> (*p - '0'));

    if (negative)
        return static_cast<int> (juce::jmax (-value, static_cast<juce::int64> (std::numeric_limits<int>::min())));

    return static_cast<int> (juce::jmin (value, limit));
}
