// One headless picture per level popup, kept among the test artefacts.
#include "LevelPopupsSupport.h"
#include "quarryDeal/config/PopupNames.h"

using namespace levelpopups_test;
using quarryDeal::config::PopupNames;

namespace {

// The parameter is the popup's name: it opens the popup and is also passed to shoot(), so each
// name listed at the end gives a test of its own.
class Shots : public LevelPopupsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Shots, PopupIsDrawnWithItsButtons) {
    auto popup = open(GetParam());
    ASSERT_TRUE(popup);
    // Stops the test here when the button is absent, since the next line dereferences it.
    ASSERT_TRUE(popup->okButton());
    EXPECT_TRUE(onStage(*popup->okButton()));
    shoot(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Popups, Shots,
                         ::testing::Values(PopupNames::MINIGAME_FAIL_POPUP, PopupNames::MINIGAME_PAUSE_POPUP,
                                           PopupNames::GAME_EXIT_POPUP, PopupNames::COMPLETED_POPUP));

}  // namespace
