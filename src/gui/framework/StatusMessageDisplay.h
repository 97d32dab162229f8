#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The owner of a status line (the main window). No timer polls the texts: a control whose text
// follows its state says when that state changed, so the text under a resting pointer is read
// again. Message thread only.
class StatusMessageDisplay
{
public:
    virtual ~StatusMessageDisplay() = default;

    // Reads the text of the control under the pointer again.
    virtual void statusMessageMayHaveChanged() = 0;

    bool isHearingStatusChanges() const noexcept { return hearing; }

protected:
    // Called first in the owner's destructor: its controls die after it and are heard no more.
    void stopHearingStatusChanges() noexcept { hearing = false; }

private:
    bool hearing = true;
};

// Tells the nearest status line above a control that the control's text may have changed.
inline void notifyStatusMessageChanged (juce::Component& control)
{
    for (auto* c = control.getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (auto* display = dynamic_cast<StatusMessageDisplay*> (c))
        {
            if (display->isHearingStatusChanges())
                display->statusMessageMayHaveChanged();
            return;
        }
    }
}
