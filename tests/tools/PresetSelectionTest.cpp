// Which preset a typed name or number finds: exact names win, then names
// apart from case and blanks, then numbers; ambiguity and absence fail.
#include "tools/qelhost/PresetSelection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(PresetSelectionTest, FindsPresetsByNameThenNumber)
{
    const std::vector<std::string> names = {"Default", "Mix First Aid 1", " Loud ", "7", "loud", "Twin",
                                            "twin"};
    const struct {
        const char* typed;
        int32_t index;
    } cases[] = {
        {"Default", 0}, {"default", 0}, {" mix first aid 1 ", 1},
        {" Loud ", 2},             // exact beats the two that differ in case
        {"loud", 4},    {"7", 3},  // a preset named "7" beats index 7
        {"6", 6},       {"Twin", 5},
    };
    for (const auto& entry : cases) {
        std::string error;
        EXPECT_EQ(findPreset(names, entry.typed, error), entry.index) << entry.typed << ": " << error;
    }
}

TEST(PresetSelectionTest, RefusesUnknownAmbiguousAndOutOfRange)
{
    const std::vector<std::string> names = {"Default", "Twin", "twin"};
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"Loud", "no preset named \"Loud\""},
        {"TWIN", "more than one preset"},
        {"3", "no preset 3 (the plug-in has 3: 0..2)"},
        {"-1", "no preset named \"-1\""},
    };
    for (const auto& entry : cases) {
        std::string error;
        EXPECT_EQ(findPreset(names, entry.typed, error), -1) << entry.typed;
        EXPECT_NE(error.find(entry.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(findPreset({}, "0", error), -1);
    EXPECT_NE(error.find("lists no presets"), std::string::npos) << error;
}

}  // namespace
}  // namespace qel
