// Construction, set-up and deal, clean-up, and the board view's events
// other than playing cards.
#include "quarryDeal/controller/MinigameController.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/DisplayObject.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/config/CommandNames.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/controller/MinigameControllerInternal.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/ComboManager.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LeaderboardManager.h"
#include "quarryDeal/manager/LevelTimer.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/PointsManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/manager/UndoManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/CardDeal.h"
#include "quarryDeal/model/DefaultCardProvider.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/model/ShopDataProvider.h"
#include "quarryDeal/utils/Analytics.h"

namespace quarryDeal::controller {

using config::CommandNames;
using config::GameSettings;
using config::GlobalConfig;
using config::SceneNames;
using event::EventNames;
using interfaces::CardViewPtr;
using interfaces::IMinigameView;
using model::BoosterNames;
using model::CardPtr;
using platform::Value;

using minigame_detail::bus;
using minigame_detail::LOG;

namespace {
// Loading, playing and clean-up all go through this one nested group, so clean() empties just this
// subgroup and not the whole of SOUNDS_GROUP.
platform::sound::SoundGroup& effectsGroup() {
    return platform::sound::SoundManager::instance().group(MinigameController::SOUNDS_GROUP).group(SceneNames::MINIGAME);
}

// The level's effects: {id in the "Minigame" subgroup, asset name}.
std::vector<std::pair<std::string, std::string>> effectSounds() {
    // The order of the list is only the loading order. playSound() finds an effect by its id, so
    // an id changed here must change at its callers too.
    std::vector<std::pair<std::string, std::string>> sounds;
    for (const char* name : {"cardsDistribution_single_01", "deckClicked_01", "cardNotMatch_01", "jockerUse_02",
                             "permBoostClicked_01", "objectiveCardCollected_01"})
        sounds.emplace_back(name, name);
    // Ids count without padding while the asset names have two digits: i = 7 gives id
    // "cardMatch1_7" for asset "cardMatch1_07", and i = 12 gives "cardMatch1_12" for both.
    for (int i = 1; i <= MinigameController::MATCH_SOUNDS; ++i)
        sounds.emplace_back("cardMatch1_" + std::to_string(i), std::string("cardMatch1_") + (i < 10 ? "0" : "") +
                                                                   std::to_string(i));
    // For the star sounds id and asset differ as well ("1_" against "1st"), so a caller has to
    // pass the id and not the asset name.
    sounds.emplace_back("1_StarResult_02", "1stStarResult_02");
    sounds.emplace_back("2_StarResult_02", "2ndStarResult_02");
    sounds.emplace_back("3_StarResult_02", "3rdStarResult_02");
    for (const char* name : {"cardLeftPoint_02", "objectiveCompleted_01", "levelWon_01", "levelLost_01",
                             "dirtyCardRemoved_01", "dirtyCardCleaned_01", "burnCardPutDown_01", "undo_02",
                             "cardRemoved_01", "colorRemoved_03", "comboBarAwardGained_01", "cardAdjustment_02"})
        sounds.emplace_back(name, name);
    return sounds;
}

// An index past the end counts as a flag that is off, so the check also holds while _softBoosters
// is still empty, before init() has filled it.
bool softBooster(const std::vector<bool>& flags, unsigned index) { return index < flags.size() && flags[index]; }
}  // namespace

// ------------------------------------------------------------ services

int MinigameController::adsCounter = 0;

namespace {
// The tutorial and the automatic player are not set here and stay null; the controller tests both
// before using them.
MinigameController::Services defaultServices() {
    MinigameController::Services d;
    d.makeView = [] { return interfaces::makeDefaultMinigameView(); };
    d.makeProgressManager = [] { return std::make_shared<manager::SaveProgressManager>(); };
    d.purchases = minigame_detail::makePurchaseManagerLink();
    d.updateUserPosition = [](const std::string& levelName, const std::string& country, std::int32_t points) {
        manager::LeaderboardManager::instance().updateUserPosition(levelName, country, points);
    };
    // Returns null when the scene's asset group is not there, which loadSounds() treats like any
    // other sound it cannot get.
    d.loadSound = [](const std::string& asset) -> std::shared_ptr<platform::sound::Sound> {
        auto* group = manager::MainAssetManager::instance().group(SceneNames::MINIGAME_SCENE);
        return group ? group->getSound(asset) : nullptr;
    };
    return d;
}
}  // namespace

// Built on the first call and handed out by reference, so a replaced part counts for controllers
// made afterwards. A controller copies its purchases, tutorial and automatic player when it is
// constructed and keeps those, but loadSound is read again in init().
MinigameController::Services& MinigameController::services() {
    static Services s = defaultServices();
    return s;
}

// Assigns into the existing object, so references obtained from services() earlier stay valid and
// see the defaults.
void MinigameController::resetServicesForTests() { services() = defaultServices(); }

// ------------------------------------------------------------ construction

MinigameController::MinigameController() : _currentView(services().makeView ? services().makeView() : nullptr) {
    // With makeView unset the view arrives here as null, and construct() puts the default one in
    // its place.
    construct();
}

MinigameController::MinigameController(std::shared_ptr<IMinigameView> view) : _currentView(std::move(view)) {
    construct();
}

// The listeners capture a bare this. Resetting the token in the body drops them before any member
// is destroyed; left to the member order, _lifetime would go after the managers and the view,
// since it is declared ahead of them. The rest of the clean-up happens only in clean(), which is
// not called from here.
MinigameController::~MinigameController() { _lifetime.reset(); }

void MinigameController::construct() {
    // From here on _currentView is used without null checks, in this method and in the event
    // handlers, so it has to be filled before anything else runs.
    if (!_currentView) {
        platform::Log::error(LOG, "level controller made without a board view; using the headless one");
        _currentView = interfaces::makeDefaultMinigameView();
    }
    _gameInprogress = true;
    const auto& s = services();
    _purchases = s.purchases;
    _tutorial = s.tutorial;
    _autoPlay = s.autoPlay;
    // Two separate facades are made, so the LEVEL_FINISHED set-up further down touches only the
    // end-of-level one. Without a factory both stay null, and later uses have to check for that.
    if (s.makeProgressManager) {
        _progressManager = s.makeProgressManager();
        _endGameProgressManager = s.makeProgressManager();
    }
    // Only a starting value: setCardProvider() can swap it until init() deals the level.
    _cardProvider = std::make_shared<model::DefaultCardProvider>();

    if (_endGameProgressManager) {
        _endGameProgressManager->addEventListener(
            config::RequestNames::LEVEL_FINISHED, [this](platform::Event& e) { onLevelFinishedReply(e.data()); },
            _lifetime);
        _endGameProgressManager->setRequestResponseEventName(config::RequestNames::LEVEL_FINISHED);
        // A won level's result is kept on the device until the server has it
        // and sent again by the session, so a failed report opens no popup
        // over the outro.
        _endGameProgressManager->setReportFailures(true);
    }

    // Only the first joker item and the first cards item of the shop are offered in a level.
    // Without a shop, or with an empty list, the item stays null and is registered with the view
    // as null.
    if (GlobalConfig::shop) {
        const auto& jockers = GlobalConfig::shop->jockerShopItemsDefinitions();
        const auto& cards = GlobalConfig::shop->cardsShopItemsDefinitions();
        _jockerShopItem = jockers.empty() ? nullptr : jockers.front();
        _cardsShopItem = cards.empty() ? nullptr : cards.front();
    }
    _currentView->registerShopItems(_cardsShopItem, _jockerShopItem);

    bus().execute(CommandNames::CUSTOMIZE_HUD_COMMAND, Value::object({{"sceneName", SceneNames::MINIGAME_SCENE}}));
    // _tip is still 0 at this point, so the HUD starts the level from zero and not from what an
    // earlier level sent.
    bus().dispatchEventWith(UPDATE_TIP, false, _tip);

    // Here the threshold sits under the "reward" key of the event's data, while in the combo
    // manager's two events below the data itself is the threshold.
    bus().addEventListener(
        COMBO_REWARD_ANIMATION_COMPLETE,
        [this](platform::Event& e) { onComboRewardAnimationComplete(e.data().get("reward").as<model::ComboThreshold>()); },
        _lifetime);
    // Listening begins at construction, before init() creates the view and lays out the cards, so
    // an event the view sends during that work is already heard.
    listenToView();

    // init() calls the combo manager without a null check and relies on it being made here.
    _undoManager = std::make_shared<manager::UndoManager>();
    _comboManager = std::make_shared<manager::ComboManager>();
    _comboManager->addEventListener(
        manager::ComboManager::GIVE_REWARD,
        [this](platform::Event& e) { onGiveRewardHandler(e.data().as<model::ComboThreshold>()); }, _lifetime);
    _comboManager->addEventListener(
        manager::ComboManager::REMOVE_REWARD,
        [this](platform::Event& e) { onRemoveRewardHandler(e.data().as<model::ComboThreshold>()); }, _lifetime);

    // Every level starts with at least one undo.
    if (GlobalConfig::player) {
        // Only a count of exactly 0 is topped up: a player with 0 undos starts with 1, a player
        // with 3 keeps 3.
        auto undo = GlobalConfig::player->getBooster(BoosterNames::UNDO_BOOSTER);
        if (undo && undo->value() == 0) undo->addBooster();
    }

    bus().addEventListener(ENABLE_BOOSTER, [this](platform::Event& e) { boosterEnabledHandler(e.data().asString()); },
                           _lifetime);
    bus().addEventListener(DISABLE_BOOSTER, [this](platform::Event& e) { boosterDisabledHandler(e.data().asString()); },
                           _lifetime);
    bus().addEventListener(EventNames::EXIT_GAME, [this](platform::Event&) { onExitGame(); }, _lifetime);

    // Attached here and detached in clean(); the two calls belong together.
    auto& clocks = manager::JugglerManager::instance();
    clocks.attach(clocks.minigame());

    // The tutorial receives the controller itself and may call back into it, so this comes after
    // the view, the managers and the listeners are in place.
    if (_tutorial) _tutorial->init(*this);

    // Counterpart of the "startDelay" that clean() sends.
    bus().execute(CommandNames::UPDATE_NOTIFICATIONS_COMMAND, Value::object({{"type", "stopDelay"}}));
    // The flag is static and outlives the controller, so a best score reported for an earlier
    // level has to be cleared before this one.
    SHARE_BEST_SCORE = false;
}

// Two small adapters do the registering: onView turns the event's data into a card view and calls
// a member function with it, onPlain ignores the data. The adapters capture locals by reference,
// which is fine only because they are used inside this method; the listeners they register hold
// their handlers by value.
void MinigameController::listenToView() {
    auto& events = _currentView->events();
    auto onView = [&](const char* name, void (MinigameController::*handler)(const CardViewPtr&)) {
        events.addEventListener(
            name, [this, handler](platform::Event& e) { (this->*handler)(IMinigameView::viewOf(e.data())); },
            _lifetime);
    };
    auto onPlain = [&](const char* name, std::function<void()> handler) {
        events.addEventListener(name, [handler = std::move(handler)](platform::Event&) { handler(); }, _lifetime);
    };
    onPlain(IMinigameView::BOARD_READY, [this] { onBoardReady(); });
    onPlain(IMinigameView::DECK_SELECTED, [this] { onDeckSelectedHandler(); });
    onView(IMinigameView::BOARD_CARD_SELECTED, &MinigameController::onBoardCardSelected);
    onView(IMinigameView::BOARD_CARD_HOVERED, &MinigameController::onBoardCardHoveredHandler);
    onView(IMinigameView::BOARD_CARD_UP, &MinigameController::onBoardCardUpHandler);
    onView(IMinigameView::BOARD_CARD_TO_HAND_ANIMATION_COMPLETED,
           &MinigameController::onBoardCardToHandAnimationCompletedHandler);
    onView(IMinigameView::JOCKER_SELECTED, &MinigameController::onJockerSelectedHandler);
    onPlain(IMinigameView::END_GAME, [this] { endGame(); });
    onPlain(IMinigameView::BUY_CARDS, [this] { onBuyCards(); });
    onPlain(IMinigameView::BUY_JOCKER, [this] { onBuyJocker(); });
    onPlain(IMinigameView::LOCK_INTERFACE, [this] { lockInterface(); });
    onPlain(IMinigameView::UNLOCK_INTERFACE, [this] { unlockInterface(); });
}

// The view interface is not itself a display object, so the cast yields null for a view without
// display, and callers such as clean() test for it.
std::shared_ptr<platform::display::DisplayObject> MinigameController::currentView() {
    return std::dynamic_pointer_cast<platform::display::DisplayObject>(_currentView);
}

void MinigameController::setCardProvider(std::shared_ptr<model::ICardProvider> provider) {
    // Null is ignored so that _cardProvider is never emptied: dealLevel() and initJockers() use it
    // without a check.
    if (provider) _cardProvider = std::move(provider);
}

// ------------------------------------------------------------ set-up

void MinigameController::init(const Value& data) {
    if (_cleaned || _initialised) {
        platform::Log::warn(LOG, "level controller started twice or after its clean; ignored");
        return;
    }
    // Set before the work starts, so a second init() arriving from within one of the calls below
    // is refused as well.
    _initialised = true;

    loadSounds();
    if (data.get("isNew").truthy())
        manager::MainAssetManager::instance().preloadAssetsBySceneName(SceneNames::MAP_SCENE,
                                                                       Value::object({{"notify", false}}));
    _currentView->createView();

    if (auto level = data.get("levelDefinition").as<model::LevelDefinition>())
        _levelDefinition = *level;
    else
        platform::Log::error(LOG, "level started without a level definition; dealing an empty level");
    // Comes after the definition has been stored, because the country name and level number are
    // read from it.
    if (_tutorial) _tutorial->update(_levelDefinition.countryName(), _levelDefinition.levelNumber());

    const Value& flags = data.get("softBoosters");
    // The list always has four entries, whatever the intro sent, so each soft booster has a
    // definite on or off state for the rest of the level.
    _softBoosters.assign(4, false);
    for (std::size_t i = 0; i < _softBoosters.size(); ++i) _softBoosters[i] = flags.at(i).truthy();
    _softBoosterPoints = softBooster(_softBoosters, BoosterNames::SOFT_BOOSTER_BLENDER);
    const int extraCards = autoPlayExtraCards(
        softBooster(_softBoosters, BoosterNames::SOFT_BOOSTER_CARDS) ? GameSettings::SOFT_BOOSTER_CARDS_ADD_AMOUNT : 0);

    // Needs the level definition and the extra card count from above, and must come before the
    // view is given the board, the hand card and the deck size.
    dealLevel(extraCards);
    initJockers(_levelDefinition.jockerAmount() + (softBooster(_softBoosters, BoosterNames::SOFT_BOOSTER_JOCKER)
                                                        ? GameSettings::SOFT_BOOSTER_JOCKER_AMOUNT
                                                        : 0));

    // The view gets only the first joker, or null when there is none; how many there are follows
    // separately through updateJockersCount().
    _currentView->initCardsView(_board, handCard(), _jockers.empty() ? nullptr : _jockers.front());
    _currentView->updateDeckView(static_cast<unsigned>(_deck.size()));
    _currentView->updateJockersCount(static_cast<unsigned>(_jockers.size()));

    // Initialised with the level before the points manager is made, since that one is built on
    // this objective manager and shares it.
    _objectiveManager = std::make_shared<manager::ObjectiveManager>();
    _objectiveManager->init(_levelDefinition, _softBoosters);
    _points = std::make_shared<manager::PointsManager>(_objectiveManager, _softBoosterPoints);
    _comboManager->init(_levelDefinition.combo1(), _levelDefinition.combo2());

    // A level time of 0 or less means an untimed level: _levelTimer stays null and each use of it
    // has to check.
    if (_levelDefinition.levelTime() > 0) {
        const std::int64_t seconds =
            static_cast<std::int64_t>(_levelDefinition.levelTime()) +
            (softBooster(_softBoosters, BoosterNames::SOFT_BOOSTER_SCALE) ? GameSettings::SOFT_BOOSTER_TIME_ADD : 0);
        // The milliseconds are computed in 64 bits and then limited to what 32 bits can hold: 90
        // seconds become 90000, while 3,000,000 seconds would be 3,000,000,000 and are cut to
        // 2,147,483,647. The clock is only made here; onBoardReady() starts it.
        _levelTimer = std::make_shared<manager::LevelTimer>(
            static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds * 1000, 0, INT32_MAX)));
        // The handler uses _points unchecked, so the points manager has to exist before this
        // listener is added.
        _levelTimer->addEventListener(
            manager::LevelTimer::TIMER_TICK, [this](platform::Event& e) { _points->timerTick(e.data()); }, _lifetime);
    }

    // The list is the controller's own, but its entries are shared pointers to the player's
    // boosters, so their counts are the player's. Without a player it stays empty and the HUD is
    // sent zeros.
    if (GlobalConfig::player) _boosters = GlobalConfig::player->boosters();
    sendBoosterCounts();

    // The loading screen goes only once the board, the counters and the boosters are set, so the
    // player does not see a half-built level.
    bus().execute(CommandNames::MANAGE_PRELOADER_COMMAND, Value::object({{"show", false}}));
    utils::Analytics::reportEvent(utils::Analytics::LEVELSTARTED,
                                  Value::object({{"level", _levelDefinition.globalLevelNumber()}}));

    // A board without cards has no deal to wait for.
    if (_board.empty()) onBoardReady();
}

void MinigameController::loadSounds() {
    // The loader may be unset or may return null. Either way the level still starts: the asset
    // name is collected and the sound is simply not added to its group.
    const auto& load = services().loadSound;
    std::vector<std::string> missing;
    auto& music = platform::sound::SoundManager::instance().group(MUSIC_GROUP);
    if (auto sound = load ? load(MUSIC) : nullptr) {
        music.addSound(MUSIC, sound);
        music.loop(MUSIC);
    } else {
        missing.push_back(MUSIC);
    }
    // Effects are stored under their id but fetched, and reported when absent, by asset name.
    auto& effects = effectsGroup();
    for (const auto& [id, asset] : effectSounds()) {
        if (auto sound = load ? load(asset) : nullptr)
            effects.addSound(id, sound);
        else
            missing.push_back(asset);
    }
    // One warning names all absent sounds together, in place of a log line for each.
    if (!missing.empty()) {
        std::string names;
        for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
        platform::Log::warn(LOG, "level sounds missing, played silently: " + names);
    }
}

void MinigameController::playSound(const std::string& id, double volume) const {
    // This check is what keeps a sound that could not be loaded silent: play() is not reached for
    // an id that was never added.
    if (effectsGroup().hasSound(id)) effectsGroup().play(id, volume);
}

void MinigameController::dealLevel(int extraCards) {
    // The level's card pool gives the number of board slots, and this number drives both the deck
    // size and the check at the end of the method.
    const auto boardCount = static_cast<unsigned>(_levelDefinition.cardsPool().size());
    const auto size = model::DifficultyBalance::computeDeckSize(_levelDefinition, boardCount, platform::Random::instance());
    // Decided together with the deck size and kept in a public member, so the later moves of the
    // level follow the same choice.
    forceFail = size.forceFail;
    // The deal gives the deck at least the hand card and lengthens a short shoe.
    model::CardDeal deal = model::CardDeal::deal(*_cardProvider, _levelDefinition, size.cards, extraCards);
    // The piles are moved out of the deal, so deal.board, deal.deck and deal.reserve must not be
    // read after this. The hand is settled last, with the other piles already in place should a
    // card have to be drawn for it.
    _board = std::move(deal.board);
    _deck = std::move(deal.deck);
    _reservedDeck = std::move(deal.reserve);
    _hand.clear();
    CardPtr hand = deal.hand ? deal.hand : getNextCard();
    if (!hand) {
        platform::Log::error(LOG, "the card provider gave no cards; the hand card comes from a fresh pack");
        hand = model::DefaultCardProvider::shuffleDec(model::DefaultCardProvider::orderedPacks(1)).back();
    }
    // The hand holds a card from here on, and handCard() returns this first element.
    _hand.push_back(hand);
    // A short board is logged and still played: with 28 slots and 25 cards the message says 25 of
    // 28 and the level goes on.
    if (_board.size() < boardCount)
        platform::Log::error(LOG, "the shoe filled " + std::to_string(_board.size()) + " of " +
                                      std::to_string(boardCount) + " board slots");
}

void MinigameController::initJockers(int count) {
    // The list is rebuilt from nothing, and a count of 0 or less leaves it empty. A null joker
    // from the provider is skipped, so there can be fewer than asked for; init() therefore reports
    // the list's size and not the requested count.
    _jockers.clear();
    for (int i = 0; i < count; ++i)
        if (auto jocker = _cardProvider->getNewJocker()) _jockers.push_back(jocker);
}

std::shared_ptr<model::Booster> MinigameController::findBooster(const std::string& name) const {
    // Returns the first entry of that in-game type; empty entries are stepped over.
    for (const auto& booster : _boosters)
        if (booster && booster->boosterIngameType() == name) return booster;
    return nullptr;
}

void MinigameController::sendBoosterCount(const std::string& name) const {
    // A booster the player does not have is sent as 0 and not left out, so the HUD cannot keep an
    // old count for it.
    const auto booster = findBooster(name);
    bus().dispatchEventWith(std::string(EventNames::UPDATE) + name, false,
                            Value::object({{"value", booster ? booster->value() : 0u}}));
}

void MinigameController::sendBoosterCounts() {
    // Walks the fixed list of names and not _boosters, so names without an entry in the player's
    // list are reported too.
    for (const char* name : BoosterNames::BOOSERS) sendBoosterCount(name);
}

// ------------------------------------------------------------ clean-up

void MinigameController::clean() {
    // Repeated calls do nothing. The flag set next also makes init() and onBoardReady() refuse to
    // run from now on.
    if (_cleaned) return;
    _cleaned = true;
    auto& clocks = manager::JugglerManager::instance();
    const auto& minigame = clocks.minigame();

    bus().execute(CommandNames::UPDATE_NOTIFICATIONS_COMMAND, Value::object({{"type", "startDelay"}}));
    // One token ties every listener of the controller (bus, view, managers,
    // facade) and every delayed call: resetting it drops them all at once.
    _lifetime.reset();
    // Takes the clock out before the parts below are torn down, so it does not drive calls into
    // half-cleaned objects.
    clocks.detach(minigame);
    if (_tutorial) _tutorial->clean();
    // Only this controller's reference goes. services() may still hold the same tutorial for the
    // next level, which is why it was cleaned explicitly just before.
    _tutorial.reset();

    if (_endGameProgressManager) _endGameProgressManager->clean();
    _endGameProgressManager.reset();
    if (_progressManager) _progressManager->clean();
    _progressManager.reset();
    if (_levelTimer) _levelTimer->clean();
    _levelTimer.reset();

    // The view is cleaned and taken off its parent, but the pointer is kept, so minigameView()
    // still returns it afterwards.
    _currentView->clean();
    if (auto display = currentView()) display->removeFromParent();
    if (_cardProvider) _cardProvider->clean();

    if (_comboManager) _comboManager->clean();
    _comboManager.reset();
    if (_undoManager) _undoManager->clean();
    _undoManager.reset();
    _deck.clear();
    _hand.clear();
    _reservedDeck.clear();
    _board.clear();
    _jockers.clear();
    _waitingRewardsQueue.clear();
    // Unlike the combo and undo managers, these two are cleaned but not released. After clean()
    // currentPoints() therefore still asks the points manager, while comboCount() answers 0 and
    // lastAction() null because their managers are gone.
    if (_objectiveManager) _objectiveManager->clean();
    if (_points) _points->clean();
    _jockerShopItem.reset();
    _cardsShopItem.reset();
    _purchases.reset();

    // The purge follows the cleaning of the view and the managers, so anything they might still
    // put on this clock on their way out is thrown away too. The second detach likewise covers a
    // clock attached again in between.
    minigame->purge();
    clocks.detach(minigame);

    auto& sounds = platform::sound::SoundManager::instance();
    // Empties the whole music group and not just this level's track.
    sounds.group(MUSIC_GROUP).removeAll();
    effectsGroup().removeAll();
}

// ------------------------------------------------------------ board view events

void MinigameController::onBoardReady() {
    // The call can come from the view's event or straight from init() for an empty board; only the
    // first one counts, and none after clean().
    if (_boardReady || _cleaned) return;
    _boardReady = true;
    _currentView->darkenBoardCards();
    startCheatListeners();
    enableControls(true);
    // Started here and not in init(), so the time the deal takes is not taken from the player.
    if (_levelTimer) _levelTimer->start();
    unlockInterface();
    // Comes last because the automatic player may move at once, which needs the controls enabled
    // and the input unlocked.
    autoPlayAdvance();
}

void MinigameController::enableControls(bool on) {
    _currentView->enableDeck(on);
    _currentView->enableBoard(on);
    _currentView->enableJocker(on);
}

void MinigameController::lockInterface() {
    // Locks are not counted: after two calls of lockInterface() a single unlockInterface() opens
    // the input again. The HUD's booster buttons lie outside the board view, so they are told
    // through the bus.
    _currentView->setTouchable(false);
    bus().dispatchEventWith(DISABLE_BOOSTER_VIEW);
}

void MinigameController::unlockInterface() {
    // Input stays locked for good once the level has ended.
    if (_levelEnded) return;
    _currentView->setTouchable(true);
    bus().dispatchEventWith(ENABLE_BOOSTER_VIEW);
}

void MinigameController::onBoardCardSelected(const CardViewPtr& view) {
    if (!view) return;
    // While a booster is armed a tap on a card is its target; the card is played onto the hand
    // only when none is.
    if (!_activatedBooster.empty())
        useBooster(view);
    else
        takeCardFromBoard(view);
}

void MinigameController::onBoardCardHoveredHandler(const CardViewPtr& view) {
    if (!view) return;
    // Set before the cover test below, so a covered card gets the level's sound group as well.
    view->setClickSoundGroup(SceneNames::MINIGAME);
    const CardPtr card = view->cardReference();
    // Covered cards are not highlighted, as they cannot be taken.
    if (!card || !_currentView->isCardOnTop(card)) return;
    // This booster works on a whole suit, so the highlight previews it: with the pointer on an
    // uncovered heart and three more hearts on the board, one of them covered, three cards light
    // up.
    if (_activatedBooster == BoosterNames::REMOVE_ALL_BOOSTER) {
        for (const auto& other : _currentView->boardCards()) {
            const CardPtr c = other->cardReference();
            if (c && c->cardSuit == card->cardSuit && _currentView->isCardOnTop(c)) _currentView->higlighCardView(other);
        }
    } else {
        _currentView->higlighCardView(view);
    }
}

void MinigameController::onBoardCardUpHandler(const CardViewPtr& view) {
    // Hovering may have lit several cards for this booster, so all highlights are cleared and the
    // view is not needed; otherwise only the card that was left is reset.
    if (_activatedBooster == BoosterNames::REMOVE_ALL_BOOSTER)
        _currentView->removeHighlightFromCards();
    else if (view)
        _currentView->removeHighlightFromCard(view);
}

// ------------------------------------------------------------ state

std::int32_t MinigameController::currentPoints() const { return _points ? _points->currentPoints() : 0; }

// Answers 0 once clean() has released the combo manager, so the HUD or a tool may still ask.
int MinigameController::comboCount() const { return _comboManager ? _comboManager->currentComboProgress() : 0; }

model::MinigameActionPtr MinigameController::lastAction() const {
    return _undoManager ? _undoManager->getLastAction(false) : nullptr;
}

void MinigameController::addPoints(int points) {
    // The points manager is made in init(); points added before that are dropped.
    if (_points) _points->addPoints(points);
}

}  // namespace quarryDeal::controller
