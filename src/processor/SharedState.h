#pragma once

#include "CustomHarmonyCache.h"

#include <juce_data_structures/juce_data_structures.h>

#include <atomic>
#include <memory>
#include <vector>

using CellGrid = std::vector<std::vector<bool>>;
using ChordList = std::vector<std::vector<int>>;

// The musical setting that instances may share: tonic, harmony, divisions, clave, swing, grid,
// tempo, tuning choice and preset name, kept as properties of one "SharedState" tree. Every
// change of the tree stamps "lastModified". One process-wide object serves all synced
// instances; an instance that leaves sync works on a private copy.
//
// Message thread only, except the two counters, which are atomics.
class SharedState : public juce::ValueTree::Listener
{
public:
    SharedState();
    ~SharedState() override;

    // The process-wide object, created on first use and destroyed with its last holder.
    static std::shared_ptr<SharedState> getInstance();

    // A new object, known to no one else, holding a copy of this one's properties.
    std::unique_ptr<SharedState> createPrivateCopy() const;

    // The setting. Owners may point it at another "SharedState" tree (assignment): the
    // listeners attached to it, this object included, follow.
    juce::ValueTree state;

    // Raised (message thread) while the editor is built: the typed setters do nothing.
    std::atomic<int> setterSuppressionCount { 0 };
    // Raised (message thread) during a preset load: setDirty does nothing; read by listeners.
    std::atomic<int> dirtySuppressionCount { 0 };

    // Typed accessors. Getters convert texts (values from XML) and read the default when the
    // property is absent; setters notify listeners only of real changes.
    CellGrid getCellStates() const;
    void setCellStates (const CellGrid& rows);
    int getRhythmicDisplacement() const;
    void setRhythmicDisplacement (int divisions);
    int getTonic() const;
    void setTonic (int pitchClass);
    int getBpm() const;
    void setBpm (int bpm);
    juce::String getHarmonicTypeId() const;
    void setHarmonicTypeId (const juce::String& id);
    juce::String getDivisions() const;
    void setDivisions (const juce::String& divisions);
    juce::String getSwing() const;
    void setSwing (const juce::String& swing);
    juce::String getClave() const;
    void setClave (const juce::String& clave);
    bool getDawSync() const;
    void setDawSync (bool enabled);
    double getDawBpm() const;
    void setDawBpm (double bpm);
    juce::String getTempoMultiplier() const;
    void setTempoMultiplier (const juce::String& multiplier);
    bool getShaker() const;
    void setShaker (bool enabled);
    juce::String getPreset() const;
    // A user preset may carry a factory preset's name: userPreset says the name is the user's
    // file. Written as part of the name, never taken for an edit of the setting.
    void setPreset (const juce::String& name, bool userPreset = false);
    // True only when stored so; states from before the flag leave the name to decide.
    bool isUserPreset() const;
    bool isDirty() const;
    void setDirty (bool dirty);
    bool getTuningEnabled() const;
    void setTuningEnabled (bool enabled);
    juce::String getTuningPreset() const;
    void setTuningPreset (const juce::String& name);
    juce::String getLastUsedSwing (bool threePulseBeats) const;
    void setLastUsedSwing (bool threePulseBeats, const juce::String& swing);

    // -1 a user harmony, 1 to 16 a built-in harmonic type, 0 nothing chosen.
    int getHarmonicType() const;
    int getNumDivisions() const;

    // Chords of the current harmony, pitch classes above the tonic. A user harmony's chords come
    // from customHarmonyCache: the disk is read once per id, not on every call.
    ChordList getChords() const;
    int getNumChords() const;
    // Absolute pitch classes, one chord per division that has one, rotated by the displacement.
    ChordList getChordSequence() const;
    // Empty also when the expansion would be absurdly long (a typed or pasted repeat count).
    juce::String getExpandedClave() const;
    std::vector<int> getClaveGroups() const;
    // Enough is chosen to play: a harmony, divisions, swing and clave.
    bool isComplete() const;

    // Name of the harmony preset holding the user harmony id ("custom_..."), empty when no preset
    // has it or id is not a user harmony. Cached like the chords.
    juce::String findCustomHarmonyName (const juce::String& id) const;
    // How often that cache has read the disk.
    int getNumCustomHarmonyDiskReads() const noexcept { return customHarmonyCache.getNumDiskReads(); }

    // "Copy Settings" / "Paste Settings". Pasting refuses text that is not a "SharedState"
    // document and repairs values the way a loaded document is repaired; returns whether the
    // text was taken.
    juce::String toXmlString() const;
    bool loadFromXmlString (const juce::String& text);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    bool settersSuppressed() const;
    void setIfAllowed (const juce::Identifier& property, const juce::var& value);

    // Message thread, like every reader of the chords.
    mutable CustomHarmonyCache customHarmonyCache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedState)
};

// One row per ","-separated token (empty tokens count), one cell per character, set for the
// characters "1" to "9". An empty text gives no rows.
CellGrid parseCellStates (const juce::String& text);

// For each division, the chord index of the lowest set row (row r is chord numChords - 1 - r),
// or -1. Rows or cells missing from a grid that does not fit count as unset.
std::vector<int> getChordIndexPerDivision (const CellGrid& cells, int numChords, int numDivisions);
