// The card view: the textures a face is made of (and that the built
// pictures hold them all), flip, shake, the overlay fade and its unlock, the
// dark overlay across a redraw.
#include "BoardViewFixture.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/model/CardMap.h"
#include "quarryDeal/model/SpecialTypes.h"

namespace boardview_test {

namespace {
CardPtr cardOf(unsigned rank, const char* suit) {
    unsigned s = 0;
    while (quarryDeal::model::CardMap::SUITS[s] != std::string(suit)) ++s;
    return std::make_shared<Card>(rank, s);
}
}  // namespace

TEST_F(BoardViewTest, FacesAreMadeOfTheRankAndSuitPicturesInTheSuitsColour) {
    struct Case {
        unsigned rank;
        const char* suit;
        bool noRankName;
        const char* number;
        const char* centre;
        const char* sign;
    };
    const Case cases[] = {
        {R7, "HEART", false, "redNumber_7", "symbol_HEART", "symbol_HEART_small"},
        {Q, "PIK", false, "blackNumber_Q", "symbol_Q", "symbol_PIK_small"},
        {JOKER, "ACORN", false, "blackNumber_Jocker", "symbol_Jocker", "star_ACORN"},
        {R10, "KIER", false, "redNumber_10", "symbol_KIER", "symbol_KIER_small"},
        {A, "ACORN", false, "blackNumber_A", "symbol_ACORN", "symbol_ACORN_small"},
        {J, "HEART", false, "redNumber_J", "symbol_J", "symbol_HEART_small"},
        {R3, "KIER", true, "redNumber_K", "symbol_K", "symbol_KIER_small"},
    };
    for (const auto& c : cases) {
        auto card = cardOf(c.rank, c.suit);
        if (c.noRankName) card->cardName.clear();
        auto view = CardView::make(card);
        EXPECT_EQ(view->numberTexture(), c.number) << c.number;
        EXPECT_EQ(view->centreTexture(), c.centre) << c.number;
        EXPECT_EQ(view->suitTexture(), c.sign) << c.number;
        view->clean();
    }

    // Every card of every suit finds its pictures in the built groups.
    auto& assets = quarryDeal::manager::MainAssetManager::instance();
    for (unsigned rank = A; rank <= JOKER; ++rank)
        for (const char* suit : quarryDeal::model::CardMap::SUITS) {
            const auto card = cardOf(rank, suit);
            for (const auto& name : {CardView::numberTextureFor(*card), CardView::centreTextureFor(*card),
                                     CardView::suitTextureFor(*card)})
                EXPECT_TRUE(assets.hasTexture(name)) << name;
        }
    for (const char* name : {"background", "back", "card_Selected", "card_on_fire", "card_dirty", "card_fly",
                             "cards_Deck", "bgGameFS", "end_game_BUTTON_over", "buy_cards_BUTTON_over",
                             "joker_BUTTON", "joker_BUTTON_over", "sparkling_particle"})
        EXPECT_TRUE(assets.hasTexture(name)) << name;
    EXPECT_FALSE(assets.getTextures("cloud_").empty());
}

TEST_F(BoardViewTest, FlipTurnsOnlyAFaceDownCardAndBlocksTouchesWhileTurning) {
    auto up = CardView::make(cardOf(R5, "PIK"));
    up->flip();
    EXPECT_FALSE(minigameClock()->containsTweens(up->view().get())) << "a face-up card does not move";
    EXPECT_TRUE(up->view()->touchable());

    auto card = cardOf(R5, "HEART");
    card->isActive = false;
    auto down = CardView::make(card);
    ASSERT_TRUE(down->isBackVisible());
    down->flip();
    EXPECT_FALSE(down->view()->touchable());
    run(0.1);
    EXPECT_TRUE(down->isBackVisible()) << "halfway to edge-on";
    EXPECT_LT(down->view()->scaleX(), 1.0);
    run(0.15);
    EXPECT_FALSE(down->isBackVisible()) << "edge-on after 0.2 s the back goes";
    EXPECT_FALSE(down->view()->touchable());
    run(0.2);
    EXPECT_DOUBLE_EQ(down->view()->scaleX(), 1.0);
    EXPECT_TRUE(down->view()->touchable());
    up->clean();
    down->clean();
}

TEST_F(BoardViewTest, ShakeStartsOverFromTheModelsRotationAndEndsExactlyThere) {
    auto card = cardsAt({{300, 200}}).front();
    quarryDeal::model::CardDefinition slot;
    slot.x = 300;
    slot.y = 200;
    slot.rotation = 0.35;
    slot.isActive = true;
    card->initWithBoardDefinition(slot);
    auto view = CardView::make(card);
    view->view()->setRotation(1.0);  // wherever it is now
    view->shake();
    EXPECT_DOUBLE_EQ(view->view()->rotation(), 0.35);
    run(0.15);
    EXPECT_NE(view->view()->rotation(), 0.35);
    view->shake();
    EXPECT_DOUBLE_EQ(view->view()->rotation(), 0.35);
    run(0.3);
    EXPECT_NE(view->view()->rotation(), 0.35);
    run(0.4);
    EXPECT_DOUBLE_EQ(view->view()->rotation(), 0.35);
    EXPECT_FALSE(minigameClock()->containsTweens(view->view().get()));
    view->clean();
}

TEST_F(BoardViewTest, OverlayFadeUnlocksOnlyForACardThatHasAnOverlay) {
    record({IMinigameView::UNLOCK_INTERFACE});
    auto cards = cardsAt({{200, 200}, {500, 200}, {700, 200}});
    cards[0]->isSpecialCard = true;
    cards[0]->specialType = quarryDeal::model::SpecialTypes::SPECIAL_CARD_FLY;
    cards[2]->isSpecialCard = true;
    cards[2]->specialType = quarryDeal::model::SpecialTypes::SPECIAL_CARD_FLY_FLAP;
    deal(cards);
    auto fly = board->boardViewOf(cards[0]);
    ASSERT_NE(fly->specialImage(), nullptr);
    EXPECT_EQ(board->boardViewOf(cards[1])->specialImage(), nullptr) << "NONE has no overlay";
    auto sponge = board->boardViewOf(cards[2])->specialImage();
    ASSERT_NE(sponge, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Image>(sponge), nullptr) << "the sponge's overlay is empty";

    board->takeOffSpecialFromCard(cards[1], "");
    board->takeOffSpecialFromCard(cards[0], cards[0]->specialType);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 0u);
    run(0.9);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 0u);
    run(0.2);
    EXPECT_EQ(count(IMinigameView::UNLOCK_INTERFACE), 1u) << "one unlock, from the card that had an overlay";
    EXPECT_FALSE(fly->specialImage()->visible());

    // Taken off, the overlay stays hidden through a redraw.
    cards[0]->isSpecialCard = false;
    fly->darken();
    fly->refreshView();
    EXPECT_FALSE(fly->specialImage()->visible());
    EXPECT_TRUE(fly->isDarkened()) << "a darkened card stays darkened when redrawn";
    const auto& face = *fly->cardView();
    int dark = -1;
    for (int i = 0; i < face.numChildren(); ++i)
        if (std::dynamic_pointer_cast<platform::display::RoundRect>(face.getChildAt(i))) dark = i;
    EXPECT_GT(dark, face.getChildIndex(fly->specialImage().get())) << "the dark overlay lies above the face's parts";
    EXPECT_GT(dark, face.getChildIndex(fly->back().get()));
}

}  // namespace boardview_test

namespace boardview_test {

// A booster used on a card takes it off the board from the card's own tap:
// the last hold on its view goes inside the view's dispatch, which must end
// on a live view (the sanitizer build fails here otherwise).
TEST_F(BoardViewTest, AViewDroppedByItsOwnTapListenerEndsItsDispatchAlive) {
    auto view = CardView::make(cardOf(R7, "HEART"));
    const std::weak_ptr<CardView> watch = view;
    int taps = 0;
    platform::Lifetime owner;
    view->addEventListener(
        CardView::TRIGGERED,
        [&](platform::Event&) {
            ++taps;
            view->clean();
            view.reset();
        },
        owner);
    // What the card's button sends when it is tapped.
    auto button = view->view();
    button->dispatchEventWith(platform::ui::UiEvents::TRIGGERED);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(watch.expired()) << "the view goes once its dispatch has ended";
}

}  // namespace boardview_test
