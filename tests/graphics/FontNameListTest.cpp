/*
 * Checks the font list twice: single face names go through its filter, then the fake platform's
 * fonts are enumerated and looked up by name and by index.
 */
#include <gtest/gtest.h>

#include "app/Globals.h"
#include "graphics/TUFontNameList.h"
#include "platform/Glyphs.h"
#include "platform/Platform.h"

TEST(FontNameList, TakesTheFamiliesTheListOffers) {
    // A leading @, $ or & and an empty name are refused. "symbol" is refused as a whole word, so
    // "Symbolic" passes.
    const std::pair<const char*, bool> faces[] = {
        {"IPAGothic", true}, {"@IPAGothic", false}, {"$Fixed", false}, {"&Device", false},
        {"symbol", false},   {"Symbolic", true},    {"", false},
    };
    for (auto [face, taken] : faces) EXPECT_EQ(TUFontNameList::Accepts(face), taken) << face;

    plat::UseFakes();
    g_FontNames.Enumerate();
    ASSERT_EQ(g_FontNames.GetCount(), 2);
    EXPECT_EQ(g_FontNames.Find(plat::kFaceMsGothic), 0);
    EXPECT_EQ(g_FontNames.Find("FAKESANS"), 1);
    EXPECT_EQ(g_FontNames.Find("Nowhere"), -1);
    // An index past the two names gives an empty string.
    EXPECT_EQ(g_FontNames.GetName(5), "");
}
