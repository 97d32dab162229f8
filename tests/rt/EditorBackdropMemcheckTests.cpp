// The frosted backdrops of a pop-up menu and of a dialog blur a snapshot of the main window, and
// the blur looks up a table with every pixel value: a pixel the window's cached pictures leave
// undefined becomes an undefined index there. Memcheck sees what a look at the pixels cannot, so
// this test means something only under valgrind: CTest runs it there (rt_editor_memcheck in
// tests/rt/CMakeLists.txt) and the plain run skips it.
#include "gui/main/LiveWindowTest.h"
#include "gui/main/SavePresetDialog.h"

#include <valgrind/memcheck.h>
#include <valgrind/valgrind.h>

namespace
{
// Everything runs many times slower under valgrind.
constexpr int slowTimeout = 30000;

class EditorBackdropMemcheck : public LiveWindowTest
{
protected:
    EditorBackdropMemcheck() { answerTimeout = slowTimeout; }

    // Paints the window's pending areas now, as its next frame would.
    static void paintNow (juce::Component& window)
    {
        window.repaint();
        if (auto* peer = window.getPeer())
            peer->performAnyPendingRepaintsNow();
    }
};

TEST_F (EditorBackdropMemcheck, MenuAndDialogBackdropsReadNoUndefinedPixel)
{
    if (! RUNNING_ON_VALGRIND)
        GTEST_SKIP() << "needs memcheck: run by the rt_editor_memcheck test";

    auto& m = main();

    // The tuning menu: opened by a click, painted over the window's snapshot, closed by Escape.
    const auto beforeMenu = VALGRIND_COUNT_ERRORS;
    ASSERT_NE (openMenuAt (m.tuningButton, "Default"), nullptr);
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    paintNow (*menu);
    key (juce::KeyPress::escapeKey);
    ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, slowTimeout));
    EXPECT_EQ (VALGRIND_COUNT_ERRORS - beforeMenu, 0u) << "memcheck errors while the menu was open (see its log)";

    // The Save Preset dialog: its backdrop is blurred from another snapshot of the window.
    const auto beforeDialog = VALGRIND_COUNT_ERRORS;
    click (m.savePresetButton);
    ASSERT_TRUE (pumpUntil ([&] { return dynamic_cast<SavePresetDialog*> (shownDialog()) != nullptr; }, slowTimeout));
    paintNow (m);
    ASSERT_TRUE (pumpUntil ([&] { return m.getOverlay()->getBackgroundBlurCount() > 0; }, slowTimeout));
    key (juce::KeyPress::escapeKey);
    ASSERT_TRUE (pumpUntil ([&] { return shownDialog() == nullptr; }, slowTimeout));
    EXPECT_EQ (VALGRIND_COUNT_ERRORS - beforeDialog, 0u) << "memcheck errors while the dialog was open (see its log)";
}
} // namespace
