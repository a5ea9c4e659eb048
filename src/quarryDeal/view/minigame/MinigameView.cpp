/*
 * Runs the minigame board on screen: input on the deck, joker, cards and end buttons goes out as
 * events, and calls that name model cards come in and become views, tweens and effects.
 * createView() loads the layout and builds the controls; initCardsView() then fills the board and
 * starts the deal, which ends in BOARD_READY. After that a card view passes between the board
 * list, the joker slot and the hand, and while it flies the completion call of its tween holds it.
 * Tweens, delayed calls and listeners are tied to _lifetime, which clean() resets before it takes
 * anything apart.
 */
#include "quarryDeal/view/minigame/MinigameView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/AssetConstants.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/Card.h"
#include "quarryDeal/model/ShopItemDescription.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/view/AssetPictures.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/LayoutTool.h"
#include "quarryDeal/view/minigame/BoardClock.h"
#include "quarryDeal/view/minigame/BoardEffects.h"
#include "quarryDeal/view/minigame/BoardList.h"
#include "quarryDeal/view/minigame/FinishGameAnimation.h"
#include "quarryDeal/view/minigame/SpawningCardsAnimation.h"

namespace quarryDeal::view {

using interfaces::CardViewList;
using interfaces::CardViewPtr;
using model::CardPtr;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::DisplayObjectPtr;
using platform::display::Image;
using platform::display::Point;
using platform::display::Sprite;
using platform::ui::Button;
using platform::ui::ButtonPtr;
using platform::ui::ButtonState;
namespace T = platform::anim::Transitions;

namespace {

constexpr const char* LOG = "minigameView";
using board::DEG;
// The clock never fires a call of zero delay; this is the shortest that
// still waits for its next advance.
constexpr double SHORTEST_DELAY_S = 1e-9;

using board::clock;

double scale() { return config::GlobalConfig::SCALE_FACTOR; }

// Gives null when the texture is not found. The callers allow for this: makeButton() skips a null
// skin and brightened() hands null straight back.
DisplayObjectPtr imageOf(const std::string& name, const std::string& group = "") {
    if (auto t = assetTexture(name, group)) return std::make_shared<Image>(t);
    return nullptr;
}

// The filter is set on the object itself, not on a copy, so pass an object of its own. That is why
// buildDeck() makes a second image of the same picture for the hover skin.
DisplayObjectPtr brightened(DisplayObjectPtr object, double amount) {
    if (!object) return object;
    auto filter = std::make_shared<platform::filters::ColorMatrixFilter>();
    filter->adjustBrightness(amount);
    platform::filters::setFilter(*object, filter);
    return object;
}

// The texture of a layout node's picture: the node itself or its first image.
platform::display::TexturePtr nodeTexture(const DisplayObjectPtr& node) {
    // A container is searched one level deep only. A picture nested further down gives null, and
    // buildEndButtons() then makes its button without a normal skin.
    if (auto image = std::dynamic_pointer_cast<Image>(node)) return image->texture();
    if (auto box = std::dynamic_pointer_cast<DisplayObjectContainer>(node))
        for (const auto& child : box->children())
            if (auto image = std::dynamic_pointer_cast<Image>(child)) return image->texture();
    return nullptr;
}

// Model positions are unscaled. With a scale of 2, a card at (100, 50) lies at (200, 100) among
// the children of _boards; _effects takes the same numbers, as both layers are added to _scene
// without an offset.
Point boardPlace(const model::Card& card) { return {card.cardPositionX * scale(), card.cardPositionY * scale()}; }

}  // namespace

MinigameView::MinigameView() = default;

// Nothing here touches the clocks, which may be gone when the program ends;
// clean() takes the motions off.
MinigameView::~MinigameView() { _lifetime.reset(); }

// Puts fn off to a later advance of the clock, so that it runs after the present caller has
// returned.
void MinigameView::later(std::function<void()> fn) { clock()->delayedCall(std::move(fn), SHORTEST_DELAY_S, _lifetime); }

// ------------------------------------------------------------- the scene

DisplayObjectPtr MinigameView::node(const std::string& name) const {
    return _scene ? _scene->getChildByName(name) : nullptr;
}

// Gives null both when the node does not exist and when it exists but cannot hold children;
// place() treats the two alike.
std::shared_ptr<DisplayObjectContainer> MinigameView::container(const std::string& name) const {
    return std::dynamic_pointer_cast<DisplayObjectContainer>(node(name));
}

// Never returns null, so callers use the result unchecked. It needs _scene, and _boards already
// added to it, because a made node is inserted at the index of _boards.
std::shared_ptr<DisplayObjectContainer> MinigameView::place(const std::string& name) {
    if (auto found = container(name)) return found;
    // A node the layout lacks is made empty below the board, so the board
    // still works.
    platform::Log::error(LOG, "the layout has no group \"" + name + "\"");
    auto made = std::make_shared<Sprite>();
    made->setName(name);
    _scene->addChildAt(made, _scene->getChildIndex(_boards.get()));
    return made;
}

// Finds the origin of one object in the coordinates of another. The position of an object is given
// in the space of its parent, so the way to the stage starts at the parent. Without a parent the
// raw position comes back unconverted.
Point MinigameView::pointIn(const DisplayObject& from, const DisplayObject& to) {
    const Point local(from.x(), from.y());
    const DisplayObject* parent = from.parent();
    if (!parent) return local;
    return to.globalToLocal(parent->localToGlobal(local));
}

Point MinigameView::handPoint() const { return _hand ? Point(_hand->x(), _hand->y()) : Point(); }

// A null eventName gives a button that raises nothing. The listener keeps the pointer and not the
// text, so pass a constant that outlives the button. Clicks are silent unless the caller sets a
// sound afterwards, as buildDeck() does.
ButtonPtr MinigameView::makeButton(const DisplayObjectPtr& normal, const DisplayObjectPtr& hover,
                                   const char* eventName) {
    auto button = std::make_shared<Button>();
    button->setClickSound("");
    if (normal) button->setDefaultSkin(normal);
    if (hover) button->setHoverSkin(hover);
    if (eventName)
        button->addEventListener(
            platform::ui::UiEvents::TRIGGERED, [this, eventName](platform::Event&) { dispatchEventWith(eventName); },
            _lifetime);
    return button;
}

// A second call does nothing until clean() has cleared _scene, so initCardsView() may call it on
// demand.
void MinigameView::createView() {
    if (_scene) return;
    _scene = std::dynamic_pointer_cast<DisplayObjectContainer>(
        view::LayoutTool::prepareLayoutByName(config::SceneNames::MINIGAME_SCENE));
    // With an empty sprite as the scene the rest still runs: place() makes each group it is asked
    // for, while the counters, badge and shadow stay null and are tested before use.
    if (!_scene) {
        platform::Log::error(LOG, "the layout \"minigameScene\" is missing; the board shows without it");
        _scene = std::make_shared<Sprite>();
    }
    _background = std::make_shared<Image>(assetTexture(BACKGROUND));
    _background->setTouchable(false);
    fitBackground();
    addChild(_background);
    addChild(_scene);

    // These two layers must be in the scene before the first place() call, which looks up the
    // index of _boards. _effects comes last so that points and puffs show above the cards, and it
    // takes no touches so that clicks reach the cards below it.
    _boards = std::make_shared<Sprite>();
    _effects = std::make_shared<Sprite>();
    _effects->setTouchable(false);
    _scene->addChild(_boards);
    _scene->addChild(_effects);

    _hand = place(HAND);
    _hand->setTouchable(false);
    place(SPAWNING_POINT);
    _counterBadge = node(COUNTER_BACKGROUND);
    if (_counterBadge) _counterBadge->setTouchable(false);
    _shadow = node(SHADOW_DECK);
    _deckCounter = std::dynamic_pointer_cast<platform::display::TextField>(node(DECK_SIZE));
    _jockerCounter = std::dynamic_pointer_cast<platform::display::TextField>(node(JOCKER_COUNTER));
    for (const auto& counter : {_deckCounter, _jockerCounter})
        if (counter) counter->setFontName(config::FontNames::BUTTONS_POPUPS_OUTLINE);

    buildDeck();
    buildJockerSlot();
    buildEndButtons();

    // Input starts closed. The owner opens the deck, board and joker through the same three calls
    // when play may begin.
    enableDeck(false);
    enableBoard(false);
    enableJocker(false);
}

void MinigameView::reorganizeAssets() {
    BaseView::reorganizeAssets();
    fitBackground();
}

// Scales the picture to cover the stage, never below its own size, and centres it. A 1000 x 500
// picture on a 1200 x 768 stage has ratios of 1.2 and 1.536; the larger wins, giving 1536 x 768.
// The size is read from the texture and not from the image, so repeated calls do not build on an
// earlier scale.
void MinigameView::fitBackground() {
    if (!_background || !_background->texture()) return;
    const double w = _background->texture()->width(), h = _background->texture()->height();
    if (w <= 0 || h <= 0) return;
    const auto& stage = platform::app::Application::instance().stage();
    const double stageHeight = stage ? stage->stageHeight() : 768.0;
    const double scale = std::max({1.0, stageWidth() / w, stageHeight / h});
    _background->setScale(scale);
    _background->setPosition(DESIGN_WIDTH / 2 - w * scale / 2, stageHeight / 2 - h * scale / 2);
}

void MinigameView::buildDeck() {
    auto deck = place(DECK);
    _deck = deck;
    deck->removeChildren(0, -1, true);
    const std::string group = config::SceneNames::MINIGAME_SCENE;
    _deckButton = makeButton(imageOf(CardView::CARD_DECK_SYMBOL, group),
                             brightened(imageOf(CardView::CARD_DECK_SYMBOL, group), HOVER_BRIGHTNESS), DECK_SELECTED);
    _deckButton->setClickSound(DECK_CLICK_SOUND);
    _deckButton->setClickSoundGroup(config::SceneNames::MINIGAME);
    deck->addChild(_deckButton);
}

void MinigameView::buildJockerSlot() {
    auto slot = place(JOCKER_PLACEHOLDER);
    _jockerSlot = slot;
    // The turn is added to the rotation the layout gave, so running this twice on one slot would
    // turn it twice. The joker button is a child of the slot and turns with it.
    slot->setRotation(slot->rotation() + JOCKER_SLOT_TURN_DEG * DEG);
    slot->removeChildren(0, -1, true);
    if (auto back = imageOf("back", config::SceneNames::MINIGAME_SCENE)) slot->addChild(back);
    _jockerButton = std::make_shared<Button>();
    _jockerButton->setClickSound("");
    // The slot is read at the moment of the click. _jockerView can still point at the last joker
    // when the slot is empty, so the flag decides whether the event carries a card or null.
    _jockerButton->addEventListener(
        platform::ui::UiEvents::TRIGGERED,
        [this](platform::Event&) { dispatchEventWith(JOCKER_SELECTED, false, viewData(_jockerSlotEmpty ? nullptr : _jockerView)); },
        _lifetime);
    // The joker's two looks are the button's own children: the hover look
    // shows while the button hovers.
    _jockerButton->addEventListener(
        platform::ui::UiEvents::STATE_CHANGE,
        [this](platform::Event& e) {
            const bool hover = e.data().asString() == platform::ui::buttonStateName(ButtonState::Hover);
            // The joker may have left the button for its flight to the hand, so its visibility is
            // changed only while it is still a child of the button. It also stays visible when
            // there is no hover look to take its place.
            if (_jockerView && _jockerView->view() && _jockerView->view()->parent() == _jockerButton.get())
                _jockerView->view()->setVisible(!hover || !_jockerHoverView);
            if (_jockerHoverView && _jockerHoverView->view()) _jockerHoverView->view()->setVisible(hover);
        },
        _lifetime);
    _jockerButton->setSize(config::CARD_TEXTURE_WIDTH, config::CARD_TEXTURE_HEIGHT);
    // This has to come before the button is added to the slot: at this point child 0 can only be
    // the back picture, whose size then replaces the default card size.
    if (auto back = slot->getChildAt(0)) _jockerButton->setSize(back->width(), back->height());
    slot->addChild(_jockerButton);

    auto add = place(JOCKER_ADD);
    add->removeChildren(0, -1, true);
    const std::string common = config::SceneNames::COMMON;
    _buyJockerButton = makeButton(imageOf(JOCKER_BUTTON, common), imageOf(JOCKER_BUTTON_OVER, common), BUY_JOCKER);
    _buyJockerButton->setSize(42 * scale(), 42 * scale());
    add->addChild(_buyJockerButton);
    watchPrice(_buyJockerButton, true);
}

void MinigameView::buildEndButtons() {
    auto build = [this](const char* name, const char* over, const char* eventName, double& restY) {
        auto at = place(name);
        // The picture and the bounds are read before removeChildren() empties the node, as the new
        // button takes both over from the layout's content.
        auto normal = nodeTexture(at);
        const auto bounds = at->getBounds(at.get());
        at->removeChildren(0, -1, true);
        auto button = makeButton(normal ? std::make_shared<Image>(normal) : nullptr, imageOf(over), eventName);
        if (bounds.width > 0 && bounds.height > 0) button->setSize(bounds.width, bounds.height);
        button->setVisible(false);
        button->setTouchable(false);
        // The resting height is kept for the slides, which start and end at a distance from it and
        // would otherwise have nothing exact to return to.
        restY = button->y();
        at->addChild(button);
        return button;
    };
    _endGameButton = build(END_GAME_NODE, END_GAME_OVER, END_GAME, _endGameY);
    // This button is a fixed square, so the size measured from the layout is overridden here.
    const double side = 74 * scale();
    _endGameButton->setSize(side, side);
    _endGameButton->setLabel(manager::LanguageManager::byKey(END_GAME_TEXT_KEY));
    _endGameButton->setLabelFont(config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE, END_GAME_LABEL_SIZE, 0xFFFFFF);
    _endGameButton->setPadding(END_GAME_LABEL_PADDING);
    _endGameButton->setShrinkLabelToFit(true);
    _buyCardsButton = build(BUY_CARDS_NODE, BUY_CARDS_OVER, BUY_CARDS, _buyCardsY);
    watchPrice(_buyCardsButton, false);
}

// Shows the price while the button hovers. The shop item is read when the event comes, so
// registerShopItems() may be called after the buttons are built, and a null item means no callout.
// The listener is stored in the button, so it holds the button weakly; a strong pointer would make
// the button keep itself alive.
void MinigameView::watchPrice(const ButtonPtr& button, bool jocker) {
    std::weak_ptr<Button> weak = button;
    button->addEventListener(
        platform::ui::UiEvents::STATE_CHANGE,
        [this, weak, jocker](platform::Event& e) {
            auto b = weak.lock();
            if (!b) return;
            const std::string state = e.data().asString();
            const auto& item = jocker ? _jockerItem : _cardsItem;
            if (state == platform::ui::buttonStateName(ButtonState::Hover)) {
                if (item)
                    ButtonCallout::show(CalloutFactory::instance().prizeText(item->price()), b, "up", false,
                                        CalloutFactory::priceCallout());
            } else if (item) {
                ButtonCallout::hideCallout();
            }
        },
        _lifetime);
    // A hovered button can be taken off the stage, so the callout is closed here too and does not
    // outlast its button.
    button->addEventListener(
        platform::display::DisplayEvents::REMOVED_FROM_STAGE,
        [this, jocker](platform::Event&) {
            if (jocker ? _jockerItem : _cardsItem) ButtonCallout::hideCallout();
        },
        _lifetime);
}

void MinigameView::registerShopItems(std::shared_ptr<model::ShopItemDescription> cardsItem,
                                     std::shared_ptr<model::ShopItemDescription> jockerItem) {
    _cardsItem = std::move(cardsItem);
    _jockerItem = std::move(jockerItem);
}

// --------------------------------------------------------------- the deal

CardViewRef MinigameView::asCard(const CardViewPtr& view) { return std::dynamic_pointer_cast<CardView>(view); }

// Old listeners go first, so a view that is connected again, as on undo, raises each event once.
// The listeners are stored in the view and therefore hold it weakly.
void MinigameView::connect(const CardViewRef& view) {
    disconnect(view, true);
    std::weak_ptr<CardView> weak = view;
    auto forward = [this, weak](const char* eventName) {
        return [this, weak, eventName](platform::Event&) {
            if (auto v = weak.lock()) dispatchEventWith(eventName, false, viewData(v));
        };
    };
    view->addEventListener(CardView::TRIGGERED, forward(BOARD_CARD_SELECTED), _lifetime);
    view->addEventListener(CardView::HOVER, forward(BOARD_CARD_HOVERED), _lifetime);
    view->addEventListener(CardView::UP, forward(BOARD_CARD_UP), _lifetime);
}

// Removal goes by event name. With all set to false the TRIGGERED listener stays on the view,
// which is how a card leaves for the hand; connect() clears it before adding a new one.
void MinigameView::disconnect(const CardViewRef& view, bool all) {
    if (all) view->removeEventListeners(CardView::TRIGGERED);
    view->removeEventListeners(CardView::HOVER);
    view->removeEventListeners(CardView::UP);
}

// The view starts hidden. On a new board it is passed to the deal in that state, while
// pudBoardCardBack() makes it visible itself.
CardViewRef MinigameView::makeBoardView(const CardPtr& card) {
    auto view = CardView::make(card);
    view->view()->setVisible(false);
    view->view()->setClickSound("");
    connect(view);
    return view;
}

// May be called again for a new board: the old board views are cleaned first. Null cards in the
// list are skipped. Each view is added on top of the one before, so the order of _boardCards is
// also the drawing order, and a later card lies above an earlier one.
void MinigameView::initCardsView(const model::CardList& board, const CardPtr& hand, const CardPtr& jocker) {
    if (!_scene) createView();
    for (const auto& v : _boardCards)
        if (auto c = asCard(v)) c->clean();
    _boardCards.clear();
    boardChanged();
    std::vector<CardViewRef> views;
    for (const auto& card : board) {
        if (!card) continue;
        // This writes to the model card itself: a type left on a card that is not marked special
        // is cleared before its view is made.
        if (!card->isSpecialCard) card->specialType = model::SpecialTypes::SPECIAL_TYPE_NONE;
        auto view = makeBoardView(card);
        _boardCards.push_back(view);
        _boards->addChild(view->view());
        views.push_back(view);
    }
    // Board places stay put for the whole level: measure the cover once.
    _cover.precompute();

    if (_deal) _deal->clean();
    const auto spawn = node(SPAWNING_POINT);
    _deal = std::make_shared<SpawningCardsAnimation>(spawn ? Point(spawn->x(), spawn->y()) : Point());
    _deal->addEventListener(
        SpawningCardsAnimation::ANIMATION_COMPLETE,
        [this](platform::Event&) {
            // The deal is still dispatching: free it once this turn of the clock is over.
            auto finished = std::move(_deal);
            finished->clean();
            // The empty call exists only to hold the last pointer to the finished deal. It uses
            // the whole-run lifetime because a BOARD_READY listener may call clean(), which resets
            // _lifetime while the deal is still in its own dispatch. _deal is already empty by
            // then, so such a listener may also start a new deal.
            clock()->delayedCall([finished] {}, SHORTEST_DELAY_S, platform::Lifetime::wholeRun());
            dispatchEventWith(BOARD_READY);
        },
        _lifetime);
    if (views.empty()) {
        // An empty board is ready on the clock, after the caller has returned.
        later([this] {
            if (_deal) _deal->clean();
            _deal.reset();
            dispatchEventWith(BOARD_READY);
        });
    } else {
        _deal->spawn(views);
    }

    // The two nulls differ: a null hand leaves the present hand view in place, while a null joker
    // empties the slot.
    if (hand) makeHand(hand);
    updateJockerView(jocker);
}

// At zero the deck, its badge, its shadow and the counter all disappear. Touch is switched here on
// the deck's container, while enableDeck() switches the button inside it, so neither call
// overwrites the other's setting.
void MinigameView::updateDeckView(unsigned count) {
    if (_deckCounter) _deckCounter->setText(std::to_string(count));
    const bool shown = count > 0;
    for (const auto& part : {_deck, _counterBadge, _shadow}) {
        if (part) part->setVisible(shown);
    }
    if (_deckCounter) _deckCounter->setVisible(shown);
    if (_deck) _deck->setTouchable(shown);
}

void MinigameView::updateJockersCount(unsigned count) {
    if (_jockerCounter) _jockerCounter->setText(std::to_string(count));
}

// Detaches the looks only while they are still children of the button, so a joker already flying
// to the hand is left where it is. The hover look is never handed to anyone else and can be
// cleaned at once.
void MinigameView::releaseJockerLooks() {
    for (const auto& look : {_jockerView, _jockerHoverView})
        if (look && look->view() && look->view()->parent() == _jockerButton.get()) look->view()->removeFromParent();
    if (_jockerHoverView) _jockerHoverView->clean();
    _jockerHoverView = nullptr;
}

void MinigameView::updateJockerView(const CardPtr& jocker) {
    if (!_jockerButton) return;
    // The joker shown before is not freed here: it may be flying to the hand.
    releaseJockerLooks();
    // Emptiness needs its own flag, because with a null joker _jockerView goes on pointing at the
    // one shown before.
    _jockerSlotEmpty = jocker == nullptr;
    if (jocker) {
        _jockerView = CardView::make(jocker);
        _jockerHoverView = CardView::make(jocker);
        brightened(_jockerHoverView->background(), HOVER_BRIGHTNESS);
        for (const auto& look : {_jockerView, _jockerHoverView}) {
            // A pivot at the corner lines the look up with the button's own origin. The looks take
            // no touches, so the button gets them all.
            look->view()->setPivot(0, 0);
            look->view()->setTouchable(false);
            _jockerButton->addChild(look->view());
        }
        // The pointer may already rest on the button when a new joker arrives, and no state change
        // would then announce it. So the state is read here, and exactly one of the two looks is
        // visible.
        _jockerHoverView->view()->setVisible(_jockerButton->state() == ButtonState::Hover);
        _jockerView->view()->setVisible(!_jockerHoverView->view()->visible());
    }
    if (_buyJockerButton) _buyJockerButton->setVisible(_jockerSlotEmpty);
}

// ---------------------------------------------------------- cover queries

CardViewRef MinigameView::boardViewOf(const CardPtr& card) const {
    for (const auto& v : _boardCards)
        if (v->cardReference() == card) return asCard(v);
    return nullptr;
}

bool MinigameView::isCardOnTop(const CardPtr& card) const { return _cover.isCardOnTop(card); }

CardViewList MinigameView::getCardsBelowCard(const CardViewPtr& view) const { return _cover.getCardsBelowCard(view); }

int MinigameView::countBlockingCards(const CardPtr& card, const std::string& kind) const {
    return _cover.countBlockingCards(card, kind);
}

bool MinigameView::isCardBlockedBythisCard(const CardPtr& card, const CardPtr& other) const {
    return _cover.isCardBlockedBythisCard(card, other);
}

// Cards are matched by pointer, so two cards of the same name and suit stay distinct. The joker is
// asked first, then the hand, then the board list. A joker on its way to the hand is still found
// as long as no new one has replaced it in _jockerView.
CardViewPtr MinigameView::getCardViewForCard(const CardPtr& card) const {
    if (!card) return nullptr;
    if (_jockerView && _jockerView->cardReference() == card) return _jockerView;
    if (_handView && _handView->cardReference() == card) return _handView;
    return boardViewOf(card);
}

// ------------------------------------------------------------------ input

void MinigameView::enableDeck(bool on) {
    if (_deckButton) _deckButton->setTouchable(on);
}

void MinigameView::enableBoard(bool on) {
    if (_boards) _boards->setTouchable(on);
}

void MinigameView::enableJocker(bool on) {
    if (_jockerButton) _jockerButton->setTouchable(on);
}

void MinigameView::lockBuyCardsButton(bool lock) {
    if (_buyCardsButton) _buyCardsButton->setEnabled(!lock);
}

void MinigameView::lockBuyJockerButton(bool lock) {
    if (_buyJockerButton) _buyJockerButton->setEnabled(!lock);
}

// ------------------------------------------------------------------ moves

void MinigameView::removeFromBoard(const CardViewRef& view) {
    const auto before = _boardCards.size();
    _boardCards.erase(std::remove(_boardCards.begin(), _boardCards.end(), CardViewPtr(view)), _boardCards.end());
    if (_boardCards.size() != before) boardChanged();
}

void MinigameView::makeHand(const CardPtr& card) { updateHand(CardView::make(card)); }

// The hand owns one view: the previous one is cleaned unless it is the same view, so passing the
// current hand again does it no harm. Passing null clears the hand.
void MinigameView::updateHand(const CardViewPtr& given) {
    auto view = asCard(given);
    if (_handView && _handView != view) _handView->clean();
    _handView = view;
    if (!view || !view->view() || !_hand) return;
    // A tween still running on the view would go on moving it after it has been put in place, so
    // it is removed before the reset.
    clock()->removeTweens(view->view().get());
    view->reset();
    view->view()->setVisible(true);
    view->view()->setAlpha(1);
    view->view()->setScale(1);
    _hand->addChild(view->view());
}

void MinigameView::moveCardFromDeckToHand(const CardPtr& card) {
    if (!card || !_hand) return;
    // The whole view stops taking touches until the card has landed, so no second move can start
    // from it in the meantime.
    setTouchable(false);
    auto view = CardView::make(card);
    auto button = view->view();
    const double w = view->width();
    const Point hand = pointIn(*_hand, *this);
    // The pivot lies on the left edge, so the card unfolds to the right. With a width of 100 and
    // the hand at x = 500, the left edge starts at 350 with the card 20 wide; it slides to 450
    // while the card grows to 100, which covers 450 to 550 and centres it on the hand.
    button->setPivot(0, view->height() / 2);
    button->setPosition(hand.x - 1.5 * w, hand.y);
    button->setScaleX(0.2);
    addChild(button);
    clock()->tween(button, DECK_UNFOLD_MOVE_S, {{"x", hand.x - 0.5 * w}});
    auto grow = clock()->tween(button, DECK_TO_HAND_S, {{"scaleX", 1.0}});
    // Nothing else holds the drawn card until it reaches the hand.
    grow->onComplete([this, v = view] {
        if (!v->view()) return;
        // The slide and the unfolding have separate durations and only the unfolding reports its
        // end, so whatever is left of the slide is dropped here.
        clock()->removeTweens(v->view().get());
        v->reset();
        updateHand(v);
        setTouchable(true);
    }, _lifetime);
}

// Sends the card off but does not make it the hand: the closing event carries the view, and
// _handView is unchanged until updateHand() is called. The card leaves the list before the flight,
// so it no longer counts as a board card while it is still moving.
void MinigameView::animateFlyingCardFromBoardToHand(const CardViewPtr& given) {
    auto view = asCard(given);
    if (!view || !view->view() || !_boards || !_hand) return;
    if (const auto& card = view->cardReference())
        platform::Log::info(LOG, "board card " + card->cardName + " of " + card->cardSuit + " goes to the hand");
    removeFromBoard(view);
    // The view is already a child of _boards; adding it again moves it to the top, so that it
    // flies over the other cards.
    _boards->addChild(view->view());
    disconnect(view, false);
    view->view()->setTouchable(false);
    view->hideFrame();
    if (view->cardReference() && view->cardReference()->isLevelObjective()) view->hideIdleAnimation();
    else view->updateIdleAnimation();
    // The flight takes place inside _boards, so the target has to be in that layer's coordinates.
    const Point hand = pointIn(*_hand, *_boards);
    clock()->removeTweens(view->view().get());
    // Removing a tween halfway leaves its value where it stopped, so the horizontal scale is put
    // back to full.
    view->view()->setScaleX(1);
    auto flight = clock()->tween(view->view(), BOARD_TO_HAND_S, {{"x", hand.x}, {"y", hand.y}, {"rotation", 0.0}},
                                 T::easeInOut);
    // The flight holds the card: the board list has let it go.
    flight->onComplete([this, view] { dispatchEventWith(BOARD_CARD_TO_HAND_ANIMATION_COMPLETED, false, viewData(view)); },
                       _lifetime);
}

void MinigameView::animateFlyingCardFromJockerToHand(const CardViewPtr& given) {
    auto view = asCard(given);
    if (!view || !view->view() || !_hand) return;
    if (_jockerButton) _jockerButton->setTouchable(false);
    // The click that starts this flight usually leaves the button hovering, with the hover look
    // shown and the real joker hidden. The two are swapped back so that the visible card is the
    // one that flies.
    if (view == _jockerView) {
        if (_jockerHoverView && _jockerHoverView->view()) _jockerHoverView->view()->setVisible(false);
        view->view()->setVisible(true);
    }
    view->view()->setTouchable(true);
    view->reset();
    const Point slot = _jockerSlot ? pointIn(*_jockerSlot, *this) : Point();
    const Point hand = pointIn(*_hand, *this);
    // The start takes its x from the slot but its y from the hand, so the joker travels along a
    // level line. The y in the tween equals the starting value.
    view->view()->setPosition(slot.x, hand.y);
    addChild(view->view());
    auto flight = clock()->tween(view->view(), JOCKER_TO_HAND_S, {{"x", hand.x}, {"y", hand.y}});
    // The flight holds the joker: the slot shows the next one from now on.
    flight->onComplete([this, v = view] {
        updateHand(v);
        v->reset();
        if (_jockerButton) _jockerButton->setTouchable(true);
        if (_boards) _boards->setTouchable(true);
        dispatchEventWith(UNLOCK_INTERFACE);
    }, _lifetime);
}

// Only a view still in the board list is removed; another one, such as the hand, is ignored. There
// is no flight: the view is cleaned at once.
void MinigameView::animateRemovingCard(const CardViewPtr& given) {
    auto view = asCard(given);
    if (!view || std::find(_boardCards.begin(), _boardCards.end(), given) == _boardCards.end()) return;
    removeFromBoard(view);
    view->clean();
}

void MinigameView::removeCardFromHand(const CardPtr&, const CardPtr& newHand) {
    auto burnt = _handView;
    // This must come before makeHand(), because updateHand() cleans whatever _handView points at
    // and would destroy the card that is about to fall.
    _handView = nullptr;
    if (newHand) makeHand(newHand);
    if (!burnt || !burnt->view() || !_hand) return;
    // Adding the old card again puts it above the new hand, so it falls in front. The completion
    // call holds it until it is cleaned.
    _hand->addChild(burnt->view());
    auto fall = clock()->tween(burnt->view(), HAND_BURN_S,
                               {{"rotation", HAND_BURN_ANGLE_DEG * DEG}, {"y", burnt->view()->y() + HAND_BURN_DROP}});
    fall->onComplete([burnt] { burnt->clean(); }, _lifetime);
}

void MinigameView::flipCardView(const CardViewPtr& view) {
    if (auto card = asCard(view)) card->flip();
}

void MinigameView::shuffleBoard() { shuffleBoardCards(_boardCards); }

// ------------------------------------------------------------------- undo

CardViewPtr MinigameView::pudBoardCardBack(const CardPtr& card, const CardPtr& newHand) {
    if (!card || !_boards) return nullptr;
    CardViewRef view = _handView && _handView->cardReference() == card ? _handView : nullptr;
    if (!view) {
        platform::Log::error(LOG, "an undone board card has no view in the hand; a new one is made");
        view = makeBoardView(card);
    } else {
        // The hand has to let go here. Otherwise makeHand() further down would clean the view that
        // has just gone back to the board.
        _handView = nullptr;
    }
    auto button = view->view();
    clock()->removeTweens(button.get());
    const Point place = boardPlace(*card);
    button->setPosition(place.x, place.y);
    button->setRotation(card->rotation());
    button->setScale(1);
    button->setVisible(true);
    button->setTouchable(true);

    // The display order has to match the list order. With a result of 2 in a list of 5, the view
    // goes directly beneath the present entry 2 and then takes its number; a result of 5 puts it
    // on top and at the end. The neighbour is read from the list before the insertion shifts it.
    const std::size_t at = undoInsertPosition(_boardCards, card->index());
    if (at < _boardCards.size()) {
        auto next = asCard(_boardCards[at]);
        _boards->addChildAt(button, _boards->getChildIndex(next->view().get()));
    } else {
        _boards->addChild(button);
    }
    _boardCards.insert(_boardCards.begin() + static_cast<std::ptrdiff_t>(at), view);
    boardChanged();

    view->showFrame();
    view->revertIdleAnimation(true);
    // The flight to the hand took the hover and up listeners off, and this brings them back.
    connect(view);
    if (newHand) makeHand(newHand);
    return view;
}

// Shows the deck itself again, even if it had run out. The number, badge and shadow are left to
// updateDeckView().
void MinigameView::putDeckCardBack(const CardPtr&, const CardPtr& hand) {
    if (_deck) {
        _deck->setVisible(true);
        _deck->setTouchable(true);
    }
    if (hand) makeHand(hand);
}

// The returned joker gets new views in the slot. The one lying in the hand is not moved back;
// makeHand() cleans it when it puts the given hand card in its place.
void MinigameView::putJockerBack(const CardPtr& jocker, const CardPtr& hand) {
    updateJockerView(jocker);
    if (hand) makeHand(hand);
}

void MinigameView::putHandCardBack(const CardPtr& card) {
    if (card) makeHand(card);
}

void MinigameView::refreshCrdView(const CardPtr& card) {
    if (auto view = asCard(getCardViewForCard(card))) {
        view->refreshView();
        view->updateIdleAnimation();
    }
}

void MinigameView::revertSpecialForCard(const CardPtr& card, const std::string& kind, bool startIdle) {
    if (auto view = asCard(getCardViewForCard(card))) {
        view->revertSpecial(kind);
        view->revertIdleAnimation(startIdle);
    }
}

// ---------------------------------------------------------------- effects

void MinigameView::showPointsForCard(const CardPtr& card, unsigned points) {
    if (!card || !_effects) return;
    FlyingPointsView::make("+" + std::to_string(points))->showAt(boardPlace(*card), *_effects);
}

void MinigameView::showPuffAnimationForCard(const CardPtr& card, bool reversed) {
    if (!card || !_effects) return;
    auto puff = std::make_shared<SteamAnimation>(reversed, true);
    if (reversed) {
        // A reversed puff hides the card and shows it again when the puff ends. The listener holds
        // the card weakly, so a card cleaned or freed in the meantime is skipped.
        if (auto view = asCard(getCardViewForCard(card)); view && view->view()) {
            view->view()->setVisible(false);
            std::weak_ptr<CardView> weak = view;
            puff->addEventListener(
                SteamAnimation::COMPLETE,
                [weak](platform::Event&) {
                    if (auto v = weak.lock(); v && v->view()) v->view()->setVisible(true);
                },
                _lifetime);
        }
    }
    puff->showAt(boardPlace(*card), *_effects);
}

void MinigameView::showPuffAnimationOnTopForHand(bool reversed) {
    if (!_scene || !_hand) return;
    std::make_shared<SteamAnimation>(reversed, true)->showAt(pointIn(*_hand, *_scene), *_scene);
}

void MinigameView::takeOffSpecialFromCard(const CardPtr& card, const std::string& kind) {
    if (auto view = asCard(getCardViewForCard(card))) {
        view->removeSpecial(kind);
        view->hideIdleAnimation();
    }
}

void MinigameView::shakeNotMachedCard(const CardPtr& card) {
    if (auto view = asCard(getCardViewForCard(card))) view->shake();
}

void MinigameView::higlighCardView(const CardViewPtr& view) {
    if (auto card = asCard(view)) card->showHighlight();
}

void MinigameView::removeHighlightFromCard(const CardViewPtr& view) {
    if (auto card = asCard(view)) card->removeHighlight();
}

void MinigameView::removeHighlightFromCards() {
    for (const auto& v : _boardCards)
        if (auto card = asCard(v)) card->removeHighlight();
}

// The cover query answers with positions in _boardCards, so it has to be working on the list as it
// stands now.
void MinigameView::darkenBoardCards() {
    for (std::size_t i : _cover.coveredFaceUp())
        if (auto card = asCard(_boardCards[i])) card->darken();
}

// ------------------------------------------------------- end of the level

void MinigameView::slide(const ButtonPtr& button, double toY, double delay, platform::anim::TransitionFn ease,
                         std::function<void()> done) {
    // A show and a hide may follow each other closely. Without this, two tweens would pull the
    // same button towards different heights.
    clock()->removeTweens(button.get());
    auto tween = clock()->tween(button, END_BUTTON_SLIDE_S, {{"y", toY}}, ease);
    tween->setDelay(delay);
    if (done) tween->onComplete(std::move(done), _lifetime);
}

// Hiding takes effect at once and puts both buttons back at their resting heights. Showing slides
// them up from below and is ignored if they are already shown, so a repeated call does not restart
// the motion.
void MinigameView::showEndGameButtons(bool show) {
    if (!_endGameButton || !_buyCardsButton) return;
    if (!show) {
        _endButtonsShown = false;
        for (const auto& b : {_endGameButton, _buyCardsButton}) {
            clock()->removeTweens(b.get());
            b->setVisible(false);
            b->setTouchable(false);
        }
        _endGameButton->setY(_endGameY);
        _buyCardsButton->setY(_buyCardsY);
        return;
    }
    if (_endButtonsShown) return;
    _endButtonsShown = true;
    const double drop = END_BUTTON_DROP * scale();
    for (const auto& b : {_endGameButton, _buyCardsButton}) {
        b->setVisible(true);
        b->setTouchable(false);
    }
    _buyCardsButton->setY(_buyCardsY + drop);
    _endGameButton->setY(_endGameY + drop);
    slide(_buyCardsButton, _buyCardsY, 0, T::easeOutBack, nullptr);
    // This button starts later and takes equally long, so its end is the end of both slides. Only
    // then do the two buttons take touches.
    slide(_endGameButton, _endGameY, END_BUTTON_STAGGER_S, T::easeOutBack, [this] {
        _endGameButton->setTouchable(true);
        _buyCardsButton->setTouchable(true);
    });
}

// Slides the buttons out in the opposite order, the end button first, so the step hangs on the buy
// button, which finishes last. The buttons count as shown afterwards: showEndGameButtons(false)
// has to be called before they can be shown again.
void MinigameView::hideEndGameButtonsAnim(std::function<void()> step) {
    if (!_endGameButton || !_buyCardsButton) {
        // Even without buttons the step is put off to the clock, so a caller never sees it run
        // inside this call.
        if (step) later(std::move(step));
        return;
    }
    const double drop = END_BUTTON_DROP * scale();
    _endGameButton->setTouchable(false);
    _buyCardsButton->setTouchable(false);
    slide(_endGameButton, _endGameY + drop, 0, T::easeInBack, nullptr);
    slide(_buyCardsButton, _buyCardsY + drop, END_BUTTON_STAGGER_S, T::easeInBack, [step = std::move(step)] {
        if (step) step();
    });
}

void MinigameView::showEndGameAnimation(const model::CardList& deck, const model::CardList& jockers,
                                        int percentage) {
    // An animation still running from an earlier call is cleaned before it is replaced, and its
    // COMPLETE is not waited for.
    if (_finish) _finish->clean();
    _finish = std::make_shared<FinishGameAnimation>(*this, percentage);
    _finish->addEventListener(
        FinishGameAnimation::COMPLETE,
        [this](platform::Event&) {
            auto finished = std::move(_finish);
            finished->clean();
            // As with the deal, the empty call keeps the animation alive past its own dispatch,
            // even if a listener of the event below calls clean().
            clock()->delayedCall([finished] {}, SHORTEST_DELAY_S, platform::Lifetime::wholeRun());
            dispatchEventWith(END_GAME_ANIMATION_COMPLETE);
        },
        _lifetime);
    _finish->startAnimation(deck, jockers);
}

// ------------------------------------------------------------------ clean

void MinigameView::clean() {
    BaseView::clean();
    // Resetting comes first, so that no completion call or listener of this view runs while the
    // parts below are being taken down.
    _lifetime.reset();
    if (_jockerButton) _jockerButton->dispose();
    for (const auto& v : _boardCards)
        if (auto card = asCard(v)) card->clean();
    _boardCards.clear();
    _cover.forget();
    if (_deal) _deal->clean();
    _deal.reset();
    if (_finish) _finish->clean();
    _finish.reset();
    // After a joker has flown to the hand, both pointers can name the same view. It is then left
    // to the hand branch below, so that it is cleaned once.
    if (_jockerView && _jockerView != _handView) _jockerView->clean();
    if (_jockerHoverView) _jockerHoverView->clean();
    if (_handView) {
        if (_handView->view()) clock()->removeTweens(_handView->view().get());
        _handView->clean();
    }
    _jockerView = _jockerHoverView = _handView = nullptr;
    for (const auto& b : {_deckButton, _endGameButton, _buyJockerButton, _buyCardsButton})
        if (b) b->dispose();
    if (_scene) _scene->dispose();
    if (_background) _background->dispose();
    // The cleared pointers are what the other methods test, so a late call finds nothing to act
    // on. With _scene null, createView() can build everything again.
    _deckButton = _jockerButton = _endGameButton = _buyJockerButton = _buyCardsButton = nullptr;
    _scene = nullptr;
    _background = nullptr;
    _boards = _effects = nullptr;
    _hand = nullptr;
    _deck = _jockerSlot = _counterBadge = _shadow = nullptr;
    _deckCounter = _jockerCounter = nullptr;
    _cardsItem = _jockerItem = nullptr;
}

}  // namespace quarryDeal::view
