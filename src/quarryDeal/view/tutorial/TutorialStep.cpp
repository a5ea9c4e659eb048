/*
 * Gives the step kinds their common parts: touch masks, veil, guide, hint figure and closing. The
 * constructor lays the masks down first, and a step kind then adds its own parts above them and
 * switches on the masks it needs. Booster masks are fitted to the top bar once the step is on the
 * stage and again after each new layout. A hint runs from a delayed call through the virtual
 * showHint() to an endless bounce, both on the tutorial clock. clean() ends all of this and takes
 * the step off its layer, leaving disposal to the holder.
 */
#include "quarryDeal/view/tutorial/TutorialStep.h"

#include <cmath>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/Stage.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/LayerNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/ITutorial.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/TutorialManager.h"
#include "quarryDeal/model/LevelDefinition.h"

namespace quarryDeal::view {

using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::DisplayObjectPtr;
using platform::display::Image;
using platform::display::Quad;
using platform::display::Sprite;
using platform::display::TextField;

namespace {

const char* const LOG = "tutorial";
constexpr double PI = 3.14159265358979323846;

// The pending hint and the bounce both run on this clock and have to be removed from the same one.
const std::shared_ptr<platform::anim::Juggler>& tutorialClock() {
    return manager::JugglerManager::instance().tutorial();
}

double stageHeight() {
    const auto& stage = platform::app::Application::instance().stage();
    return stage ? stage->stageHeight() : 768.0;
}

// A descendant of `root` by name, depth first; null when none.
DisplayObjectPtr findByName(const DisplayObjectContainer& root, const std::string& name) {
    // A child is tested before its own descendants, and `root` itself is not tested.
    for (int i = 0; i < root.numChildren(); ++i) {
        const DisplayObjectPtr child = root.getChildAt(i);
        if (!child) continue;
        if (child->name() == name) return child;
        if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(child))
            if (auto found = findByName(*container, name)) return found;
    }
    return nullptr;
}

bool shownOnStage(const DisplayObject& object) {
    // An object's own flag is not enough, since a hidden ancestor hides it too. An object that is
    // off the stage fails even when its whole chain is visible.
    for (const DisplayObject* o = &object; o; o = o->parent())
        if (!o->visible()) return false;
    return object.stage() != nullptr;
}

// The top bar's booster slot of that index as it shows now, or null: the
// slot's button ("booster_N") or the layout group holding it ("boostContainer_N").
DisplayObjectPtr hudBoosterSlot(int index) {
    const auto& layer = manager::TutorialManager::instance().tutorialLayer();
    // The top bar is looked up as a sibling of the tutorial layer, through their common parent.
    const DisplayObjectContainer* gameLayer = layer ? layer->parent() : nullptr;
    if (!gameLayer) return nullptr;
    auto hud = std::dynamic_pointer_cast<DisplayObjectContainer>(gameLayer->getChildByName(config::LayerNames::HUD_LAYER));
    if (!hud) return nullptr;
    // The button is preferred; its group is tried when the button is absent or hidden.
    for (const std::string& name : {"booster_" + std::to_string(index), "boostContainer_" + std::to_string(index)})
        if (auto slot = findByName(*hud, name); slot && shownOnStage(*slot)) return slot;
    return nullptr;
}

// One more than BOOSTER_MASKS has places, so index 4 gets a mask only when its slot shows.
constexpr int HUD_BOOSTER_SLOTS = 5;

}  // namespace

double TutorialStep::directionAngle(const std::string& direction) {
    if (direction == RIGHT) return 90;
    if (direction == BOTTOM) return 180;
    if (direction == LEFT) return 270;
    if (direction == TOP_RIGHT) return 45;
    if (direction == BOTTOM_RIGHT) return 135;
    if (direction == BOTTOM_LEFT) return 215;
    if (direction == TOP_LEFT) return 315;
    // "top" has no case of its own and shares this result with unknown names.
    return 0;
}

double TutorialStep::scaled(double designUnits) { return designUnits * config::GlobalConfig::SCALE_FACTOR; }

std::shared_ptr<Image> TutorialStep::picture(const std::string& textureName) {
    auto& assets = manager::MainAssetManager::instance();
    // The "common" group is asked first, and the search without a group is only the fallback.
    auto texture = assets.hasTexture(textureName, config::SceneNames::COMMON)
                       ? assets.getTexture(textureName, config::SceneNames::COMMON)
                       : assets.getTexture(textureName);
    auto image = std::make_shared<Image>(texture);
    // Pictures are decoration: they must not catch touches meant for what lies below them.
    image->setTouchable(false);
    return image;
}

// ------------------------------------------------------------ construction

TutorialStep::TutorialStep(interfaces::ITutorialLevel& level) : _level(level) {
    // The masks are the first children, so whatever a step kind adds later lies above them.
    for (const auto& rect : BOOSTER_MASKS) _boosterMasks.push_back(makeMask(rect));
    _deckMask = makeMask(DECK_MASK);
    _jockerMask = makeMask(JOCKER_MASK);
    _boardCardsMask = makeMask(BOARD_MASK);
    // The top bar's slots are known once the step is on the stage.
    addEventListener(
        platform::display::DisplayEvents::ADDED_TO_STAGE, [this](platform::Event&) { placeBoosterMasks(); },
        _lifetime);
}

// The callbacks capture `this`, and the dispatcher and the clock can outlive the step, so they are
// cut off before the members go.
TutorialStep::~TutorialStep() { _lifetime.reset(); }

std::shared_ptr<Quad> TutorialStep::makeMask(const MaskRect& rect) {
    auto mask = std::make_shared<Quad>(scaled(rect.width), scaled(rect.height), 0x000000);
    mask->setPosition(scaled(rect.x), scaled(rect.y));
    mask->setAlpha(0);
    // A new mask lets touches through; blocking only flips this flag, while the alpha of 0 keeps
    // the mask unseen either way.
    mask->setTouchable(false);
    addChild(mask);
    return mask;
}

std::vector<std::shared_ptr<Quad>> TutorialStep::masks() const {
    // The list is a copy but the quads are shared, so switching them through it acts on the real
    // masks. Extra booster masks are included.
    std::vector<std::shared_ptr<Quad>> all = _boosterMasks;
    for (const auto& m : {_deckMask, _jockerMask, _boardCardsMask}) all.push_back(m);
    return all;
}

void TutorialStep::placeBoosterMasks() {
    // Measuring a slot relative to the step needs both on the same stage, so an early call waits
    // for ADDED_TO_STAGE.
    if (_cleaned || !stage()) return;
    for (int i = 0; i < HUD_BOOSTER_SLOTS; ++i) {
        const auto slot = hudBoosterSlot(i);
        if (static_cast<std::size_t>(i) >= _boosterMasks.size()) {
            // The top bar has more slots than BOOSTER_MASKS has places.
            if (!slot) continue;
            auto extra = makeMask({0, 0, 0, 0});
            // makeMask() put the new mask on top of everything, where it could cover the cloud and
            // its button. This moves it to just above the last booster mask.
            addChildAt(extra, getChildIndex(_boosterMasks.back().get()) + 1);
            // The step may have blocked the boosters in its constructor, before this mask existed,
            // so the state is copied from the first one.
            extra->setTouchable(_boosterMasks.front()->touchable());
            _boosterMasks.push_back(extra);
        }
        // Taken only after the push_back above, which may move the vector's elements.
        const auto& mask = _boosterMasks[static_cast<std::size_t>(i)];
        if (slot) {
            // The bounds are already in the step's own coordinates, so they are not scaled.
            // Without a visible slot the first four masks return to their design places, and a
            // fifth keeps its last one.
            const auto box = slot->getBounds(this);
            mask->setPosition(box.x, box.y);
            mask->setSize(box.width, box.height);
        } else if (static_cast<std::size_t>(i) < BOOSTER_MASKS.size()) {
            const MaskRect& rect = BOOSTER_MASKS[static_cast<std::size_t>(i)];
            mask->setPosition(scaled(rect.x), scaled(rect.y));
            mask->setSize(scaled(rect.width), scaled(rect.height));
        }
    }
}

void TutorialStep::block(const std::shared_ptr<Quad>& mask) {
    // The mask blocks until clean() turns it off again.
    if (mask) mask->setTouchable(true);
}

void TutorialStep::blockBoosters() {
    for (const auto& mask : _boosterMasks) block(mask);
}
void TutorialStep::blockDeck() { block(_deckMask); }
void TutorialStep::blockJocker() { block(_jockerMask); }
void TutorialStep::blockBoard() { block(_boardCardsMask); }
void TutorialStep::blockAll() {
    blockBoosters();
    blockDeck();
    blockJocker();
    blockBoard();
}

void TutorialStep::showFade() {
    // A second call keeps the first veil.
    if (_fade) return;
    const double width = stageWidth(), height = stageHeight();
    _fade = std::make_shared<Quad>(width, height, 0x000000);
    _fade->setAlpha(FADE_ALPHA);
    // 512 is the middle of the design width in stage units: the veil covers the whole stage.
    _fade->setPosition(DESIGN_WIDTH / 2 - width / 2, 0);
    // The veil covers the children added so far, so the guide has to be built after it to stay
    // bright.
    addChild(_fade);
}

// ------------------------------------------------------------ the guide figure

void TutorialStep::constructInfoCook(const std::string& text, double width, double height, int fontSize) {
    const double cloudHeight = scaled(height);
    _cookAsset = picture(COOK_TEXTURE);
    _cookAsset->setPosition(scaled(18), scaled(222));
    addChild(_cookAsset);

    _cloudContainer = std::make_shared<Sprite>();
    auto& assets = manager::MainAssetManager::instance();
    // The rectangle marks the part that stretches; the border around it keeps its thickness when a
    // step resizes the cloud.
    _bgImage = std::make_shared<platform::ui::Scale9Image>(assets.getTexture(CLOUD_TEXTURE, config::SceneNames::COMMON),
                                                           platform::display::Rectangle(scaled(20), scaled(20),
                                                                                        scaled(80), scaled(80)));
    _bgImage->setSize(width, cloudHeight);
    _bgImage->setPosition(scaled(170), scaled(243));
    _bgImage->setTouchable(false);
    _cloudContainer->addChild(_bgImage);

    _pointer = picture(CLOUD_POINTER_TEXTURE);
    // 343 is 243 + 100, the lower edge of a cloud of the default height. A step with a taller
    // cloud has to move the pointer itself.
    _pointer->setPosition(scaled(182), scaled(343));
    _cloudContainer->addChild(_pointer);

    // Leaves a margin of 10 stage units on each side: a cloud 280 wide gets a text box of 260.
    _infoTextField = std::make_shared<TextField>(width - 20, cloudHeight - 20, text, config::FontNames::MAIN_FONT,
                                                 fontSize, TEXT_COLOR);
    _infoTextField->setHAlign(platform::display::HAlign::Center);
    _infoTextField->setVAlign(platform::display::VAlign::Center);
    _infoTextField->setAutoScale(true);
    _infoTextField->setWordWrap(true);
    _infoTextField->setTouchable(false);
    _infoTextField->setPosition(_bgImage->x() + 10, _bgImage->y() + 10);
    _cloudContainer->addChild(_infoTextField);
    addChild(_cloudContainer);
    // Keep the hint figure above the cloud.
    if (_hintCatContainer) addChild(_hintCatContainer);
}

void TutorialStep::addCardShadow(const DisplayObjectPtr& cardButton, std::shared_ptr<DisplayObjectContainer> container) {
    if (!container) container = _cloudContainer;
    if (!cardButton || !container) return;
    auto shadow = picture(CARD_SHADOW_TEXTURE);
    // The card's origin is the centre of its picture.
    shadow->setPosition(std::trunc(cardButton->x() + 5 - shadow->width() / 2),
                        std::trunc(cardButton->y() + 5 - shadow->height() / 2));
    // Inserting at the card's own index pushes the card up by one, so the shadow lands directly
    // beneath it. When the card is not in the container yet, the shadow goes on top and the card
    // has to be added afterwards.
    const int index = container->getChildIndex(cardButton.get());
    if (index >= 0)
        container->addChildAt(shadow, index);
    else
        container->addChild(shadow);
}

void TutorialStep::showDarkBackground(double x, double y, double width, double height) {
    // Does nothing before constructInfoCook() has made the cloud.
    if (!_cloudContainer) return;
    auto& assets = manager::MainAssetManager::instance();
    auto panel = std::make_shared<platform::ui::Scale9Image>(
        assets.getTexture(DARK_PANEL_TEXTURE, config::SceneNames::COMMON),
        platform::display::Rectangle(scaled(4), scaled(4), scaled(8), scaled(8)));
    panel->setSize(width, height);
    panel->setPosition(x, y);
    panel->setTouchable(false);
    // The panel covers what the cloud already holds, so anything to be shown on it must be added
    // later.
    _cloudContainer->addChild(panel);
}

// ------------------------------------------------------------ the hint figure

void TutorialStep::constructHintCat() {
    if (_hintCatContainer) return;
    _hintCatContainer = std::make_shared<Sprite>();
    _hintCatContainer->setVisible(false);
    _hintCatContainer->setTouchable(false);
    _cat = picture(CAT_TEXTURE);
    _hintCatContainer->addChild(_cat);
    const double centreX = std::trunc(_cat->width() / 2), centreY = std::trunc(_cat->height() / 2);
    // With the pivot in the middle of the cat, setting the position places its centre.
    _hintCatContainer->setPivot(centreX, centreY);

    _arrow = picture(ARROW_TEXTURE);
    _arrowHolder = std::make_shared<Sprite>();
    // This unseen quad fixes the height of the holder, so the arrow at its top keeps a constant
    // distance from the pivot at its bottom.
    auto room = std::make_shared<Quad>(_arrow->width(), scaled(ARROW_HOLDER_HEIGHT), 0x000000);
    room->setAlpha(0);
    _arrowHolder->addChild(room);
    _arrowHolder->addChild(_arrow);
    // The holder turns about its bottom middle, which sits on the cat's centre. A turn of 90
    // degrees therefore carries the arrow from above the cat to its right.
    _arrowHolder->setPivot(std::trunc(room->width() / 2), room->height());
    _arrowHolder->setPosition(centreX, centreY);
    _hintCatContainer->addChild(_arrowHolder);
    addChild(_hintCatContainer);
}

void TutorialStep::stopBounce() {
    if (_bounce) {
        _bounce->stop();
        tutorialClock()->remove(_bounce.get());
        _bounce.reset();
    }
}

void TutorialStep::hideHint() {
    stopBounce();
    // The bounce may have been stopped halfway. Without this reset the next one would start from
    // there and the arrow would drift.
    if (_arrow) _arrow->setPosition(0, 0);
    if (_hintCatContainer) _hintCatContainer->setVisible(false);
}

void TutorialStep::showHint(double x, double y, const std::string& direction) {
    // A closed step must not start a new bounce on the clock.
    if (_cleaned) return;
    if (!_hintCatContainer) constructHintCat();
    hideHint();
    _arrowHolder->setRotation(directionAngle(direction) * PI / 180.0);
    _hintCatContainer->setPosition(scaled(x), scaled(y));
    _hintCatContainer->setVisible(true);
    startArrowAnim();
}

void TutorialStep::startArrowAnim() {
    if (!_arrow) return;
    stopBounce();
    // Towards the holder's outer end (its top): there and back, again and again.
    _bounce = std::make_shared<platform::anim::Tween>(_arrow, BOUNCE_S, platform::anim::Transitions::easeOutBounce);
    // Moves y from 0 to -10 and back. This happens inside the turned holder, so the arrow bounces
    // along its own direction.
    _bounce->animate("y", _arrow->y() - BOUNCE_DISTANCE).setReverse(true).setRepeatCount(BOUNCE_REPEATS);
    tutorialClock()->add(_bounce);
}

void TutorialStep::addHitntDelay(double seconds) {
    removeHitntDelay();
    if (_cleaned) return;
    // The call is virtual, so a step kind that overrides showHint() replaces these placeholder
    // arguments with its own target.
    _pendingHint = tutorialClock()->delayedCall([this] { showHint(0, 0, TOP); }, seconds, _lifetime);
}

void TutorialStep::removeHitntDelay() {
    if (!_pendingHint) return;
    _pendingHint->cancel();
    tutorialClock()->remove(_pendingHint.get());
    _pendingHint.reset();
}

// ------------------------------------------------------------ the card-pointing hint

void TutorialStep::listenToHints() {
    auto& bus = event::GameEventDispatcher::instance();
    bus.addEventListener(
        event::EventNames::RESTART_HINT,
        [this](platform::Event&) {
            // A further restart during the wait begins the three seconds anew, because
            // addHitntDelay() replaces the pending hint.
            hideHint();
            addHitntDelay(RESTART_HINT_DELAY_S);
        },
        _lifetime);
    bus.addEventListener(event::EventNames::REMOVE_HINT, [this](platform::Event&) { removeHitntDelay(); }, _lifetime);
}

void TutorialStep::showCardHint() {
    if (!_hintCatContainer) constructHintCat();
    // Both showings below name the base version, so a showHint() override can call this method
    // without endless recursion.
    const model::CardPtr card = _level.getHintCard();
    if (!card) {
        // Nothing on the board fits: down at the deck, whose mask is centred on x = 350.
        TutorialStep::showHint(350, 400, BOTTOM);
        return;
    }
    // The figure's size in stage units as it stands, arrow included.
    const auto box = _hintCatContainer->getBounds(_hintCatContainer->parent());
    // Puts the figure to the lower left of the card, with the arrow turned up towards it. A box of
    // 120 by 90 and a card at (400, 200) give (300, 290).
    TutorialStep::showHint(card->cardPositionX - std::trunc(box.width / 1.2), card->cardPositionY + std::trunc(box.height),
                           TOP_RIGHT);
}

// ------------------------------------------------------------ closing

void TutorialStep::advanceTutorial() {
    const auto& definition = _level.levelDefinition();
    // The step may be closed inside this call, so nothing is done after it.
    manager::TutorialManager::instance().update(definition.countryName(), definition.levelNumber());
}

void TutorialStep::clean() {
    if (_cleaned) return;
    // Set first, so that showHint(), addHitntDelay() and placeBoosterMasks() refuse any call made
    // while the step is closing.
    _cleaned = true;
    _lifetime.reset();
    removeHitntDelay();
    stopBounce();
    // The step object can live on until its holder disposes of it, so the controls are handed back
    // here and not at disposal.
    for (const auto& mask : masks()) mask->setTouchable(false);
    if (_fade) _fade->setTouchable(false);
    setTouchable(false);
    BaseView::clean();
    removeFromParent();
}

void TutorialStep::reorganizeAssets() {
    // The base goes first because the booster masks are measured relative to the step.
    BaseView::reorganizeAssets();
    if (_fade) {
        // A stage 1366 wide puts the veil at 512 - 683 = -171, so it reaches 1195 and stays
        // centred on 512.
        const double width = stageWidth();
        _fade->setSize(width, stageHeight());
        _fade->setX(DESIGN_WIDTH / 2 - width / 2);
    }
    // Only the booster masks follow the top bar; the deck, joker and board masks keep their places
    // within the step.
    placeBoosterMasks();
}

}  // namespace quarryDeal::view
