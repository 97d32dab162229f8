/*
 * Declares the main-thread object behind the CLAP gui extension. It owns at most one editor made
 * by the processor, passes the host's size and visibility calls to it, and listens for the
 * editor's own resizes so the host can be asked to follow. resizingFromHost marks resizes that
 * came from the host, so they are not sent back.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "ClapHostAccess.h"

// The processor's editor embedded in the host's X11 window. Main thread only.
class ClapGui final : private juce::ComponentListener
{
public:
    ClapGui (juce::AudioProcessor& processor, const ClapHostAccess& host);
    ~ClapGui() override;

    static const clap_plugin_gui extension;

    bool isApiSupported (const char* api, bool isFloating) const noexcept;
    bool create (const char* api, bool isFloating);
    void destroy();
    bool getSize (uint32_t& width, uint32_t& height) const;
    bool canResize() const;
    bool getResizeHints (clap_gui_resize_hints& hints) const;
    bool adjustSize (uint32_t& width, uint32_t& height) const;
    bool setSize (uint32_t width, uint32_t height);
    bool setParent (const clap_window& window);
    bool show();
    bool hide();

    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

private:
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

    juce::AudioProcessor& processor;
    const ClapHostAccess& host;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    bool resizingFromHost = false;
};
