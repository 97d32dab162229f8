// Measures what one block of processing costs each deliverable, as a host sees it, against a
// do-nothing plug-in built and hosted the same way. See README.md next to this file.
#include "CaseRunner.h"
#include "PluginLoader.h"
#include "PluginPaths.h"

#include <algorithm>
#include <cstdio>

namespace
{
struct Deliverable
{
    juce::String name;
    juce::String format;
    juce::String path;
    bool isBaseline;
};

struct Stats
{
    double p50 = 0.0, p99 = 0.0, max = 0.0;
    double first = 0.0; // the first block after load and restore, kept out of the others
    int64_t over5 = 0;  // blocks, the first left out, above 5 % of the block period
};

// The first block runs code and touches data that nothing has brought into the caches since
// the plug-in was loaded; it is shown on its own, so that max is the steady state's worst.
Stats summarise (std::vector<float> values, double periodUs)
{
    Stats s;
    if (values.empty())
        return s;
    s.first = values.front();
    if (values.size() > 1)
        values.erase (values.begin());
    std::sort (values.begin(), values.end());
    const auto at = [&] (double q) { return (double) values[(size_t) std::min<double> ((double) values.size() - 1, std::floor (q * (double) values.size()))]; };
    s.p50 = at (0.50);
    s.p99 = at (0.99);
    s.max = values.back();
    s.over5 = (int64_t) (values.end() - std::upper_bound (values.begin(), values.end(), (float) (0.05 * periodUs)));
    return s;
}

struct Row
{
    Deliverable deliverable;
    BenchCase benchCase;
    int blockSize;
    Stats stats;
    int64_t notes;
    bool realtime;
};

void usage()
{
    std::printf ("usage: plugin_bench [--seconds N] [--blocks 64,512] [--no-realtime]\n"
                 "  --seconds N     seconds of audio per deliverable, case and block size (default 600)\n"
                 "  --blocks LIST   block sizes in samples (default 64,512)\n"
                 "  --no-realtime   do not ask for SCHED_FIFO on the processing thread\n");
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 600.0;
    std::vector<int> blockSizes { 64, 512 };
    bool realtime = true;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--seconds" && i + 1 < argc)
            seconds = juce::jmax (1.0, juce::String (argv[++i]).getDoubleValue());
        else if (arg == "--blocks" && i + 1 < argc)
        {
            blockSizes.clear();
            for (auto& b : juce::StringArray::fromTokens (argv[++i], ",", ""))
                if (b.getIntValue() > 0)
                    blockSizes.push_back (b.getIntValue());
        }
        else if (arg == "--no-realtime")
            realtime = false;
        else
        {
            usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double sampleRate = 48000.0;

    const std::vector<Deliverable> deliverables {
        { "Corvalin", "VST3", PluginPaths::corvalinVst3(), false },
        { "Corvalin", "CLAP", PluginPaths::corvalinClap(), false },
        { "Baseline", "VST3", PluginPaths::baselineVst3(), true },
        { "Baseline", "CLAP", PluginPaths::baselineClap(), true },
    };
    const BenchCase cases[] { BenchCase::denseLoop, BenchCase::longMelody, BenchCase::changes };

    std::vector<Row> rows;
    for (auto blockSize : blockSizes)
    {
        for (auto benchCase : cases)
        {
            for (const auto& d : deliverables)
            {
                if (! PluginPaths::exists (d.path))
                    continue;

                juce::String error;
                auto instance = PluginLoader::load (d.path, sampleRate, blockSize, error);
                if (instance == nullptr)
                {
                    std::fprintf (stderr, "%s %s: %s\n", d.name.toRawUTF8(), d.format.toRawUTF8(), error.toRawUTF8());
                    continue;
                }

                RunOptions options;
                options.sampleRate = sampleRate;
                options.blockSize = blockSize;
                options.seconds = seconds;
                options.realtimePriority = realtime;
                auto result = CaseRunner::run (*instance, benchCase, options);
                rows.push_back ({ d, benchCase, blockSize, summarise (std::move (result.microsecondsPerBlock), blockSize / sampleRate * 1.0e6),
                                  result.noteEvents, result.realtimePriority });
                std::fprintf (stderr, "  measured %s %s, %s, %d samples\n", d.name.toRawUTF8(), d.format.toRawUTF8(),
                              getBenchCaseName (benchCase).toRawUTF8(), blockSize);
            }
        }
    }

    const auto findBaseline = [&] (const Row& row) -> const Row*
    {
        for (const auto& r : rows)
            if (r.deliverable.isBaseline && r.deliverable.format == row.deliverable.format
                && r.benchCase == row.benchCase && r.blockSize == row.blockSize)
                return &r;
        return nullptr;
    };

    std::printf ("\nPer block, %.0f s of audio at %.0f Hz per row; %% = share of the block period.\n"
                 "Targets at 64 samples: p99 < 1 %%, max < 5 %%, p50 <= 3 x baseline.\n"
                 "The first block after load is shown apart (first us) and left out of p50, p99 and max;\n"
                 ">5%% counts the blocks above 5 %% of the block period: next to the baseline's, it tells\n"
                 "the plug-in's slow blocks from the machine's.\n\n",
                 seconds, sampleRate);
    std::printf ("%-9s %-5s %-12s %5s | %9s %7s | %9s %7s | %9s %7s | %8s | %5s | %7s | %8s | %s\n",
                 "plug-in", "fmt", "case", "block", "p50 us", "%", "p99 us", "%", "max us", "%",
                 "first us", ">5%", "p50/bl", "notes", "targets");

    bool allMet = true;
    bool anyRealtimeMissing = false;
    for (const auto& row : rows)
    {
        const auto periodUs = row.blockSize / sampleRate * 1.0e6;
        const auto* baseline = findBaseline (row);
        const auto ratio = baseline != nullptr && baseline->stats.p50 > 0.0 ? row.stats.p50 / baseline->stats.p50 : 0.0;

        juce::String verdict = "-";
        if (! row.deliverable.isBaseline && row.blockSize == 64)
        {
            const bool met = row.stats.p99 < 0.01 * periodUs && row.stats.max < 0.05 * periodUs
                             && (baseline == nullptr || ratio <= 3.0);
            verdict = met ? "met" : "MISSED";
            allMet = allMet && met;
        }
        anyRealtimeMissing = anyRealtimeMissing || ! row.realtime;

        std::printf ("%-9s %-5s %-12s %5d | %9.2f %6.3f%% | %9.2f %6.3f%% | %9.2f %6.3f%% | %8.1f | %5lld | %7s | %8lld | %s\n",
                     row.deliverable.name.toRawUTF8(), row.deliverable.format.toRawUTF8(),
                     getBenchCaseName (row.benchCase).toRawUTF8(), row.blockSize,
                     row.stats.p50, 100.0 * row.stats.p50 / periodUs,
                     row.stats.p99, 100.0 * row.stats.p99 / periodUs,
                     row.stats.max, 100.0 * row.stats.max / periodUs, row.stats.first,
                     (long long) row.stats.over5,
                     baseline != nullptr ? juce::String (ratio, 2).toRawUTF8() : "n/a",
                     (long long) row.notes, verdict.toRawUTF8());
    }

    if (anyRealtimeMissing)
        std::printf ("\nnote: the processing thread ran without real-time priority (needs root or rtprio), "
                     "so max includes preemption by other processes.\n");
    for (const auto& d : deliverables)
        if (! PluginPaths::exists (d.path))
            std::printf ("note: %s %s not built (%s)\n", d.name.toRawUTF8(), d.format.toRawUTF8(), d.path.toRawUTF8());

    std::printf ("\n%s\n", allMet ? "all targets met" : "some targets missed");
    return allMet ? 0 : 1;
}
