// Renders the editor of a fresh plug-in instance to a PNG file, so the editor can be looked at
// without a host. Needs a display: run it under xvfb-run. The instance runs with a private,
// empty HOME, so no preset or setting of the user's leaks into a picture.

#include "SnapshotOptions.h"

#include "gui/framework/BareDisplaySupport.h"
#include "gui/framework/EditorSnapshot.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The environment variable that tells this process whether it is the re-executed child; main
// checks it, so without it being set in the child, each run would fork again.
const char* const privateHomeMarker = "CORVALIN_SNAPSHOT_PRIVATE_HOME";

// Prints the fixed options first, then the registered options sorted by name, each followed by its
// registered choices joined with "|".
void printUsage()
{
    std::cout << "usage: snapshot [options] [--out <file.png>]\n"
                 "  --scale <factor>     editor scale factor (default 1: 800 x 640)\n"
                 "  --scheme <name>      colour scheme: BurntOrange, GoldenYellow, SageGreen or SlateBlue\n"
                 "  --settings           open the settings dialog before taking the picture\n"
                 "  --out <file>         output file (default corvalin-editor.png)\n";

    // Taken by value, so sorting for the help text leaves the registry's order untouched.
    auto options = getSnapshotOptions();
    std::sort (options.begin(), options.end(), [] (auto& a, auto& b) { return a.name < b.name; });
    for (auto& option : options)
    {
        // The help column starts at 23 characters: "  --grid-mode <n>" has 16 and is padded, while
        // a line of 23 or more ends with a newline plus 23 spaces.
        auto line = "  " + option.name + (option.valueHint.isNotEmpty() ? " " + option.valueHint : juce::String());
        // Long option names take a line of their own, so the help texts stay in one column.
        std::cout << (line.length() < 23 ? line.paddedRight (' ', 23) : line + "\n" + juce::String().paddedRight (' ', 23)) << option.help;

        // Choices are matched to their option by name, e.g. "--dialog" gathers every choice
        // registered for it, such as "about".
        juce::StringArray choices;
        for (auto& choice : getSnapshotChoices())
            if (choice.optionName == option.name)
                choices.add (choice.choice);
        if (! choices.isEmpty())
            std::cout << ": " << choices.joinIntoString ("|");
        std::cout << "\n";
    }
}

// One registered option from the command line with its value, which is empty for a flag.
struct Requested
{
    const SnapshotOption* option;
    juce::String value;
};

// Returns 0 for help or a written picture, 2 for a bad option or a failed step, and 1 when no
// editor is made or the file cannot be written.
int run (const juce::StringArray& args)
{
    EditorSnapshotOptions options;
    juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile ("corvalin-editor.png");
    std::vector<Requested> requested;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // When "--scale", "--scheme" or "--out" is the last argument, it falls through to the
        // registry search and is reported as unknown unless a registered option has that name.
        const bool hasValue = i + 1 < args.size();

        if (arg == "--help" || arg == "-h")
        {
            printUsage();
            return 0;
        }
        if (arg == "--settings")
        {
            options.showSettings = true;
            continue;
        }
        if (arg == "--scale" && hasValue)
        {
            options.scale = args[++i].getDoubleValue();
            continue;
        }
        if (arg == "--scheme" && hasValue)
        {
            options.colourScheme = args[++i];
            continue;
        }
        if (arg == "--out" && hasValue)
        {
            out = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
            continue;
        }

        // The search does not stop at the first match, so if two registered options share a name,
        // the last one registered wins.
        const SnapshotOption* match = nullptr;
        for (auto& option : getSnapshotOptions())
            if (option.name == arg)
                match = &option;

        if (match == nullptr || (match->valueHint.isNotEmpty() && ! hasValue))
        {
            std::cerr << "snapshot: unknown or incomplete option '" << arg << "'\n";
            printUsage();
            return 2;
        }
        // The next argument is taken as the value even when it looks like an option.
        requested.push_back ({ match, match->valueHint.isNotEmpty() ? args[++i] : juce::String() });
    }

    CorvalinAudioProcessor processor;
    juce::String failure;

    // Prepare steps run in command-line order before any editor exists, so editor and main are
    // null, and the first failure stops the rest.
    for (auto& r : requested)
    {
        if (r.option->prepare == nullptr)
            continue;
        SnapshotContext context { processor, nullptr, nullptr, r.value };
        if (failure = r.option->prepare (context); failure.isNotEmpty())
            break;
    }

    if (failure.isEmpty())
    {
        // The closure writes failure by reference, so an arrange failure is only seen after
        // rendering; once one step fails, later steps are skipped.
        options.arrange = [&] (CorvalinEditor& editor)
        {
            for (auto& r : requested)
            {
                if (r.option->arrange == nullptr || failure.isNotEmpty())
                    continue;
                SnapshotContext context { processor, &editor, editor.getMainComponent(), r.value };
                failure = r.option->arrange (context);
            }
        };
    }

    // Rendering is skipped when a prepare step failed; an image rendered while an arrange step
    // failed is discarded below.
    const auto image = failure.isEmpty() ? renderEditorSnapshot (processor, options) : juce::Image();
    if (failure.isNotEmpty())
    {
        std::cerr << "snapshot: " << failure << "\n";
        return 2;
    }
    if (! image.isValid())
    {
        std::cerr << "snapshot: the processor made no editor\n";
        return 1;
    }

    // JUCE's FileOutputStream appends to an existing file, so the old picture is removed first.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "snapshot: cannot write " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << out.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}

// The settings folder is fixed when the plug-in library loads, so the private HOME must be in
// place before this process starts: run ourselves again with it, then remove it.
int runWithPrivateHome (char** argv)
{
    // mkdtemp overwrites the XXXXXX in place, so the pattern must be a writable array; home then
    // points into it.
    char pattern[] = "/tmp/corvalin-snapshot-home.XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home == nullptr)
    {
        std::cerr << "snapshot: cannot create a private HOME\n";
        return 1;
    }

    int status = 1;
    // The child re-executes this same binary with the same arguments; if exec fails it exits with
    // 127. If fork fails, status stays 1 and the directory is still removed.
    if (const pid_t child = fork(); child == 0)
    {
        setenv ("HOME", home, 1);
        // An empty XDG_CONFIG_HOME makes the XDG default under the new HOME apply.
        setenv ("XDG_CONFIG_HOME", "", 1);
        setenv (privateHomeMarker, "1", 1);
        execv ("/proc/self/exe", argv);
        _exit (127);
    }
    else if (child > 0)
    {
        waitpid (child, &status, 0);
    }

    juce::File (juce::String (home)).deleteRecursively();
    // The child's exit code is passed on; a child ended by a signal gives 1.
    return WIFEXITED (status) ? WEXITSTATUS (status) : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (std::getenv (privateHomeMarker) == nullptr)
        return runWithPrivateHome (argv);

    // The bare X server is prepared before the JUCE GUI initialiser, and argv[0] is left out of
    // the arguments.
    prepareBareXServerForWindows();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return run (args);
}
