#include "EngineLockProbe.h"

#include <dlfcn.h>

namespace
{
// The shared object that holds a plug-in's code.
juce::String binaryOf (const juce::String& pluginPath)
{
    const juce::File file (pluginPath);
    if (! file.isDirectory())
        return pluginPath;
    return file.getChildFile ("Contents/x86_64-linux").getChildFile (file.getFileNameWithoutExtension() + ".so").getFullPathName();
}
} // namespace

EngineLockProbe::EngineLockProbe (const juce::String& pluginPath)
{
    // Only a module the host has loaded already; the handle's reference is given back at once.
    if (auto* handle = dlopen (binaryOf (pluginPath).toRawUTF8(), RTLD_NOW | RTLD_NOLOAD))
    {
        take = reinterpret_cast<TakeFunction> (dlsym (handle, "corvalin_take_engine_lock_figures"));
        dlclose (handle);
    }
}

LockFigures EngineLockProbe::takeFigures() const noexcept
{
    LockFigures figures;
    if (take == nullptr)
        return figures;

    int64_t hold = 0, wait = 0, waited = 0;
    take (&hold, &wait, &waited);
    figures.longestMessageHoldUs = (double) hold / 1000.0;
    figures.longestBlockWaitUs = (double) wait / 1000.0;
    figures.blocksThatWaited = waited;
    return figures;
}
