// The idle effects of special and goal cards: which card shows which, the
// fly-covered card's stain and the sponge's wipe that ends only after its
// last bubble, exits that end at once, and a pause that freezes them.
#include "BoardViewFixture.h"
#include "quarryDeal/model/SpecialTypes.h"

namespace boardview_test {

using quarryDeal::view::IdleAnimation;

namespace {
CardPtr cardWith(const std::string& special, bool goal) {
    auto card = std::make_shared<Card>(R5, 1);
    quarryDeal::model::CardDefinition slot;
    slot.x = 300;
    slot.y = 200;
    slot.isActive = true;
    slot.isLevelObjective = goal;
    slot.isSpecialCard = special != "NONE";
    slot.specialType = special;
    card->initWithBoardDefinition(slot);
    return card;
}
}  // namespace

TEST_F(BoardViewTest, EachSpecialAndGoalCardShowsItsOwnEffect) {
    using T = quarryDeal::model::SpecialTypes;
    struct Case {
        const char* special;
        bool goal;
        const char* effect;
    };
    const Case cases[] = {{T::SPECIAL_CARD_ON_FIRE, true, IdleAnimation::FIRE},
                          {T::SPECIAL_CARD_FLY, false, IdleAnimation::FLY},
                          {T::SPECIAL_CARD_FLY_FLAP, false, IdleAnimation::FLAP},
                          {T::SPECIAL_CARD_DIRTY, false, ""},
                          {T::SPECIAL_CARD_DIRTY, true, ""},
                          {T::SPECIAL_TYPE_NONE, true, IdleAnimation::OBJECTIVE},
                          {T::SPECIAL_TYPE_NONE, false, ""}};
    for (const auto& c : cases) {
        auto view = CardView::make(cardWith(c.special, c.goal));
        ASSERT_NE(view->idleAnimation(), nullptr);
        EXPECT_EQ(view->idleAnimation()->name(), c.effect) << c.special << (c.goal ? " goal" : "");
        EXPECT_EQ(view->idleAnimation()->effect() != nullptr, std::string(c.effect) != "") << c.special;
        view->clean();
    }

    // A burning goal card: flames, then after its fire is taken off and the
    // flare has ended nothing, until a revert with start gives it sparkles.
    auto card = cardWith(T::SPECIAL_CARD_ON_FIRE, true);
    auto view = CardView::make(card);
    auto* fire = view->idleAnimation()->effect();
    view->updateIdleAnimation();
    EXPECT_EQ(view->idleAnimation()->effect(), fire) << "an unchanged card keeps its running effect";
    card->isSpecialCard = false;
    view->hideIdleAnimation();
    EXPECT_EQ(view->idleAnimation()->name(), "");
    run(4);
    EXPECT_EQ(view->idleAnimation()->effect(), nullptr) << "the flare has ended";
    view->revertIdleAnimation(true);
    EXPECT_EQ(view->idleAnimation()->name(), IdleAnimation::OBJECTIVE);
    // A goal card that leaves the board loses its sparkles at once.
    view->hideIdleAnimation();
    EXPECT_EQ(view->idleAnimation()->effect(), nullptr);
    view->clean();
}

TEST_F(BoardViewTest, AFlyCoveredCardStainsNowAndThenAndIsWipedBeforeItsEffectEnds) {
    auto card = cardWith(quarryDeal::model::SpecialTypes::SPECIAL_CARD_FLY, false);
    deal({card});
    auto view = board->boardViewOf(card);
    ASSERT_EQ(view->idleAnimation()->name(), IdleAnimation::FLY);
    const auto& face = *view->cardView();
    auto stainShown = [&] {
        for (const auto& child : face.children())
            if (std::dynamic_pointer_cast<platform::display::MovieClip>(child) && child->visible()) return true;
        return false;
    };
    bool seen = false;
    for (int i = 0; i < 120 && !seen; ++i) {  // within 2 s of the deal
        run(1.0 / 60.0);
        seen = stainShown();
    }
    EXPECT_TRUE(seen) << "the first stain within 2 s";

    // The pause popup detaches the clock: nothing moves, nothing ends.
    auto& juggling = quarryDeal::manager::JugglerManager::instance();
    card->isSpecialCard = false;
    board->takeOffSpecialFromCard(card, "");
    juggling.detach(minigameClock());
    run(5);
    EXPECT_NE(view->idleAnimation()->effect(), nullptr) << "frozen while paused";
    juggling.attach(minigameClock());
    run(1.0);
    EXPECT_NE(view->idleAnimation()->effect(), nullptr) << "the wipe takes 1.2 s and then its bubbles die";
    run(8);
    EXPECT_EQ(view->idleAnimation()->effect(), nullptr);
    EXPECT_EQ(view->idleAnimation()->name(), "");
}

TEST_F(BoardViewTest, ASpongeCardBetweenSqueezesEndsItsEffectAtOnce) {
    auto card = cardWith(quarryDeal::model::SpecialTypes::SPECIAL_CARD_FLY_FLAP, false);
    auto view = CardView::make(card);
    run(3);  // the first squeeze and its 2 s of bubbles are over
    card->isSpecialCard = false;
    view->hideIdleAnimation();
    EXPECT_EQ(view->idleAnimation()->effect(), nullptr);
    view->clean();
}

}  // namespace boardview_test
