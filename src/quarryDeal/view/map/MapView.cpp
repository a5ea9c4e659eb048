/*
 * Builds the book of area pages and turns it. An arrow press runs onArrow, which captures the old
 * page and dispatches CHANGE_COUNTRY; the listener is expected to answer by calling
 * prepareCountryMap, which replaces the page and schedules startTurn. The tween started there
 * finishes in endTurn, and a turn that cannot run ends through dropTurn, which leads to the same
 * place. _turning blocks further presses in between. createView has to come before prepareArrows
 * and prepareCountryMap, because both work on _book. Clips and the current area are static and so
 * shared between views.
 */
#include "quarryDeal/view/map/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/MysteryChestData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/view/LayoutTool.h"
#include "quarryDeal/view/RootClock.h"
#include "quarryDeal/view/map/MapNavigation.h"

namespace quarryDeal::view {

using config::GlobalConfig;
using config::SceneNames;
using platform::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::Image;
using platform::display::TurningImage;
using platform::display::Point;
namespace nav = map_navigation;

std::shared_ptr<model::CountryData> MapView::_currentCountryData;
std::map<std::string, platform::timeline::TimelineClipPtr> MapView::_clips;
bool MapView::_converted = false;

namespace {

constexpr const char* LOG = "map";
constexpr double PI = 3.14159265358979323846;

manager::MainAssetManager& assets() { return manager::MainAssetManager::instance(); }

std::shared_ptr<DisplayObjectContainer> containerNamed(const DisplayObjectContainer& parent, const std::string& name) {
    // Null both when the name is absent and when the child is not a container, so callers test one
    // result for either case.
    return std::dynamic_pointer_cast<DisplayObjectContainer>(parent.getChildByName(name));
}

std::shared_ptr<platform::display::TextField> textNamed(const DisplayObjectContainer& parent, const char* name) {
    return std::dynamic_pointer_cast<platform::display::TextField>(parent.getChildByName(name));
}

std::shared_ptr<platform::ui::Button> arrowButton(bool pointsRight) {
    auto button = std::make_shared<platform::ui::Button>();
    button->setDefaultSkin(assets().getTexture("map_arrow", SceneNames::MAP_SCENE));
    button->setHoverSkin(assets().getTexture("map_arrow_over", SceneNames::MAP_SCENE));
    // Just the right arrow gets a disabled look: at the last area it is disabled, while the left
    // one is hidden at the first.
    if (pointsRight) button->setDisabledSkin(assets().getTexture("map_arrowDis", SceneNames::MAP_SCENE));
    button->setClickSoundGroup(SceneNames::MAP);
    button->setClickSound("mapTabChange_01");
    // The button is laid out here so that width and height are known when the pivot is set to its
    // centre.
    button->validate();
    button->setPivotX(button->width() / 2);
    button->setPivotY(button->height() / 2);
    // The right arrow is the same picture mirrored. With the pivot at the centre the flip leaves
    // it in place instead of throwing it to the other side of its holder.
    if (pointsRight) button->setScaleX(-1);
    return button;
}

void putArrow(const std::shared_ptr<DisplayObjectContainer>& holder, const std::shared_ptr<platform::ui::Button>& arrow) {
    if (!holder) return;
    // Clears what the layout or an earlier call left there, so the holder ends up with one arrow.
    holder->removeChildren(0, -1, true);
    holder->addChild(arrow);
}

}  // namespace

const std::vector<std::string>& MapView::clipNames() {
    // A name here is at once the bundle's name and the key in _clips, and the list's size sets how
    // many conversions are awaited.
    static const std::vector<std::string> names = {BRAMBLE, FISH, BUTTERFLY, WHIRL, FROG};
    return names;
}

std::function<manager::ZipBytes(const std::string&)>& MapView::bundleSource() {
    static std::function<manager::ZipBytes(const std::string&)> source;
    return source;
}

void MapView::resetForTests() {
    bundleSource() = nullptr;
    // Clips come off their parents before the map is cleared, so a view still standing does not go
    // on showing them.
    for (auto& [name, clip] : _clips) clip->removeFromParent();
    _clips.clear();
    _converted = false;
    _currentCountryData = nullptr;
}

MapView::MapView() = default;

// The lifetime ends before the members are destroyed, which keeps callbacks bound to it away from
// a half-destroyed view.
MapView::~MapView() { _lifetime.reset(); }

// ------------------------------------------------------------ clips

void MapView::loadAnimations() {
    // The event fires inside this call when the clips exist already, so listeners must be attached
    // before loadAnimations is called.
    if (_converted) {
        dispatchEventWith(ANIMATIONS_LOADED);
        return;
    }
    // A second call during conversion starts nothing; the one event at the end answers both.
    if (_pending > 0) return;
    // The full count is set before the loop. Counted up one by one, a callback arriving inside
    // convert would bring it to 0 after the first clip and announce the rest too early. With five
    // names, the fourth callback leaves 1 and returns, and the fifth reaches 0 and dispatches.
    _pending = static_cast<int>(clipNames().size());
    for (const auto& name : clipNames()) {
        auto bytes = bundleSource() ? bundleSource()(name) : assets().getZIP(name, SceneNames::MAP_SCENE);
        platform::timeline::TimelinePlayer::convert(
            bytes, GlobalConfig::SCALE_FACTOR, rootClock(), _lifetime,
            [this, name](platform::timeline::TimelineClipPtr clip, const std::string& error) {
                if (clip) _clips[name] = clip;
                else platform::Log::warn(LOG, "the decoration " + name + " is left out: " + error);
                if (--_pending > 0) return;
                _converted = true;
                dispatchEventWith(ANIMATIONS_LOADED);
            });
    }
}

void MapView::takeOffDecorations(bool keepBramble) {
    for (auto& [name, clip] : _clips) {
        // The bramble hangs on the book and not on the page, so it can stay while pages are
        // exchanged.
        if (keepBramble && name == BRAMBLE) continue;
        clip->stop();
        clip->removeFromParent();
    }
}

void MapView::brambleOnTop() {
    auto it = _clips.find(BRAMBLE);
    if (it == _clips.end() || !_book) return;
    // Added after the page so that it is drawn over it; play is called just for a clip that stands
    // still, so a running one is not disturbed.
    _book->addChild(it->second);
    if (!it->second->isPlaying()) it->second->play();
}

void MapView::placeDecorations(int currentGlobalLevel, const Point* currentLevelAt) {
    if (!_page || !_currentCountryData) return;
    const std::string area = _currentCountryData->countryName();
    auto place = [&](const char* name, const std::shared_ptr<DisplayObjectContainer>& holder, double x, double y) {
        auto it = _clips.find(name);
        if (it == _clips.end() || !holder) return;
        auto& clip = it->second;
        clip->setX(x);
        clip->setY(y);
        // Undoes the hiding that a page without the current level leaves on the shared whirl clip.
        clip->setVisible(true);
        holder->addChild(clip);
        clip->play();
    };
    const auto map = containerNamed(*_page, "map");
    const auto level16 = containerNamed(*_page, "level_16");
    if (area == SceneNames::AREA1) {
        // Taking off the holder's own position puts the clip at the page's origin: with the map at
        // (30, 20) the clip goes to (-30, -20) inside it.
        if (map) place(FISH, map, -map->x(), -map->y());
        if (level16) place(BUTTERFLY, level16, -level16->x(), -level16->y());
    }
    if (area == "area7" && level16) place(FROG, level16, -level16->x() - 10, -level16->y() - 10);
    if (map) {
        // The level's position is in page units and is converted to the map's. A level at (300,
        // 500) with the map at (30, 20) gives (270, 490), which is 10 units below the level's
        // point on the page.
        if (currentLevelAt) place(WHIRL, map, currentLevelAt->x - map->x(), currentLevelAt->y - map->y() + 10);
        else if (auto it = _clips.find(WHIRL); it != _clips.end()) it->second->setVisible(false);
    }
    (void)currentGlobalLevel;
}

// ------------------------------------------------------------ book and arrows

void MapView::createView() {
    const double stageW = stageWidth();
    if (auto bg = assets().getTexture("bgGameFS", SceneNames::COMMON)) {
        auto image = std::make_shared<Image>(bg);
        image->setWidth(stageW);
        image->setHeight(768);
        // Centres the background on the design width: a stage 200 units wider than the design
        // gives x = -100, so 100 units stick out on each side.
        image->setX(DESIGN_WIDTH / 2 - stageW / 2);
        image->setTouchable(false);
        addChild(image);
    }
    _book = std::dynamic_pointer_cast<DisplayObjectContainer>(view::LayoutTool::prepareLayoutByName(SceneNames::MAP_SCENE));
    if (!_book) {
        platform::Log::error(LOG, "the book's layout \"mapScene\" is not loaded");
        // An empty book keeps the view working: lookups for arrows and texts in it return null and
        // are skipped.
        _book = std::make_shared<platform::display::Sprite>();
    }
    _book->setX(BOOK_X);
    if (auto picture = _book->getChildByName("bookMap")) picture->setY(picture->y() - BOOK_LIFT);
    addChild(_book);
}

void MapView::prepareArrows(int shownIndex, int highestIndex) {
    _highest = highestIndex;
    if (!_book) return;
    _left = arrowButton(false);
    _right = arrowButton(true);
    putArrow(containerNamed(*_book, "arrowLeft"), _left);
    putArrow(containerNamed(*_book, "arrowRight"), _right);
    _left->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onArrow(-1); }, _lifetime);
    _right->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onArrow(1); }, _lifetime);
    // Runs after both arrows exist, as it skips a null arrow and would leave the new one in its
    // default state.
    setArrowsFor(shownIndex);
}

void MapView::setArrowsFor(int target) {
    // With _highest 6, target 6 disables the right arrow, and target 0 hides the left one.
    if (_right) _right->setEnabled(target < _highest);
    if (_left) _left->setVisible(target > 0);
}

void MapView::setArrowsTouchable(bool on) {
    if (_left) _left->setTouchable(on);
    if (_right) _right->setTouchable(on);
}

int MapView::shownCountryId() const {
    // -1 stands for "no area yet", so a caller comparing it with a real index finds no match.
    return _currentCountryData ? static_cast<int>(_currentCountryData->countryID()) : -1;
}

bool MapView::takesTouches() const { return touchable() && !_turning; }

bool MapView::turnPage(int direction) {
    if (_turning || !_currentCountryData) return false;
    // The target is worked out before onArrow runs, because the shown area may have changed by the
    // time the result is judged.
    const int target = nav::arrowTarget(shownCountryId(), direction, _highest);
    if (target < 0) return false;
    if (direction > 0 && _right && !_right->isEnabled()) return false;
    onArrow(direction);
    // True when a turn began or when the area changed without one. A gated target only opens the
    // popup and leaves the shown area as it was, so the result is false.
    return _turning || shownCountryId() == target;
}

void MapView::switchLevelAfterUnlock() {
    if (_turning) {
        // endTurn picks this up. It is a flag and not a count, so two unlocks during one turn lead
        // to a single further turn.
        _unlockTurnWaiting = true;
        return;
    }
    if (_right && _right->isEnabled()) onArrow(1);
}

void MapView::onArrow(int direction) {
    if (_turning || !_currentCountryData) return;
    const int target = nav::arrowTarget(shownCountryId(), direction, _highest);
    if (target < 0) return;
    // The gate is asked before anything changes, so a blocked press leaves page, arrows and turn
    // state untouched.
    if (nav::isGated(target)) {
        nav::openGatePopup(target, [this] { switchLevelAfterUnlock(); }, _lifetime);
        return;
    }
    setArrowsFor(target);
    if (_page) {
        setArrowsTouchable(false);
        _turning = true;
        _direction = direction;
        // The old page must be captured before the event goes out, since prepareCountryMap
        // disposes it during the dispatch. Its two halves are laid over the book to stand in for
        // it meanwhile.
        _old = copyAsBitmapData(*_page);
        if (_old.left) _book->addChild(_old.left);
        if (_old.right) _book->addChild(_old.right);
    }
    // Cleared right before the event, so a true value afterwards proves that prepareCountryMap
    // accepted an area during the dispatch. A listener that builds its page later finds the turn
    // already dropped.
    _pageRequested = false;
    dispatchEventWith(CHANGE_COUNTRY, false, Value::object({{"countryId", target}}));
    // Nobody built the page: the book stays as it was.
    if (_turning && !_pageRequested) dropTurn();
}

MapView::Capture MapView::copyAsBitmapData(DisplayObject& page) {
    Capture capture;
    const auto& stage = platform::app::Application::instance().stage();
    const double w = stage ? stage->stageWidth() : DESIGN_WIDTH;
    const double h = stage ? stage->stageHeight() : 768;
    // The share of the stage's width that one half takes: 400 of 1000 gives 0.4.
    _copyRatio = SPINE_X / w;
    // An even width: the software renderer fails on large pictures drawn
    // into surfaces of odd width.
    capture.texture = platform::display::RenderTexture::create(std::ceil(w / 2) * 2, h);
    // An empty capture is a valid result: onArrow skips its null halves, and startTurn drops the
    // turn.
    if (!capture.texture) return capture;
    const platform::display::Matrix own;
    capture.texture->draw(page, &own);
    auto half = [&](double from) {
        auto region = platform::display::Texture::fromTexture(capture.texture, {from, 0, SPINE_X, h});
        // The second argument differs so that both halves turn about the spine: the left one
        // starts at x = 0 with its axis at 400, the right one starts at 400 with its axis at 0.
        auto image = std::make_shared<TurningImage>(region, from == 0 ? SPINE_X : 0);
        image->setX(from);
        image->setTouchable(false);
        return image;
    };
    capture.left = half(0);
    capture.right = half(SPINE_X);
    return capture;
}

// ------------------------------------------------------------ pages

std::shared_ptr<model::Player> MapView::prepareCountryMap(const std::shared_ptr<model::CountryData>& area,
                                                          int currentGlobalLevel, unsigned totalStars) {
    if (!area || !_book) return nullptr;
    // Set after the null check, so a call without an area does not count as an answer to
    // CHANGE_COUNTRY.
    _pageRequested = true;
    _currentCountryData = area;
    // Read before cleanPage, which sets _page to null. The first page of a visit has no
    // predecessor and appears without a turn.
    const bool turning = _page != nullptr && _turning;
    if (_page) {
        // The page's clips are shared and used again, so they are taken off before cleanPage
        // disposes the page.
        takeOffDecorations(true);
        cleanPage();
    }

    _page = std::dynamic_pointer_cast<DisplayObjectContainer>(
        view::LayoutTool::prepareLayoutByName(area->countryName() + SceneNames::MAP));
    if (!_page) {
        platform::Log::error(LOG, "the page \"" + area->countryName() + "Map\" is not loaded");
        // With an empty page no level finds its holder, so the area shows no buttons, but the turn
        // and the texts still work.
        _page = std::make_shared<platform::display::Sprite>();
    }

    // Level buttons.
    std::shared_ptr<model::Player> passed;
    std::optional<Point> currentAt;
    for (const auto& level : area->levels()) {
        if (!level) continue;
        const int k = static_cast<int>(level->countryLevelNum());
        auto holder = containerNamed(*_page, "level_" + std::to_string(k));
        if (!holder) {
            platform::Log::warn(LOG, area->countryName() + " has no place for level " + std::to_string(k) +
                                         " on its page; the level is not shown");
            continue;
        }
        const bool current = static_cast<int>(level->globalLevelNum()) == currentGlobalLevel;
        auto button = std::make_shared<MapLevel>(holder, k, static_cast<int>(level->globalLevelNum()),
                                                 static_cast<int>(area->countryID()), current);
        // Stays empty when the current level is not on this page, which later hides the whirl.
        if (current) currentAt = Point(holder->x(), holder->y());
        // A level neither played nor unlocked gets no listener, so pressing it cannot start a game
        // from here.
        if (level->wasPlayed() || level->unlocked()) {
            button->setButtonEnabled(true);
            button->fillStars(level->stars());
            button->addEventListener(
                MapLevel::ENTER_LEVEL,
                [this](platform::Event& e) { dispatchEventWith(START_MINIGAME, false, e.data().get("levelNum")); },
                _lifetime);
        }
        if (auto number = holder->getChildByName("levelNumber")) {
            number->setX(number->x() - 4);
            number->setY(number->y() - 4);
        }
        if (auto stars = holder->getChildByName("starsContainer")) stars->setX(stars->x() - 4);
        _levels.push_back(button);
    }

    // Friends on the buttons.
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const auto& button = _levels[i];
        // Looked up by the button's level number and not by i: levels without a place on the page
        // were skipped, so the positions in _levels may lag behind the area's list.
        const auto level = area->getLevel(button->levelNumber());
        // The player's own face wins on the current level, even if a friend is recorded there.
        if (button->isCurrent()) button->setFriend(GlobalConfig::player);
        else if (level && level->friendId())
            button->setFriend(std::make_shared<model::Player>(*level->friendId(), level->friendName().value_or("")));
    }
    passed = nav::passedFriend(*area, currentGlobalLevel);
    FacePileViewController faces(_levels);

    // Chests: the places of the records not yet opened.
    for (int i = 0; i < _page->numChildren(); ++i)
        if (auto child = _page->getChildAt(i); child->name().find("chest") != std::string::npos) child->setVisible(false);
    // Held weakly so that a chest's listener does not keep the area alive; if the area is gone,
    // there is no list left to edit.
    std::weak_ptr<model::CountryData> chestArea = area;
    for (const auto& chest : area->mysteryChestVector()) {
        if (!chest || chest->isOpen()) continue;
        auto place = containerNamed(*_page, chest->mapId());
        if (!place) continue;
        auto view = std::make_shared<MysteryChestView>(place, chest);
        // An opened chest leaves the area's list, so a rebuilt page does not show it.
        view->addEventListener(
            MysteryChestView::CHEST_COLLECTED,
            [chestArea, chest](platform::Event&) {
                chest->setIsOpen(true);
                if (auto owner = chestArea.lock()) {
                    auto& list = owner->mysteryChestVector();
                    list.erase(std::remove(list.begin(), list.end(), chest), list.end());
                }
            },
            _lifetime);
        // Compares the stars passed in with what the chest requires. The result is fixed when the
        // page is built, so a later change of the total does not reach this view through this
        // line.
        view->setEnabled(MysteryChestView::isReachedBy(totalStars, chest->requiredStars()), totalStars);
        _chests.push_back(view);
    }

    // Stacking: faces low, the other buttons on top, lower ones over upper ones.
    auto order = _levels;
    // Buttons at y 120 and 300 are added in that order, so the one at 300 covers the other where
    // they overlap. Sorting a copy leaves _levels in level order, and equal heights keep that
    // order too.
    std::stable_sort(order.begin(), order.end(), [](const MapLevelPtr& a, const MapLevelPtr& b) { return a->levelY() < b->levelY(); });
    for (const auto& button : order) {
        if (auto face = button->pictureContainer()) face->setScale(FACE_SCALE);
        else if (auto holder = button->graphicsContainer()) _page->addChild(holder);
    }

    placeDecorations(currentGlobalLevel, currentAt ? &*currentAt : nullptr);

    if (turning) {
        _book->addChild(_page);
        // The old halves are added after the new page, so they go on covering it until startTurn
        // takes over.
        if (_old.left) _book->addChild(_old.left);
        if (_old.right) _book->addChild(_old.right);
        // The capture waits for the root clock, so this call and the event dispatch around it
        // finish first. The lifetime cancels it if the view is cleaned in between.
        rootClock()->delayedCall([this] { startTurn(); }, 0.001, _lifetime);
    } else {
        _book->addChild(_page);
        brambleOnTop();
    }
    updateAreaInfo();
    return passed;
}

void MapView::cleanPage() {
    for (auto& button : _levels) {
        // Buttons and chests are cleaned while the page still stands, because they work on holders
        // that belong to it.
        button->removeEventListeners();
        button->clean();
    }
    _levels.clear();
    for (auto& chest : _chests) chest->clean();
    _chests.clear();
    if (_page) {
        _page->removeFromParent();
        _page->dispose();
    }
    _page = nullptr;
}

void MapView::updateAreaInfo() {
    if (!_book || !_currentCountryData) return;
    const auto& map = GlobalConfig::mapData;
    // The record in the map data is preferred to the one on the page; without map data the page's
    // own serves. If the map data does not know the id, the texts stay as they were.
    const auto area = map ? map->getCountry(_currentCountryData->countryID()) : _currentCountryData;
    if (!area) return;
    if (auto title = textNamed(*_book, "countryName")) {
        title->setFontName(config::FontNames::MAIN_FONT);
        title->setColor(0xFFFFFF);
        // Ids start at 0 and the text keys at 1: id 0 reads "area1".
        title->setText(manager::LanguageManager::byKey("area" + std::to_string(area->countryID() + 1)));
    }
    if (auto stars = textNamed(*_book, "stars")) {
        stars->setFontName(config::FontNames::MAIN_FONT);
        stars->setText(std::to_string(area->countryStars()) + "/" + std::to_string(area->possibleStars()));
    }
}

// ------------------------------------------------------------ the turn

void MapView::startTurn() {
    if (!_page || !_book) {
        dropTurn();
        return;
    }
    _new = copyAsBitmapData(*_page);
    // All four halves are needed below, so one failed capture gives up the turn, and dropTurn
    // shows the new page at once.
    if (!_new.left || !_new.right || !_old.left || !_old.right) {
        dropTurn();
        return;
    }
    // From here until endTurn only pictures are on show; the real page comes back when the turn is
    // over.
    _page->removeFromParent();
    _old.left->removeFromParent();
    _old.right->removeFromParent();
    const bool forward = _direction > 0;
    // Bottom to top.
    if (forward) _halves = {_new.right, _old.left, _new.left, _old.right};
    else _halves = {_new.left, _new.right, _old.left, _old.right};
    for (auto& half : _halves) _book->addChild(half);
    auto bramble = _clips.find(BRAMBLE);
    // The bramble goes beneath the halves while they turn, and endTurn raises it again. The parent
    // is checked because the clip is shared and may not hang on this book.
    if (bramble != _clips.end() && bramble->second->parent() == _book.get()) _book->setChildIndex(bramble->second.get(), 0);

    auto fadingIn = forward ? _new.right : _new.left;
    auto turningIn = forward ? _new.left : _new.right;
    auto turningAway = forward ? _old.right : _old.left;
    auto fadingOut = forward ? _old.left : _old.right;
    // Turning back mirrors the motion, so one sign serves for the angles of both moving halves.
    const double sign = forward ? 1 : -1;
    // Setting up: the half that turns in lies folded over to the other side.
    turningIn->setRotationY(-sign * PI);
    fadingIn->setAlpha(FADED_ALPHA);

    auto tween = std::make_shared<platform::anim::Tween>(TURN_SECONDS, platform::anim::Transitions::linear, _lifetime);
    // The tween is captured as a raw pointer because a shared one stored in its own callback would
    // keep it alive for good. The pointer is valid whenever the callback runs, as the tween is
    // what calls it.
    tween->onUpdate([raw = tween.get(), fadingIn, turningIn, turningAway, fadingOut, sign] {
        const double p = std::clamp(raw->progress(), 0.0, 1.0);
        // The fade-in is complete at 80% of the turn. Halfway, at p = 0.5, this alpha is 0.1 + 0.9
        // × 0.625 = 0.6625, the two old halves are at 0.55, and the moving halves stand at 90
        // degrees to the page.
        fadingIn->setAlpha(FADED_ALPHA + (1 - FADED_ALPHA) * std::min(1.0, p / FADE_IN_SHARE));
        turningAway->setRotationY(sign * PI * p);
        turningAway->setAlpha(1 - (1 - FADED_ALPHA) * p);
        fadingOut->setAlpha(1 - (1 - FADED_ALPHA) * p);
        turningIn->setRotationY(-sign * PI * (1 - p));
    }, _lifetime);
    tween->onComplete([this] { endTurn(); }, _lifetime);
    rootClock()->add(tween);
}

void MapView::endTurn() {
    for (auto& half : _halves) {
        half->removeFromParent();
        half->dispose();
    }
    _halves.clear();
    // The captures share their images with _halves, so they are emptied too; otherwise the
    // disposed images and their textures would be held until the next turn.
    _old = {};
    _new = {};
    _turning = false;
    // The page goes back before brambleOnTop runs, so the bramble ends up above it.
    if (_page && _book) _book->addChild(_page);
    setArrowsTouchable(true);
    brambleOnTop();
    if (_unlockTurnWaiting) {
        // Both _turning and this flag are cleared before the call. With _turning still set, the
        // request would just be put off again and the book would not move.
        _unlockTurnWaiting = false;
        switchLevelAfterUnlock();
    }
}

void MapView::dropTurn() {
    // A turn dropped early has its halves in the captures and not yet in _halves, so they are
    // removed from there.
    for (auto* capture : {&_old, &_new})
        for (auto& half : {capture->left, capture->right})
            if (half) {
                half->removeFromParent();
                half->dispose();
            }
    // The common ending gives the arrows their touches back and serves a waiting unlock, whichever
    // way the turn ended.
    endTurn();
}

void MapView::clean() {
    // Comes first, so that the delayed startTurn, the tween and unfinished conversions do not call
    // into a view that is being taken apart.
    _lifetime.reset();
    // The bramble goes as well this time: the book itself is given up, and the clips have to be
    // free for the next view.
    takeOffDecorations(false);
    for (auto& half : _halves) half->dispose();
    _halves.clear();
    _old = {};
    _new = {};
    _turning = false;
    // The callbacks that would have counted this down are cut off, so it is reset by hand; a
    // leftover count would make loadAnimations return without doing anything.
    _pending = 0;
    cleanPage();
    _currentCountryData = nullptr;
    _left = _right = nullptr;
    _book = nullptr;
    removeChildren(0, -1, true);
    BaseView::clean();
}

}  // namespace quarryDeal::view
