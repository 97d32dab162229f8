// Renders the editor of a fresh plug-in instance to a PNG file, so the editor can be looked at
// without a host. Needs a display: run it under xvfb-run.

#include "gui/framework/EditorSnapshot.h"
#include "processor/CorvalinAudioProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
void printUsage()
{
    std::cout << "usage: snapshot [--scale <factor>] [--scheme <name>] [--settings] [--out <file.png>]\n"
                 "  --scale     editor scale factor (default 1: 800 x 640)\n"
                 "  --scheme    colour scheme: BurntOrange, GoldenYellow, SageGreen or SlateBlue\n"
                 "  --settings  open the settings dialog before taking the picture\n"
                 "  --out       output file (default corvalin-editor.png)\n";
}

int run (const juce::StringArray& args)
{
    EditorSnapshotOptions options;
    juce::File out = juce::File::getCurrentWorkingDirectory().getChildFile ("corvalin-editor.png");

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const bool hasValue = i + 1 < args.size();

        if (arg == "--help" || arg == "-h")
        {
            printUsage();
            return 0;
        }
        if (arg == "--settings")
        {
            options.showSettings = true;
        }
        else if (arg == "--scale" && hasValue)
        {
            options.scale = args[++i].getDoubleValue();
        }
        else if (arg == "--scheme" && hasValue)
        {
            options.colourScheme = args[++i];
        }
        else if (arg == "--out" && hasValue)
        {
            out = juce::File::getCurrentWorkingDirectory().getChildFile (args[++i]);
        }
        else
        {
            std::cerr << "snapshot: unknown or incomplete option '" << arg << "'\n";
            printUsage();
            return 2;
        }
    }

    CorvalinAudioProcessor processor;
    const auto image = renderEditorSnapshot (processor, options);
    if (! image.isValid())
    {
        std::cerr << "snapshot: the processor made no editor\n";
        return 1;
    }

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
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return run (args);
}
