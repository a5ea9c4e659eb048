// The map view: the page of the area shown with its plates, stars and
// faces, the arrows and the page turn, and the decoration clips.
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "MapTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/facebook/FacebookExtension.h"
#include "platform/pictures/PictureLoader.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/LayoutTool.h"

namespace map_test {
namespace {

using namespace quarryDeal;
using config::GlobalConfig;
using platform::Value;
using view::MapLevel;
using view::MapView;

// Validates the button first so that its children are up to date, then takes the topmost child as
// the picture. The result is null when that child is not an Image, which callers must check.
std::shared_ptr<platform::display::Image> iconImage(const MapLevel& level) {
    auto button = level.button();
    button->validate();
    return std::dynamic_pointer_cast<platform::display::Image>(
        std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(button->shared_from_this())
            ->getChildAt(button->numChildren() - 1));
}

// Reads the visibility of the "active" child inside star_i, with i counted from 0. It says nothing
// about whether the stars container itself is shown.
bool starLit(const MapLevel& level, int i) {
    auto stars = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        level.graphicsContainer()->getChildByName("starsContainer"));
    auto star = std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        stars->getChildByName("star_" + std::to_string(i)));
    return star->getChildByName("active")->visible();
}

// Checks five plates that cover the played, current and locked states against the progress model,
// including the stars, the number and the picture of each.
TEST_F(MapTest, PlatesShowTheirGlobalNumberAndTheirStateAndStars) {
    // area1 won, area2 up to level 3: the player's current level is area2's 4th (global 24).
    useProgress(1, 3);
    // Countries are counted from 0 but levels from 1, so this is level 2 of area2. The stars
    // differ from the {1, 1, 0} that useProgress gives, which shows that they are read per level.
    GlobalConfig::mapData->getCountry(1)->getLevel(2)->setStars(std::array<bool, 3>{true, false, true});
    enter(Value::object({{"currentCountry", "area2"}}));
    ASSERT_TRUE(controller->isBuilt());
    ASSERT_EQ(view->levels().size(), 20u);
    // 20 levels of area1 plus 3 of area2 are won, so the next one to play is 24.
    ASSERT_EQ(GlobalConfig::mapData->maxPlayerGlobalLevel(), 24);

    // The expected state of one plate; lit is compared only when starsShown is true.
    struct Row {
        int level;
        bool enabled, current, starsShown;
        std::array<bool, 3> lit;
    };
    const Row rows[] = {
        {1, true, false, true, {true, true, false}},    // played
        {2, true, false, true, {true, false, true}},    // played, two stars of three
        {4, true, true, true, {false, false, false}},   // the current level
        {5, false, false, false, {false, false, false}},  // locked
        {20, false, false, false, {false, false, false}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        // Rows name levels from 1 while the view's list starts at 0.
        const auto& level = *view->levels()[r.level - 1];
        EXPECT_EQ(level.buttonEnabled(), r.enabled);
        EXPECT_EQ(level.button()->isEnabled(), r.enabled);
        EXPECT_EQ(level.button()->isSelected(), r.enabled);
        EXPECT_EQ(level.isCurrent(), r.current);
        auto number = std::dynamic_pointer_cast<platform::display::TextField>(
            level.graphicsContainer()->getChildByName("levelNumber"));
        // Level 4 of area2 must read 24, because the 20 levels of area1 come before it.
        EXPECT_EQ(number->text(), std::to_string(20 + r.level)) << "the number across all areas";
        EXPECT_EQ(level.graphicsContainer()->getChildByName("starsContainer")->visible(), r.starsShown);
        if (r.starsShown)
            for (int i = 0; i < 3; ++i) EXPECT_EQ(starLit(level, i), r.lit[i]) << "star " << i;
        // The picture: passed plates show "plate_PASSED", the current one its laid-out plate,
        // locked ones the laid-out plate greyed.
        auto icon = iconImage(level);
        // Stops here on a null picture, since the checks below dereference it.
        ASSERT_NE(icon, nullptr);
        const auto passed = manager::MainAssetManager::instance().getTexture("plate_PASSED");
        // Comparing two conditions tests both directions: a played plate must have the passed
        // texture, and the current and locked plates must not have it.
        EXPECT_EQ(icon->texture() == passed, r.enabled && !r.current);
        EXPECT_EQ(icon->color() == MapLevel::LOCKED_TINT, !r.enabled);
    }
}

// A level in the model without a place on the page must cost only its own plate, with a log line
// to tell of it.
TEST_F(MapTest, AMissingLevelPlaceIsSkippedWithALogLine) {
    useProgress(0, 2);
    // A level the page has no place for.
    auto extra = std::make_shared<model::LevelData>();
    // The page has places for 20 levels, so number 21 is the first that cannot be placed.
    extra->setCountryLevelNum(21);
    extra->setGlobalLevelNum(21);
    extra->setLevelName("level_21");
    // Has to happen before enter, which builds the plates from this list.
    GlobalConfig::mapData->getCountry(0)->levels().push_back(extra);
    // The capture starts before enter because the line is logged while the page is built.
    platform::LogCapture log;
    enter(Value::object({{"currentCountry", "area1"}}));
    EXPECT_EQ(view->levels().size(), 20u);
    EXPECT_TRUE(log.contains("area1 has no place for level 21 on its page; the level is not shown"));
}

// Follows a tap from the plate to the popup request, for a locked level and then for a played one.
TEST_F(MapTest, ATapOnAnEnabledPlateChoosesItsLevelAndALockedOneDoesNothing) {
    useProgress(0, 2);
    std::vector<std::string> opened;
    // Replaces the opener from SetUp with one that records the name and still returns no popup, so
    // the request is seen without anything covering the map.
    view::PopupFactory::instance().setOpener([&](const std::string& name, const Value&, const std::string&) {
        opened.push_back(name);
        return std::shared_ptr<view::BasePopup>();
    });
    enter(Value::object({{"currentCountry", "area1"}}));
    // Index 9 is level 10. With two levels won the plates are enabled only up to level 3, so this
    // one is locked.
    tap(*view->levels()[9]->button());
    // An empty list also shows that entering the map asked for no popup.
    EXPECT_EQ(opened, std::vector<std::string>{});
    // Index 1 is level 2, which is already won and can be played again.
    tap(*view->levels()[1]->button());
    EXPECT_EQ(opened, std::vector<std::string>{"minigameIntroPopup"});
    EXPECT_EQ(GlobalConfig::lastLevelStarted, 2);
}

// ---------------------------------------------------------------- arrows and the turn

TEST_F(MapTest, ArrowsFollowTheAreasReachedAndTheTurnLocksThemForItsWholeTime) {
    useProgress(4, 2);  // the furthest area is area5
    enter(Value::object({{"currentCountry", "area1"}}));
    // Country ids start at 0, so area1 is 0 and the furthest area here, area5, is 4.
    ASSERT_EQ(view->shownCountryId(), 0);
    EXPECT_FALSE(view->leftArrow()->visible()) << "no area before the first";
    EXPECT_TRUE(view->rightArrow()->isEnabled());

    tap(*view->rightArrow());
    ASSERT_TRUE(view->isTurning());
    EXPECT_EQ(view->shownCountryId(), 1) << "the next page is built at once, under the turning halves";
    EXPECT_EQ(view->copyRatio(), 400.0 / 1365.0);
    // During the turn the arrows lose touch but stay visible, so being locked is told apart from
    // being hidden or disabled.
    EXPECT_FALSE(view->rightArrow()->touchable());
    EXPECT_FALSE(view->leftArrow()->touchable());
    EXPECT_TRUE(view->leftArrow()->visible());
    // A tap during the turn changes nothing.
    tap(*view->rightArrow());
    advance(0.4);
    ASSERT_TRUE(view->isTurning());
    ASSERT_EQ(view->turningHalves().size(), 4u);
    // The real page is off the display list while its captured halves turn, and it must return to
    // the book at the end.
    EXPECT_EQ(view->page()->parent(), nullptr) << "only the captured halves are on screen";
    shoot("turn_0_4s");
    // 0.4 and 0.39 make 0.79 s, just short of the turn's 0.8 s; the 0.05 that follows passes the
    // end at 0.84 s.
    advance(0.39);
    EXPECT_TRUE(view->isTurning());
    advance(0.05);
    EXPECT_FALSE(view->isTurning()) << "0.8 s";
    EXPECT_EQ(view->turningHalves().size(), 0u);
    EXPECT_EQ(view->page()->parent(), view->book().get());
    EXPECT_TRUE(view->rightArrow()->touchable());
    EXPECT_TRUE(view->leftArrow()->touchable());
    EXPECT_EQ(view->shownCountryId(), 1);
    // The controller's own idea of the current area must agree with the page the view shows.
    EXPECT_EQ(controller->currentCountryID(), 1);

    // Back, then forward to the last area reached, where the right arrow is disabled.
    tap(*view->leftArrow());
    // 0.9 s outlasts a turn of 0.8 s, so each step below starts with no turn running.
    advance(0.9);
    EXPECT_EQ(view->shownCountryId(), 0);
    // Four turns lead from id 0 to id 4, the last area reached, and each must be accepted.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(controller->nextMap());
        advance(0.9);
    }
    EXPECT_EQ(view->shownCountryId(), 4);
    EXPECT_FALSE(view->rightArrow()->isEnabled());
    // At the last area the call reports false and starts no turn.
    EXPECT_FALSE(controller->nextMap());
    tap(*view->rightArrow());
    EXPECT_FALSE(view->isTurning());
    // The refused tap must not leave the arrow locked as a running turn would.
    EXPECT_TRUE(view->rightArrow()->touchable());
}

// A request to move on after an unlock that arrives in the middle of a turn must be kept and
// carried out later, not dropped or run at once.
TEST_F(MapTest, TheGateTriggerWaitsForARunningTurn) {
    useProgress(4, 2);
    enter(Value::object({{"currentCountry", "area2"}}));
    // Turns back from area2 to area1, so the shown id becomes 0 as soon as the turn starts.
    tap(*view->leftArrow());
    ASSERT_TRUE(view->isTurning());
    view->switchLevelAfterUnlock();
    // Still 0, because the request is only waiting at this point.
    EXPECT_EQ(view->shownCountryId(), 0);
    // 0.85 s passes the end of the first turn at 0.8 s and lands early in the second, whose page
    // is already the shown one.
    advance(0.85);
    EXPECT_EQ(view->shownCountryId(), 1) << "turned forward once the first turn ended";
    EXPECT_TRUE(view->isTurning());
    // Together the waits make 1.7 s, more than two turns of 0.8 s.
    advance(0.85);
    EXPECT_FALSE(view->isTurning());
    EXPECT_TRUE(view->rightArrow()->touchable());
}

// Cleans the map while the turn's animation is still under way, then lets time run past the moment
// when the turn would have ended.
TEST_F(MapTest, TheViewCleanedDuringATurnCallsNothingLater) {
    useProgress(2);
    enter(Value::object({{"currentCountry", "area1"}}));
    tap(*view->rightArrow());
    ASSERT_TRUE(view->isTurning());
    controller->clean();
    // The controller and view are still held here, so a late callback that put a page or child
    // back would show in the checks below.
    advance(1.0);
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_EQ(view->page(), nullptr);
    // Leaves TearDown nothing to clean a second time.
    controller.reset();
}

// ---------------------------------------------------------------- decorations

TEST_F(MapTest, DecorationsGoOnTheirPagesAndTheHoveringFigureStaysOnTop) {
    // Seven areas won and three levels more put the current level on area8, which none of the
    // turns in this test reaches.
    useProgress(7, 3);  // the current level is on area8's page
    enter(Value::object({{"currentCountry", "area1"}}));
    const auto& clips = MapView::clips();
    // Asserted first because the lookups below use at, which throws for a missing clip.
    ASSERT_EQ(clips.size(), 5u);
    // The clips are shared by the whole view, so a clip's parent tells where it is placed, and a
    // null parent means it is on no page.
    auto holderOf = [&](const char* clip) { return clips.at(clip)->parent(); };
    auto page = view->page();
    EXPECT_EQ(holderOf(MapView::FISH), page->getChildByName("map").get());
    EXPECT_EQ(holderOf(MapView::BUTTERFLY), page->getChildByName("level_16").get());
    EXPECT_EQ(holderOf(MapView::FROG), nullptr);
    EXPECT_FALSE(clips.at(MapView::WHIRL)->visible()) << "the current level is on another page";
    // The last child index is drawn on top, so this holds the hovering figure above the page.
    EXPECT_EQ(view->book()->getChildIndex(clips.at(MapView::BRAMBLE).get()), view->book()->numChildren() - 1);
    // The fish sits at the page's origin inside "map".
    EXPECT_EQ(clips.at(MapView::FISH)->x(), -page->getChildByName("map")->x());

    // Six turns lead from area1, id 0, to area7, id 6; each is allowed to finish before the next.
    for (int i = 0; i < 6; ++i) {
        controller->nextMap();
        advance(0.9);
    }
    ASSERT_EQ(view->shownCountryId(), 6);
    EXPECT_EQ(holderOf(MapView::FISH), nullptr);
    // The page is asked for again because the local page variable still holds the one of area1.
    EXPECT_EQ(holderOf(MapView::FROG), view->page()->getChildByName("level_16").get());
    // The figure has to stay last after pages have been exchanged in the book as well.
    EXPECT_EQ(view->book()->getChildIndex(clips.at(MapView::BRAMBLE).get()), view->book()->numChildren() - 1);
}

// One unreadable bundle must not stop the map from opening or take the other decorations with it.
TEST_F(MapTest, ABundleThatFailsToConvertLeavesItsDecorationOut) {
    // Set before enter so that the clips are made from this source. Only the fish gets two bytes
    // that are no zip archive; other names still get their real bundle.
    MapView::bundleSource() = [](const std::string& name) -> manager::ZipBytes {
        if (name == MapView::FISH) return std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'n', 'o'});
        return manager::MainAssetManager::instance().getZIP(name, "mapScene");
    };
    useProgress(0, 1);
    platform::LogCapture log;
    enter(Value::object({{"currentCountry", "area1"}}));
    ASSERT_TRUE(controller->isBuilt()) << "the map opens all the same";
    EXPECT_EQ(MapView::clips().count(MapView::FISH), 0u);
    // Five decorations less the fish leave four.
    EXPECT_EQ(MapView::clips().size(), 4u);
    EXPECT_TRUE(log.contains("the decoration fishAnimation is left out"));
}

// ---------------------------------------------------------------- faces

class Faces : public MapTest {
protected:
    void SetUp() override {
        // Runs first because it resets the picture loader, which is given its source only further
        // down.
        MapTest::SetUp();
        dir = std::filesystem::path(QD_TEST_ARTIFACTS_DIR) / "map_faces";
        std::filesystem::create_directories(dir);
        // One friend's picture; every other load fails.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 38, 38, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF3A8AD8);
        // Only id 101 has a file, so loads for the other ids exercise the failing path.
        IMG_SavePNG(s, (dir / "101_picture.png").c_str());
        SDL_FreeSurface(s);
        // Kept in a member so that a test can ask how many fetches were made.
        source = std::make_shared<platform::pictures::FilePictureSource>(dir.string());
        platform::pictures::PictureLoader::instance().setSource(source);
        platform::facebook::FacebookExtension::instance().setPictureHost("https://pictures.test");
    }
    // Friends on area1's levels 2, 5, 7 and 9; the player's level is the 6th.
    static void friendsOnArea1() {
        // Five levels won make level 6 the player's, with friends on both sides of it.
        useProgress(0, 5);
        auto area = GlobalConfig::mapData->getCountry(0);
        for (auto [k, id] : {std::pair{2, "102"}, {5, "101"}, {7, "107"}, {9, "109"}})
            area->getLevel(k)->setFriend(std::string(id), std::string("Friend ") + id);
        // The player's id has no picture file either.
        GlobalConfig::player->setFbId("555");
    }
    std::filesystem::path dir;
    std::shared_ptr<platform::pictures::FilePictureSource> source;
};

// Builds the same page twice from one seed. The first three faces are fixed by their distance from
// the player, and the rest may come in any order as long as both runs agree.
TEST_F(Faces, NeighboursComeFirstThenThePlayerThenTheOthersInSeededOrder) {
    friendsOnArea1();
    std::vector<int> firstOrder;
    for (int run = 0; run < 2; ++run) {
        // Seeded anew for each run and before enter, because the order is drawn while the map is
        // built.
        platform::Random::instance().seed(42);
        enter(Value::object({{"currentCountry", "area1"}}));
        std::vector<MapLevel*> withFace;
        for (auto& l : view->levels())
            if (l->pictureContainer()) withFace.push_back(l.get());
        ASSERT_EQ(withFace.size(), 5u) << "four friends and the player";
        // The page holds the order in which the faces went in: each new face
        // goes to position 1, beneath the ones before it.
        std::vector<int> order;
        auto page = view->page();
        // Going up the children and inserting at the front undoes the stacking. Faces added as 5,
        // 7, 6 lie on the page as 6, 7, 5, and the loop reads them back as 5, 7, 6.
        for (int i = 0; i < page->numChildren(); ++i)
            for (auto* l : withFace)
                if (page->getChildAt(i) == l->graphicsContainer()) order.insert(order.begin(), l->levelNumber());
        ASSERT_EQ(order.size(), 5u);
        // With the player on 6, the nearest friends are on 5 and 7. Levels 2 and 9 are left out
        // because their order depends on the seed.
        EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{5, 7, 6}))
            << "the nearest friends before and after the player's level, then the player";
        if (run == 0) firstOrder = order;
        else EXPECT_EQ(order, firstOrder) << "the same seed, the same order";
        // Takes the first map down before the next run replaces the controller and view.
        controller->clean();
    }
    controller.reset();
}

// Three faces cover a load that succeeds, a friend's that fails and the player's own that fails.
TEST_F(Faces, AFaceShowsOnlyOnceItsPictureArrivesAndAFailedOneStaysHidden) {
    friendsOnArea1();
    enter(Value::object({{"currentCountry", "area1"}}));
    const auto& levels = view->levels();
    // Gives the picture loads time to end before the faces are looked at.
    advance(0.1);
    // The list starts at 0, so indexes 4, 1 and 5 are levels 5, 2 and 6.
    EXPECT_TRUE(levels[4]->faceShown()) << "friend 101's picture";
    EXPECT_FALSE(levels[1]->faceShown()) << "no picture for 102";
    EXPECT_FALSE(levels[5]->faceShown()) << "the player's own: no file";
    EXPECT_EQ(levels[4]->pictureContainer()->scaleX(), MapView::FACE_SCALE);
    shoot("faces");
}

// Cleaning the map right after entering must leave no picture load waiting.
TEST_F(Faces, LoadsOfACleanedPageCallNothing) {
    friendsOnArea1();
    enter(Value::object({{"currentCountry", "area1"}}));
    // Shows that loads had really begun; without it the zero below would prove nothing.
    EXPECT_GT(source->fetches(), 0);
    controller->clean();
    advance(0.2);
    EXPECT_EQ(platform::pictures::PictureLoader::instance().pendingCount(), 0u);
    controller.reset();
}

// ---------------------------------------------------------------- the pages

TEST_F(MapTest, EveryAreaPageIsBuiltWithoutMissingPictures) {
    // Eight areas won and ten levels more reach area9, so all nine areas can be entered.
    useProgress(8, 10);
    for (int area = 1; area <= 9; ++area) {
        SCOPED_TRACE("area" + std::to_string(area));
        enter(Value::object({{"currentCountry", "area" + std::to_string(area)}}));
        ASSERT_EQ(view->shownCountryId(), area - 1);
        EXPECT_EQ(view->levels().size(), 20u);
        int missing = 0;
        // A std::function because the lambda calls itself for the children of each container, so
        // placeholders at any depth are counted.
        std::function<void(const platform::display::DisplayObject&)> walk = [&](const platform::display::DisplayObject& o) {
            if (dynamic_cast<const view::MissingTexturePlaceholder*>(&o)) ++missing;
            if (auto c = dynamic_cast<const platform::display::DisplayObjectContainer*>(&o))
                for (int i = 0; i < c->numChildren(); ++i) walk(*c->getChildAt(i));
        };
        walk(*view);
        EXPECT_EQ(missing, 0);
        if (area == 1 || area == 5 || area == 9) shoot("area" + std::to_string(area));
        // Each area gets its own controller and view, so the old pair is cleaned before enter
        // replaces it.
        controller->clean();
    }
    controller.reset();
}

}  // namespace
}  // namespace map_test
