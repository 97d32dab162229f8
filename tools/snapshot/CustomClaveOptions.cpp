// Snapshot option for the custom clave dialog: the text typed into it, so its result line shows
// (use after --dialog custom-clave).

#include "SnapshotOptions.h"

#include "gui/main/CustomClaveDialog.h"

namespace
{
juce::String typeClave (SnapshotContext& c)
{
    auto* overlay = c.main != nullptr ? c.main->getOverlay() : nullptr;
    auto* dialog = overlay != nullptr ? dynamic_cast<CustomClaveDialog*> (overlay->getDialog()) : nullptr;

    if (dialog == nullptr)
        return "--clave-input needs the custom clave dialog open first (--dialog custom-clave)";

    auto& editor = dialog->getPatternEditor();
    for (auto character : c.value)
        editor.keyPressed (juce::KeyPress (0, juce::ModifierKeys(), character));

    // The result line follows the editor's change message.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    return {};
}

const RegisterSnapshotOption claveInputOption { { "--clave-input", "<2s and 3s>", "type a pattern into the custom clave dialog",
                                                  nullptr, typeClave } };
} // namespace
