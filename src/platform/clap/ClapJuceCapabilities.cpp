#include "ClapJuceCapabilities.h"

#include <atomic>

namespace clap_juce_extensions
{
namespace
{
    std::atomic<bool> loadedAsClap { false }; // written by the CLAP entry on the main thread, read anywhere
}

bool isLoadedAsClap() noexcept { return loadedAsClap.load(); }
void setLoadedAsClap (bool isClap) noexcept { loadedAsClap.store (isClap); }
} // namespace clap_juce_extensions
