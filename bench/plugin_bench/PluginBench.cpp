// Measures what one block of processing costs each deliverable, as a host sees it, against a
// do-nothing plug-in built and hosted the same way. See README.md next to this file.
#include "CaseRunner.h"
#include "PluginLoader.h"
#include "PluginPaths.h"

#include <algorithm>
#include <cstdio>

namespace
{
// Each Deliverable is one plug-in binary to load. isBaseline marks the do-nothing plug-in that the
// other rows are compared with. findBaseline pairs them by format, case and block size, so the
// name plays no part in the pairing.
struct Deliverable
{
    juce::String name;
    juce::String format;
    juce::String path;
    bool isBaseline;
};

// The worst block of a run and what was going on around it.
struct WorstBlock
{
    double us = 0.0;
    // The block's position in the run, counting from 0. The slow-block cause line turns it into a
    // second as index * blockSize / sampleRate in integer arithmetic: block 1500 at 64 samples and
    // 48 kHz is second 2.
    int64_t index = 0;
    bool afterMessageTurn = false; // the first block after the message thread's changes
    double lockWaitUs = 0.0;       // how long it waited for the engine lock
};

// Figures of one run, in microseconds unless the field says otherwise. medianRun folds several of
// these into the one that is printed.
struct Stats
{
    double p50 = 0.0, p99 = 0.0, max = 0.0;
    double first = 0.0;     // the first block after load and restore, kept out of the others
    double firstFaults = 0.0; // page faults the first block took
    double afterTurn = 0.0; // median of the first blocks after each of the message thread's turns
    int64_t over5 = 0;      // blocks, the first left out, above 5 % of the block period
    double longestHoldUs = 0.0;
    int64_t blocksThatWaited = 0;
    WorstBlock worst;
};

// Takes the vector by value, so sorting leaves the caller's copy alone. An empty vector gives 0.
// An even count averages the two middle values: {1, 3, 5, 7} gives 4.
double medianOf (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    const auto n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The first block runs code and touches data that nothing has brought into the caches since
// the plug-in was loaded; it is shown on its own, so that max is the steady state's worst.
Stats summarise (const RunResult& result, double periodUs)
{
    Stats s;
    const auto& times = result.microsecondsPerBlock;
    if (times.empty())
        return s;
    s.first = times.front();
    s.firstFaults = (double) result.firstBlockPageFaults;

    std::vector<double> turns;
    // The message thread's turns are taken to land every blocksPerSecond blocks, so this reads
    // blocks blocksPerSecond, 2 * blocksPerSecond and so on; with 750 that is 750, 1500, ....
    // Index 0 is never read. When blocksPerSecond is 0 the loop does not run and afterTurn stays
    // 0.
    for (size_t i = (size_t) result.blocksPerSecond; result.blocksPerSecond > 0 && i < times.size(); i += (size_t) result.blocksPerSecond)
        turns.push_back (times[i]);
    s.afterTurn = medianOf (std::move (turns));

    const auto& waits = result.lockWaitMicrosecondsPerBlock;
    // The search skips block 0 unless it is the only block. Because of >=, a tie goes to the later
    // block. Only blocks whose index is a multiple of blocksPerSecond get afterMessageTurn. A wait
    // is read only where the wait vector has an entry for that block.
    for (size_t i = times.size() > 1 ? 1 : 0; i < times.size(); ++i)
        if (times[i] >= s.worst.us)
            s.worst = { times[i], (int64_t) i,
                        result.blocksPerSecond > 0 && i % (size_t) result.blocksPerSecond == 0,
                        i < waits.size() ? (double) waits[i] : 0.0 };
    // This count includes the first block, unlike the percentiles below.
    for (auto wait : waits)
        s.blocksThatWaited += wait > 0.0f ? 1 : 0;
    s.longestHoldUs = result.longestMessageHoldUs;

    // A float copy without the first block, sorted so that percentiles and the threshold count can
    // index and binary-search it. It is never empty here, because times held at least one block.
    std::vector<float> values (times.size() > 1 ? times.begin() + 1 : times.begin(), times.end());
    std::sort (values.begin(), values.end());
    // Nearest-rank percentile: index floor(q * n), clamped to n - 1. With n = 1000, p50 is
    // values[500] and p99 is values[990]. With n = 1, both are values[0].
    const auto at = [&] (double q) { return (double) values[(size_t) std::min<double> ((double) values.size() - 1, std::floor (q * (double) values.size()))]; };
    s.p50 = at (0.50);
    s.p99 = at (0.99);
    s.max = values.back();
    // upper_bound finds the first value strictly above the threshold, so a block exactly at 5 %
    // does not count. At 64 samples and 48 kHz the period is 1333.3 us, and the threshold is 66.7
    // us.
    s.over5 = (int64_t) (values.end() - std::upper_bound (values.begin(), values.end(), (float) (0.05 * periodUs)));
    return s;
}

// Each figure is the median of the runs' figures, so one disturbed run moves none of them; the
// worst block shown is that of the run whose slow-block count is the median.
Stats medianRun (const std::vector<Stats>& runs)
{
    Stats m;
    if (runs.empty())
        return m;
    // Each field is named by a pointer to member, so every figure goes through the same median.
    // Integer fields pass through double and are rounded back by llround below. An even run count
    // can give a .5 median, and llround rounds that away from zero.
    const auto median = [&] (auto field)
    {
        std::vector<double> values;
        for (const auto& r : runs)
            values.push_back ((double) (r.*field));
        return medianOf (std::move (values));
    };
    m.p50 = median (&Stats::p50);
    m.p99 = median (&Stats::p99);
    m.max = median (&Stats::max);
    m.first = median (&Stats::first);
    m.firstFaults = median (&Stats::firstFaults);
    m.afterTurn = median (&Stats::afterTurn);
    m.over5 = (int64_t) std::llround (median (&Stats::over5));
    m.blocksThatWaited = (int64_t) std::llround (median (&Stats::blocksThatWaited));
    // Of all the fields, only the hold is the maximum over the runs rather than a median. One long
    // hold in any run therefore shows.
    m.longestHoldUs = 0.0;
    for (const auto& r : runs)
        m.longestHoldUs = std::max (m.longestHoldUs, r.longestHoldUs); // the longest of all runs

    // Sorts a copy by slow-block count. For an even number of runs it takes the upper middle one:
    // with 4 runs, index 2. std::sort is not stable, so the run chosen among equal counts is not
    // fixed.
    auto byCount = runs;
    std::sort (byCount.begin(), byCount.end(), [] (const Stats& a, const Stats& b) { return a.over5 < b.over5; });
    m.worst = byCount[byCount.size() / 2].worst;
    return m;
}

// One printed line of the table. stats holds the medianRun of the collected runs, not the last
// run's.
struct Row
{
    Deliverable deliverable;
    BenchCase benchCase;
    int blockSize;
    Stats stats;
    int64_t notes;
    bool realtime;
    // When false, the hold and waits columns print n/a, and a slow-block cause says that no lock
    // figures came from this plug-in.
    bool probed; // the plug-in reported its engine lock figures
};

// Slow blocks: no more over 5 % of the period than the baseline, plus a margin for the blocks a
// shared machine takes from either at random.
int64_t allowedSlowBlocks (int64_t baselineCount)
{
    // The margin is the larger of 5 and a fifth of the baseline, using integer division. A
    // baseline of 10 allows 15; a baseline of 100 allows 120.
    return baselineCount + std::max<int64_t> (5, baselineCount / 5);
}

void usage()
{
    std::printf ("usage: plugin_bench [--seconds N] [--runs N] [--blocks 64,512] [--no-realtime] [--profile-first]\n"
                 "  --seconds N      seconds of audio per run (default 120)\n"
                 "  --runs N         runs of each row, interleaved with the baseline's (default 5)\n"
                 "  --blocks LIST    block sizes in samples (default 64,512)\n"
                 "  --no-realtime    do not ask for SCHED_FIFO on the processing thread\n"
                 "  --profile-first  under callgrind (--collect-atstart=no), collect the first process calls only\n");
}
} // namespace

int main (int argc, char** argv)
{
    double seconds = 120.0;
    int runs = 5;
    std::vector<int> blockSizes { 64, 512 };
    bool realtime = true;
    bool profileFirst = false;

    // Seconds are at least 1 and runs are between 1 and 99. Tokens of --blocks that are not
    // positive are dropped, so a list with none left measures nothing. Any unrecognised argument
    // prints the usage and exits with 2; --help and -h exit with 0.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);
        if (arg == "--seconds" && i + 1 < argc)
            seconds = juce::jmax (1.0, juce::String (argv[++i]).getDoubleValue());
        else if (arg == "--runs" && i + 1 < argc)
            runs = juce::jlimit (1, 99, juce::String (argv[++i]).getIntValue());
        else if (arg == "--blocks" && i + 1 < argc)
        {
            blockSizes.clear();
            for (auto& b : juce::StringArray::fromTokens (argv[++i], ",", ""))
                if (b.getIntValue() > 0)
                    blockSizes.push_back (b.getIntValue());
        }
        else if (arg == "--no-realtime")
            realtime = false;
        else if (arg == "--profile-first")
            profileFirst = true;
        else
        {
            usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    // The block period everywhere below is blockSize / sampleRate * 1e6. 512 samples give 10666.7
    // us.
    constexpr double sampleRate = 48000.0;

    // Each plug-in next to the baseline of its format: their runs alternate.
    const std::vector<std::pair<Deliverable, Deliverable>> pairs {
        { { "Corvalin", "VST3", PluginPaths::corvalinVst3(), false }, { "Baseline", "VST3", PluginPaths::baselineVst3(), true } },
        { { "Corvalin", "CLAP", PluginPaths::corvalinClap(), false }, { "Baseline", "CLAP", PluginPaths::baselineClap(), true } },
    };
    const BenchCase cases[] { BenchCase::denseLoop, BenchCase::longMelody, BenchCase::changes };

    std::vector<Row> rows;
    // Loads a fresh instance for every run. If the load fails, it prints the error to stderr and
    // returns false, so that run adds nothing to the run list. notes, realtime and probed are
    // overwritten on each call, so the row keeps the last successful run's values.
    const auto measure = [&] (const Deliverable& d, BenchCase benchCase, int blockSize, Row& row) -> bool
    {
        juce::String error;
        auto instance = PluginLoader::load (d.path, sampleRate, blockSize, error);
        if (instance == nullptr)
        {
            std::fprintf (stderr, "%s %s: %s\n", d.name.toRawUTF8(), d.format.toRawUTF8(), error.toRawUTF8());
            return false;
        }

        // When the probe is not available, the runner gets a null lockProbe.
        const EngineLockProbe probe (d.path);
        RunOptions options;
        options.sampleRate = sampleRate;
        options.blockSize = blockSize;
        options.seconds = seconds;
        options.realtimePriority = realtime;
        options.lockProbe = probe.isAvailable() ? &probe : nullptr;
        options.profileFirstBlock = profileFirst;
        const auto result = CaseRunner::run (*instance, benchCase, options);
        row.notes = result.noteEvents;
        row.realtime = result.realtimePriority;
        row.probed = probe.isAvailable();
        row.stats = summarise (result, blockSize / sampleRate * 1.0e6);
        return true;
    };

    // The order is block size, then case, then format pair. Each pair's runs finish before the
    // next pair starts.
    for (auto blockSize : blockSizes)
    {
        for (auto benchCase : cases)
        {
            for (const auto& [plugin, baseline] : pairs)
            {
                std::vector<Stats> pluginRuns, baselineRuns;
                Row pluginRow { plugin, benchCase, blockSize, {}, 0, false, false };
                Row baselineRow { baseline, benchCase, blockSize, {}, 0, false, false };

                for (int run = 0; run < runs; ++run)
                {
                    // Alternate which goes first, so neither always follows the other.
                    const bool pluginFirst = run % 2 == 0;
                    // When pluginFirst is true, turn 0 is the plug-in; otherwise turn 0 is the
                    // baseline. Run 0 measures the plug-in and then the baseline, and run 1 the
                    // reverse.
                    for (int turn = 0; turn < 2; ++turn)
                    {
                        const bool isPlugin = (turn == 0) == pluginFirst;
                        const auto& d = isPlugin ? plugin : baseline;
                        auto& row = isPlugin ? pluginRow : baselineRow;
                        // A binary that does not exist is skipped without a message here. The
                        // notes after the table list it.
                        if (! PluginPaths::exists (d.path) || ! measure (d, benchCase, blockSize, row))
                            continue;
                        (isPlugin ? pluginRuns : baselineRuns).push_back (row.stats);
                    }
                }

                // A deliverable with no successful run gets no row. The plug-in's row is added
                // before its baseline's.
                for (auto* row : { &pluginRow, &baselineRow })
                {
                    const auto& collected = row == &pluginRow ? pluginRuns : baselineRuns;
                    if (collected.empty())
                        continue;
                    row->stats = medianRun (collected);
                    rows.push_back (*row);
                }
                // Prints the requested run count, which can be more than the number of runs
                // collected.
                std::fprintf (stderr, "  measured %s, %s, %d samples, %d runs\n", plugin.format.toRawUTF8(),
                              getBenchCaseName (benchCase).toRawUTF8(), blockSize, runs);
            }
        }
    }

    // A linear search over the rows. It returns null when no baseline row exists for that format,
    // case and block size.
    const auto findBaseline = [&] (const Row& row) -> const Row*
    {
        for (const auto& r : rows)
            if (r.deliverable.isBaseline && r.deliverable.format == row.deliverable.format
                && r.benchCase == row.benchCase && r.blockSize == row.blockSize)
                return &r;
        return nullptr;
    };

    std::printf ("\nPer block, %.0f s of audio at %.0f Hz per run, %d runs per row interleaved with the baseline's;\n"
                 "each figure is the median over the runs. %% = share of the block period.\n"
                 "first: the first block after load and restore (left out of p50, p99 and max), pf: its page faults;\n"
                 "turn: median of the first blocks after the message thread's turns (in changes/s, after each restore).\n"
                 ">5%%: blocks above 5 %% of the period; hold: the message thread's longest hold of the engine lock\n"
                 "(restores, preset loads), longest over the runs; waits: blocks that waited for it.\n"
                 "Targets (Corvalin, every row): first <= 3 x baseline's, p50 <= 1.5 x baseline's, p99 < 1 %%,\n"
                 ">5%% <= baseline's + max (5, 20 %%).\n\n",
                 seconds, sampleRate, runs);
    std::printf ("%-9s %-5s %-12s %5s | %8s %7s | %8s %7s | %8s | %8s %6s %4s | %7s | %5s | %6s | %9s | %5s | %8s | %s\n",
                 "plug-in", "fmt", "case", "block", "p50 us", "%", "p99 us", "%", "max us",
                 "first us", "/bl", "pf", "turn us", ">5%", "p50/bl", "hold us", "waits", "notes", "targets");

    bool allMet = true;
    bool anyRealtimeMissing = false;
    std::vector<juce::String> causes;
    for (const auto& row : rows)
    {
        const auto periodUs = row.blockSize / sampleRate * 1.0e6;
        const auto* baseline = findBaseline (row);
        // Gives 0 when there is no baseline or the baseline's figure is 0. A ratio of 0 never
        // exceeds a limit, so the p50 and first targets count as met.
        const auto ratio = [&] (double mine, double theirs) { return baseline != nullptr && theirs > 0.0 ? mine / theirs : 0.0; };
        const auto p50Ratio = ratio (row.stats.p50, baseline != nullptr ? baseline->stats.p50 : 0.0);
        const auto firstRatio = ratio (row.stats.first, baseline != nullptr ? baseline->stats.first : 0.0);

        juce::String verdict = "-";
        if (! row.deliverable.isBaseline)
        {
            juce::StringArray missed;
            // This target holds even without a baseline: p99 must stay below 1 % of the period,
            // which is 13.3 us at 64 samples and 48 kHz.
            if (row.stats.p99 >= 0.01 * periodUs)
                missed.add ("p99");
            if (baseline != nullptr && p50Ratio > 1.5)
                missed.add ("p50");
            if (baseline != nullptr && firstRatio > 3.0)
                missed.add ("first");
            // Only the slow-block target records a cause. The cause describes the worst block of
            // the median run, chosen in medianRun.
            if (baseline != nullptr && row.stats.over5 > allowedSlowBlocks (baseline->stats.over5))
            {
                missed.add ("slow");
                const auto& w = row.stats.worst;
                causes.push_back (juce::String::formatted (
                    "%s %s %s %d: worst block %.1f us (block %lld, second %lld%s); %s",
                    row.deliverable.name.toRawUTF8(), row.deliverable.format.toRawUTF8(), getBenchCaseName (row.benchCase).toRawUTF8(),
                    row.blockSize, w.us, (long long) w.index, (long long) (w.index * row.blockSize / (int64_t) sampleRate),
                    w.afterMessageTurn ? ", the first after the message thread's changes" : "",
                    ! row.probed ? "no lock figures from this plug-in"
                    : w.lockWaitUs > 0.0 ? juce::String::formatted ("it waited %.1f us for the engine lock the message thread held", w.lockWaitUs).toRawUTF8()
                                         : "it did not wait for the engine lock"));
            }
            verdict = missed.isEmpty() ? "met" : "MISSED " + missed.joinIntoString (",");
            allMet = allMet && missed.isEmpty();
        }
        // Baseline rows count here too, so a baseline run without real-time priority also brings
        // up the note.
        anyRealtimeMissing = anyRealtimeMissing || ! row.realtime;

        // The ratio columns stay blank for baseline rows and for rows without a baseline.
        std::printf ("%-9s %-5s %-12s %5d | %8.2f %6.3f%% | %8.2f %6.3f%% | %8.1f | %8.1f %6s %4.0f | %7.1f | %5lld | %6s | %9s | %5s | %8lld | %s\n",
                     row.deliverable.name.toRawUTF8(), row.deliverable.format.toRawUTF8(),
                     getBenchCaseName (row.benchCase).toRawUTF8(), row.blockSize,
                     row.stats.p50, 100.0 * row.stats.p50 / periodUs,
                     row.stats.p99, 100.0 * row.stats.p99 / periodUs,
                     row.stats.max, row.stats.first,
                     baseline != nullptr && ! row.deliverable.isBaseline ? juce::String (firstRatio, 1).toRawUTF8() : "",
                     row.stats.firstFaults,
                     row.stats.afterTurn,
                     (long long) row.stats.over5,
                     baseline != nullptr && ! row.deliverable.isBaseline ? juce::String (p50Ratio, 2).toRawUTF8() : "",
                     row.probed ? juce::String (row.stats.longestHoldUs, 1).toRawUTF8() : "n/a",
                     row.probed ? juce::String (row.stats.blocksThatWaited).toRawUTF8() : "n/a",
                     (long long) row.notes, verdict.toRawUTF8());
    }

    for (const auto& cause : causes)
        std::printf ("slow blocks: %s\n", cause.toRawUTF8());
    if (anyRealtimeMissing)
        std::printf ("\nnote: the processing thread ran without real-time priority (needs root or rtprio), "
                     "so max includes preemption by other processes.\n");
    for (const auto& [plugin, baseline] : pairs)
        for (const auto* d : { &plugin, &baseline })
            if (! PluginPaths::exists (d->path))
                std::printf ("note: %s %s not built (%s)\n", d->name.toRawUTF8(), d->format.toRawUTF8(), d->path.toRawUTF8());

    std::printf ("\n%s\n", allMet ? "all targets met" : "some targets missed");
    // A missed target exits with 1. If no rows were measured at all, allMet stays true and the
    // program exits with 0.
    return allMet ? 0 : 1;
}
