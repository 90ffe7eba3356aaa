// The image buttons as assistive technology sees them, in both windows: a
// press reaches a click's handler, and the keys told are those that press it.
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/accessible.h"
#include "forms/keys.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>

namespace {

using namespace velmora::forms;

// The rows are matched by position, so a change of order in kMainImages needs the same change
// here. An image with a lit partner is pressed through that partner, as CloseIn through CloseAc,
// while UPin and LOin are pressed as themselves.
TEST(AccessibleImages, EachPressReachesAClickAndTellsItsKeys) {
    const struct {
        std::string_view idle;
        std::string_view pressed;
        std::string_view keys;
    } main[] = {
        {"CloseIn", "CloseAc", ""},
        {"MinimizeIn", "MinimizeAc", ""},
        {"RenameIn", "RenameAc", "Alt+R, Enter"},
        {"AboutIn", "AboutAc", "F1"},
        {"FindIn", "FindAc", "Alt+F, Ctrl+O"},
        {"UPin", "UPin", "Alt+U"},
        {"LOin", "LOin", "Alt+L"},
    };
    // This stops the test at once on a difference, since the loop below reads kMainImages up to
    // the length of this table.
    ASSERT_EQ(std::size(kMainImages), std::size(main));
    for (std::size_t i = 0; i < std::size(main); ++i) {
        const AccessibleImage& image = kMainImages[i];
        EXPECT_EQ(image.idle, main[i].idle);
        EXPECT_EQ(pressedControl(image), main[i].pressed) << image.idle;
        EXPECT_NE(handlerFor(std::span<const Route<TMainForm>>(kMainClicks), pressedControl(image)),
                  nullptr)
            << image.idle;
        // A control that no key presses gives an empty text, as CloseAc does. Several keys are
        // joined by a comma and a space.
        EXPECT_EQ(keysFor(kMainKeys, pressedControl(image)), main[i].keys) << image.idle;
    }
    // Checked first because the lines below read element 0.
    ASSERT_EQ(std::size(kAboutImages), 1u);
    EXPECT_EQ(pressedControl(kAboutImages[0]), "OKac");
    EXPECT_NE(handlerFor(std::span<const Route<TAboutForm>>(kAboutClicks),
                         pressedControl(kAboutImages[0])),
              nullptr);
}

// The last line asks for a control that has no name to tell: the answer is an empty text.
TEST(AccessibleImages, WindowsAreNamedByTheTable) {
    EXPECT_EQ(accessibleNameOf(kMainWindows, "FolderEdit"), "Folder");
    EXPECT_EQ(accessibleNameOf(kMainWindows, "ListView"), "Renamed files");
    EXPECT_EQ(accessibleNameOf(kMainWindows, "Note"), "");
}

} // namespace
