#include "UserGuide.h"

#include <dlfcn.h>

namespace UserGuide
{
juce::File locateFor (const juce::File& module)
{
    const auto architectureFolder = module.getParentDirectory();
    const auto contents = architectureFolder.getParentDirectory();
    const auto bundle = contents.getParentDirectory();

    if (contents.getFileName() == "Contents" && bundle.hasFileExtension ("vst3"))
        return contents.getChildFile ("Resources").getChildFile ("UserGuide").getChildFile (documentName);

    return architectureFolder.getChildFile (folderName).getChildFile (documentName);
}

juce::File locate()
{
    // The binary that holds this function: the plug-in module inside a host, the program itself
    // in a test. JUCE's special locations name the host's executable instead.
    Dl_info info {};
    if (dladdr (reinterpret_cast<const void*> (&locate), &info) == 0 || info.dli_fname == nullptr)
        return {};

    const juce::String path (juce::CharPointer_UTF8 (info.dli_fname));

    // A program started by a relative path is named so; the process knows its own full path.
    if (! juce::File::isAbsolutePath (path))
        return locateFor (juce::File::getSpecialLocation (juce::File::currentExecutableFile));

    return locateFor (juce::File (path));
}

juce::String link()
{
    return "file:" + locate().getFullPathName();
}
} // namespace UserGuide
