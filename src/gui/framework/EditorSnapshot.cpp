#include "EditorSnapshot.h"

#include "CorvalinEditor.h"
#include "gui/main/MainComponent.h"
#include "music/Identifiers.h"
#include "processor/CorvalinAudioProcessor.h"

juce::Image renderEditorSnapshot (CorvalinAudioProcessor& processor, const EditorSnapshotOptions& options)
{
    auto& parameters = processor.parameterState.state;
    parameters.setProperty (IDs::pluginScaleFactor, options.scale, nullptr);
    if (options.colourScheme.isNotEmpty())
        parameters.setProperty (IDs::colourScheme, options.colourScheme, nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return {};

    // Let the first timer ticks and posted work run as they would in a host.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    if (auto* corvalinEditor = dynamic_cast<CorvalinEditor*> (editor.get()))
    {
        if (options.showSettings)
            if (auto* main = corvalinEditor->getMainComponent())
                main->showSettingsDialog();
        if (options.arrange)
            options.arrange (*corvalinEditor);
    }

    // Posted work of the arranged state (tab selection, focus, menus) runs before the picture.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // The editor is closed the way a host closes it.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return image;
}
