#pragma once

#include "support/EditorTestHarness.h"

#include <gtest/gtest.h>

// A processor with its editor open, for tests of what lives inside the editor.
class OpenEditorTest : public ::testing::Test
{
protected:
    CorvalinAudioProcessor processor;
    editortest::OpenEditor editor { processor };
};
