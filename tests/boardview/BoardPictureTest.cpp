// A picture of a dealt board as the game draws it (software renderer, 1365 x
// 768 stage), kept among the test artefacts: cards of every special kind, a
// goal card, a covered (darkened) card, a highlighted card, the deck, hand
// and joker; checked at known pixels.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "BoardViewFixture.h"
#include "platform/display/RenderSupport.h"
#include "quarryDeal/model/SpecialTypes.h"

namespace boardview_test {

TEST_F(BoardViewTest, ADealtBoardDrawsItsCardsAndTheirMarks) {
    using T = quarryDeal::model::SpecialTypes;
    // One pixel column more than the stage: SDL's software renderer crashes
    // drawing large pictures into a surface of odd width.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1366, 768, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();

    const char* kinds[] = {T::SPECIAL_CARD_ON_FIRE, T::SPECIAL_CARD_DIRTY, T::SPECIAL_CARD_FLY,
                           T::SPECIAL_CARD_FLY_FLAP, T::SPECIAL_TYPE_NONE, T::SPECIAL_TYPE_NONE};
    CardList cards;
    for (int i = 0; i < 6; ++i) {
        auto card = std::make_shared<Card>(static_cast<unsigned>(i * 2), static_cast<unsigned>(i % 4));
        quarryDeal::model::CardDefinition slot;
        slot.x = 150 + 120 * i;
        slot.y = 200;
        slot.index = static_cast<unsigned>(i);
        slot.isActive = true;
        slot.isLevelObjective = i == 4;
        slot.isSpecialCard = std::string(kinds[i]) != T::SPECIAL_TYPE_NONE;
        slot.specialType = kinds[i];
        card->initWithBoardDefinition(slot);
        cards.push_back(card);
    }
    // A card half under the last one, darkened as covered.
    auto covered = cardsAt({{700, 330}, {740, 340}});
    cards.insert(cards.end(), covered.begin(), covered.end());
    deal(cards, std::make_shared<Card>(Q, 1), std::make_shared<Card>(JOKER, 2));
    board->darkenBoardCards();
    board->higlighCardView(board->boardViewOf(cards[5]));
    board->updateDeckView(12);
    board->updateJockersCount(1);
    run(2.5);  // effects under way

    {
        platform::display::Renderer renderer(sdl);
        renderer.renderStage(stage());
        SDL_RenderFlush(sdl);
    }
    const auto png = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "boardview_board.png";
    EXPECT_EQ(IMG_SavePNG(surface, png.c_str()), 0) << IMG_GetError();

    auto brightness = [&](const CardView& view, double fx, double fy) {
        const auto p = view.view()->localToGlobal({view.width() * fx, view.height() * fy});
        const std::uint32_t c = static_cast<const std::uint32_t*>(
            surface->pixels)[static_cast<int>(p.y) * surface->pitch / 4 + static_cast<int>(p.x)];
        return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
    };
    EXPECT_TRUE(board->boardViewOf(covered[0])->isDarkened());
    EXPECT_FALSE(board->boardViewOf(covered[1])->isDarkened());
    // The same spot of a card's white face, in the darkened card's visible part and in a plain one.
    EXPECT_LT(brightness(*board->boardViewOf(covered[0]), 0.15, 0.5) + 120,
              brightness(*board->boardViewOf(covered[1]), 0.15, 0.5));
    EXPECT_GT(brightness(*board->boardViewOf(covered[1]), 0.15, 0.5), 600) << "a card's face is light";

    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace boardview_test
