// The driver of the fuzz targets in the ordinary test build (no libFuzzer, any compiler): it runs
// every file of the seed corpus, then mutates those inputs at random for a few seconds. A crash,
// a sanitizer report or a failed check ends the process; the input that caused it is written to
// the working folder first, so it can be added to the corpus and replayed.
//
//   <target> <corpus folder> [--seconds S] [--seed N]

#include "FuzzTarget.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// The input being run, for the crash handler.
const Bytes* currentInput = nullptr;
const char* crashFileName = "fuzz-crash-input";

void writeCurrentInput()
{
    if (currentInput == nullptr)
        return;
    // Only async-signal-safe calls from here on.
    const int fd = ::creat (crashFileName, 0644);
    if (fd < 0)
        return;
    const auto* data = currentInput->data();
    size_t left = currentInput->size();
    while (left > 0)
    {
        const auto written = ::write (fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= (size_t) written;
    }
    ::close (fd);
    static const char note[] = "fuzz: the failing input was written to fuzz-crash-input\n";
    [[maybe_unused]] const auto ignored = ::write (2, note, sizeof (note) - 1);
}

void onFatalSignal (int signal)
{
    writeCurrentInput();
    std::signal (signal, SIG_DFL);
    std::raise (signal);
}

Bytes readFile (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return Bytes (std::istreambuf_iterator<char> (in), {});
}

void run (const Bytes& input)
{
    currentInput = &input;
    LLVMFuzzerTestOneInput (input.data(), input.size());
    currentInput = nullptr;
}

// Fragments that matter to the parsers: XML syntax, our framing and the pattern texts' symbols.
const std::vector<std::string> dictionary {
    "<", ">", "/>", "</", "=\"", "\"", "&amp;", "&#", ";", "<!DOCTYPE", "<!ENTITY", "<?xml", "]]>",
    "<![CDATA[", "VC2!", "PARAM", "id=\"", "value=\"", "GlobalState", "SharedState", "FrozenState",
    "(", ")x", "x", "/", "-", "1e309", "nan", "-2147483648", "4294967295", "\xff\xfe", "\xc3\xa9",
};

Bytes mutate (const std::vector<Bytes>& corpus, std::mt19937& rng)
{
    auto pick = [&rng] (size_t n) { return n == 0 ? size_t (0) : std::uniform_int_distribution<size_t> (0, n - 1) (rng); };
    Bytes out = corpus[pick (corpus.size())];
    const int steps = 1 + (int) pick (4);

    for (int step = 0; step < steps; ++step)
    {
        switch (pick (7))
        {
            case 0: // flip a bit
                if (! out.empty())
                    out[pick (out.size())] ^= (uint8_t) (1u << pick (8));
                break;
            case 1: // set a byte
                if (! out.empty())
                    out[pick (out.size())] = (uint8_t) pick (256);
                break;
            case 2: // insert a random byte
                out.insert (out.begin() + (std::ptrdiff_t) pick (out.size() + 1), (uint8_t) pick (256));
                break;
            case 3: // erase a range
                if (! out.empty())
                {
                    const auto at = pick (out.size());
                    const auto count = 1 + pick (std::min<size_t> (out.size() - at, 64));
                    out.erase (out.begin() + (std::ptrdiff_t) at, out.begin() + (std::ptrdiff_t) (at + count));
                }
                break;
            case 4: // insert a dictionary word
            {
                const auto& word = dictionary[pick (dictionary.size())];
                out.insert (out.begin() + (std::ptrdiff_t) pick (out.size() + 1), word.begin(), word.end());
                break;
            }
            case 5: // cut off the end
                out.resize (pick (out.size() + 1));
                break;
            default: // splice in a piece of another input
            {
                const auto& other = corpus[pick (corpus.size())];
                if (other.empty())
                    break;
                const auto from = pick (other.size());
                const auto count = 1 + pick (other.size() - from);
                out.insert (out.begin() + (std::ptrdiff_t) pick (out.size() + 1), other.begin() + (std::ptrdiff_t) from,
                            other.begin() + (std::ptrdiff_t) (from + count));
                break;
            }
        }
    }
    return out;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder> [--seconds S] [--seed N]\n", argv[0]);
        return 2;
    }

    double seconds = 0.0;
    unsigned seed = 1;
    for (int i = 2; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--seconds") == 0)
            seconds = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--seed") == 0)
            seed = (unsigned) std::strtoul (argv[i + 1], nullptr, 10);
    }

    for (const int signal : { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL })
        std::signal (signal, onFatalSignal);

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator (argv[1]))
        if (entry.is_regular_file())
            files.push_back (entry.path());
    std::sort (files.begin(), files.end());

    std::vector<Bytes> corpus;
    for (const auto& file : files)
    {
        corpus.push_back (readFile (file));
        run (corpus.back());
    }
    if (corpus.empty())
        corpus.emplace_back();

    std::mt19937 rng (seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);
    long mutated = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        run (mutate (corpus, rng));
        ++mutated;
    }

    std::printf ("%s: %zu corpus inputs and %ld mutated inputs ran (seed %u)\n", argv[0], corpus.size(), mutated, seed);
    return 0;
}
