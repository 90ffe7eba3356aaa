// The key table both windows bind: every key reaches a click's handler, and
// is written as people and screen readers read it.
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/keys.h"

#include <gtest/gtest.h>

#include <span>

namespace {

using namespace velmora::forms;

TEST(Keys, EveryKeyPressesARoutedControl) {
    for (const KeyCommand& key : kMainKeys)
        EXPECT_NE(handlerFor(std::span<const Route<TMainForm>>(kMainClicks), key.control), nullptr)
            << key.control;
    for (const KeyCommand& key : kAboutKeys)
        EXPECT_NE(handlerFor(std::span<const Route<TAboutForm>>(kAboutClicks), key.control),
                  nullptr)
            << key.control;
}

TEST(Keys, WrittenAsPeopleReadThem) {
    const struct {
        const char* control;
        const char* keys;
    } main[] = {
        {"FindAc", "Alt+F, Ctrl+O"}, {"RenameAc", "Alt+R, Enter"},
        {"UPin", "Alt+U"},           {"LOin", "Alt+L"},
        {"AboutAc", "F1"},           {"CloseAc", ""},
    };
    for (const auto& [control, keys] : main)
        EXPECT_EQ(keysFor(kMainKeys, control), keys) << control;
    EXPECT_EQ(keysFor(kAboutKeys, "OKac"), "Esc, Enter");
}

} // namespace
