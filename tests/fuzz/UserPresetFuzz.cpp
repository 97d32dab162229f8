// A user preset file as anyone may have written it. Loading hands out a migrated, repaired
// "GlobalState" document or nothing.
#include "FuzzTarget.h"

#include "music/Identifiers.h"
#include "processor/PresetStorage.h"
#include "processor/SettingsFolder.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto path = []
    {
        userPresetFolder.createDirectory();
        return userPresetFolder.getChildFile ("Fuzz." + presetFileExtension).getFullPathName().toStdString();
    }();

    FUZZ_CHECK (writeFuzzInputFile (path.c_str(), data, size));
    const auto document = loadUserPreset ("Fuzz");
    if (document.isValid())
    {
        FUZZ_CHECK (document.hasType (IDs::GlobalState));
        FUZZ_CHECK (document.createXml() != nullptr);
    }
    return 0;
}
