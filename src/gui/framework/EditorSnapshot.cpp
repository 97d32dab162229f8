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

    if (options.showSettings)
        if (auto* corvalinEditor = dynamic_cast<CorvalinEditor*> (editor.get()))
            if (auto* main = corvalinEditor->getMainComponent())
                main->showSettingsDialog();

    // Let posted work (tab selection, focus) run as it would in a host before the picture.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);

    // The editor is closed the way a host closes it.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    return image;
}
