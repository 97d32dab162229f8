/*
 * Implements the CLAP gui extension. Each host call is forwarded through ClapPluginInstance to the
 * ClapGui that owns the processor's editor. Only embedded X11 windows are accepted. create builds
 * the editor, setParent embeds it in the host window, the size calls negotiate its size, and
 * destroy undoes create and also runs from the destructor. Resizes the editor makes itself are
 * passed to the host through request_resize, while resizes the host asks for are kept from echoing
 * back.
 */
#include "ClapGui.h"

#include "ClapPluginInstance.h"

#include <cstring>

ClapGui::ClapGui (juce::AudioProcessor& p, const ClapHostAccess& h) : processor (p), host (h) {}

ClapGui::~ClapGui() { destroy(); }

bool ClapGui::isApiSupported (const char* api, bool isFloating) const noexcept
{
    return api != nullptr && std::strcmp (api, CLAP_WINDOW_API_X11) == 0 && ! isFloating;
}

bool ClapGui::create (const char* api, bool isFloating)
{
    // A second create is refused while an editor already exists.
    if (! isApiSupported (api, isFloating) || editor != nullptr || ! processor.hasEditor())
        return false;

    editor.reset (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return false;
    editor->addComponentListener (this);
    return true;
}

void ClapGui::destroy()
{
    if (editor == nullptr)
        return;
    editor->removeComponentListener (this);
    if (editor->isOnDesktop())
        editor->removeFromDesktop();
    // The processor is told about the deletion before the editor is freed.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
}

bool ClapGui::getSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;
    // Clamping to 0 stops a negative width from wrapping to a huge unsigned value.
    width = (uint32_t) juce::jmax (0, editor->getWidth());
    height = (uint32_t) juce::jmax (0, editor->getHeight());
    return true;
}

bool ClapGui::canResize() const
{
    return editor != nullptr && editor->isResizable();
}

bool ClapGui::getResizeHints (clap_gui_resize_hints& hints) const
{
    if (! canResize())
        return false;
    hints.can_resize_horizontally = true;
    hints.can_resize_vertically = true;
    hints.preserve_aspect_ratio = false;
    // The 1:1 ratio is only a placeholder, since preserve_aspect_ratio is still false here.
    hints.aspect_ratio_width = 1;
    hints.aspect_ratio_height = 1;

    if (auto* constrainer = editor->getConstrainer())
    {
        const auto ratio = constrainer->getFixedAspectRatio();
        if (ratio > 0.0)
        {
            hints.preserve_aspect_ratio = true;
            // The ratio becomes integers over 1000; for example, 16:9 (about 1.7778) is sent as
            // 1778:1000.
            hints.aspect_ratio_width = (uint32_t) juce::roundToInt (ratio * 1000.0);
            hints.aspect_ratio_height = 1000;
        }
    }
    return true;
}

bool ClapGui::adjustSize (uint32_t& width, uint32_t& height) const
{
    if (editor == nullptr)
        return false;
    if (! canResize())
    {
        // A fixed-size editor answers with its current size and still reports success.
        width = (uint32_t) editor->getWidth();
        height = (uint32_t) editor->getHeight();
        return true;
    }

    // Clamping to 32768 before the cast keeps a huge unsigned request from turning negative as an
    // int.
    auto bounds = juce::Rectangle<int> (0, 0, (int) juce::jmin (width, 32768u), (int) juce::jmin (height, 32768u));
    if (auto* constrainer = editor->getConstrainer())
    {
        // The host offers an area: the side that keeps the editor's shape inside it decides.
        // The editor's own constrainer answers a size it gave out (its request, get_size) with
        // that same size whichever side leads, so those are taken unchanged.
        const auto ratio = constrainer->getFixedAspectRatio();
        // Example: with ratio 2 and an offer of 1000x400, 1000 > 800, so height leads (stretching
        // bottom) and width follows at 800x400, assuming the constrainer's limits allow it.
        const bool tooWide = ratio > 0.0 && bounds.getWidth() > bounds.getHeight() * ratio;
        constrainer->checkBounds (bounds, editor->getBounds(), juce::Rectangle<int>(), false, false, tooWide, ! tooWide);
    }
    width = (uint32_t) bounds.getWidth();
    height = (uint32_t) bounds.getHeight();
    return true;
}

bool ClapGui::setSize (uint32_t width, uint32_t height)
{
    if (editor == nullptr)
        return false;

    // Hosts may skip adjust_size: the editor takes the closest size it can show, never one out
    // of shape, and says whether that was the size asked for.
    auto takenWidth = width, takenHeight = height;
    // The return value is not needed; the editor has a size either way.
    adjustSize (takenWidth, takenHeight);
    const juce::ScopedValueSetter<bool> guard (resizingFromHost, true);
    editor->setSize ((int) takenWidth, (int) takenHeight);
    // For example, a request for 1000x400 with ratio 2 is taken as 800x400 and returns false.
    return takenWidth == width && takenHeight == height;
}

bool ClapGui::setParent (const clap_window& window)
{
    if (editor == nullptr || window.api == nullptr || std::strcmp (window.api, CLAP_WINDOW_API_X11) != 0)
        return false;
    editor->setOpaque (true);
    // The X11 window id from the host is passed as the native parent handle, so the editor becomes
    // its child.
    editor->addToDesktop (0, reinterpret_cast<void*> (window.x11));
    editor->setVisible (true);
    return true;
}

bool ClapGui::show()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (true);
    return true;
}

bool ClapGui::hide()
{
    if (editor == nullptr)
        return false;
    editor->setVisible (false);
    return true;
}

void ClapGui::componentMovedOrResized (juce::Component& c, bool, bool wasResized)
{
    // The editor resized itself (its corner, a scale change): ask the host to follow.
    if (! wasResized || resizingFromHost || host.gui == nullptr || host.gui->request_resize == nullptr)
        return;
    // request_resize is checked for null because the host's gui table may not provide it.
    host.gui->request_resize (host.host, (uint32_t) c.getWidth(), (uint32_t) c.getHeight());
}

namespace
{
ClapGui& guiOf (const clap_plugin* plugin) { return ClapPluginInstance::from (plugin).getGui(); }

bool CLAP_ABI guiIsApiSupported (const clap_plugin* p, const char* api, bool floating) { return guiOf (p).isApiSupported (api, floating); }

bool CLAP_ABI guiGetPreferredApi (const clap_plugin*, const char** api, bool* floating)
{
    // The preferred answer is the only pairing isApiSupported accepts: X11, embedded.
    if (api == nullptr || floating == nullptr)
        return false;
    *api = CLAP_WINDOW_API_X11;
    *floating = false;
    return true;
}

bool CLAP_ABI guiCreate (const clap_plugin* p, const char* api, bool floating) { return guiOf (p).create (api, floating); }
void CLAP_ABI guiDestroy (const clap_plugin* p) { guiOf (p).destroy(); }
bool CLAP_ABI guiSetScale (const clap_plugin*, double) { return false; } // JUCE reads the desktop scale itself

bool CLAP_ABI guiGetSize (const clap_plugin* p, uint32_t* w, uint32_t* h)
{
    return w != nullptr && h != nullptr && guiOf (p).getSize (*w, *h);
}

bool CLAP_ABI guiCanResize (const clap_plugin* p) { return guiOf (p).canResize(); }

bool CLAP_ABI guiGetResizeHints (const clap_plugin* p, clap_gui_resize_hints* hints)
{
    return hints != nullptr && guiOf (p).getResizeHints (*hints);
}

bool CLAP_ABI guiAdjustSize (const clap_plugin* p, uint32_t* w, uint32_t* h)
{
    return w != nullptr && h != nullptr && guiOf (p).adjustSize (*w, *h);
}

bool CLAP_ABI guiSetSize (const clap_plugin* p, uint32_t w, uint32_t h) { return guiOf (p).setSize (w, h); }
bool CLAP_ABI guiSetParent (const clap_plugin* p, const clap_window* window) { return window != nullptr && guiOf (p).setParent (*window); }
bool CLAP_ABI guiSetTransient (const clap_plugin*, const clap_window*) { return false; } // floating windows are not offered
void CLAP_ABI guiSuggestTitle (const clap_plugin*, const char*) {}
bool CLAP_ABI guiShow (const clap_plugin* p) { return guiOf (p).show(); }
bool CLAP_ABI guiHide (const clap_plugin* p) { return guiOf (p).hide(); }
} // namespace

// The entries must follow the field order of clap_plugin_gui.
const clap_plugin_gui ClapGui::extension {
    &guiIsApiSupported, &guiGetPreferredApi, &guiCreate, &guiDestroy, &guiSetScale, &guiGetSize, &guiCanResize, &guiGetResizeHints,
    &guiAdjustSize, &guiSetSize, &guiSetParent, &guiSetTransient, &guiSuggestTitle, &guiShow, &guiHide,
};
