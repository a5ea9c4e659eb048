// Shared set-up of the level controller tests: fresh process-wide state, a
// root clock that carries the "minigame" clock, a seeded generator, virtual
// time, small fixture levels, a card source that deals known ranks, and
// recorders of the bus and of the sounds played.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Value.h"
#include "platform/sound/Sound.h"
#include "platform/sound/SoundManager.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/interfaces/IProgressManager.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/PurchaseManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/BoosterNames.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/testing/HeadlessMinigameView.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/view/popups/PopupFactory.h"
#include "support/RecordingMixer.h"

namespace minigame_test {

using quarryDeal::controller::MinigameController;
using quarryDeal::model::Card;
using quarryDeal::model::CardList;
using quarryDeal::model::CardPtr;
using quarryDeal::model::LevelDefinition;
using quarryDeal::testing::HeadlessMinigameView;

// Ranks by index: 0 ace ... 12 king, 13 joker.
enum Rank : unsigned { A = 0, R2, R3, R4, R5, R6, R7, R8, R9, R10, J, Q, K, JOKER };

// A card source that deals the given cards first, then `fill` cards.
class ScriptedCards : public quarryDeal::model::ICardProvider {
public:
    explicit ScriptedCards(std::vector<unsigned> ranks, unsigned fill = R7) : _ranks(std::move(ranks)), _fill(fill) {}
    CardList buildSuits(int deckCount, unsigned boardCount) override {
        CardList shoe;
        // A negative deckCount is clamped before the cast, which would otherwise turn it into a
        // huge size. The shoe never drops a scripted rank: deckCount -1 with 2 board cards and 3
        // ranks gives max(0 + 2, 3) = 3 cards.
        const std::size_t n = std::max<std::size_t>(static_cast<std::size_t>(std::max(deckCount, 0)) + boardCount,
                                                    _ranks.size());
        // Past the scripted ranks the cards take the fill rank. The suit follows the shoe position
        // alone, so cards 0 and 4 share suit 0; the hover test counts on this.
        for (std::size_t i = 0; i < n; ++i)
            shoe.push_back(std::make_shared<Card>(i < _ranks.size() ? _ranks[i] : _fill, static_cast<unsigned>(i % 4)));
        return shoe;
    }
    CardList generateNextCards() override {
        CardList pack;
        // One whole pack without jokers, suit by suit: i = 14 gives rank 14 % 13 = 1 and suit 14 /
        // 13 = 1.
        for (unsigned i = 0; i < 52; ++i) pack.push_back(std::make_shared<Card>(i % 13, i / 13));
        return pack;
    }
    // A new object on each call, so tests can tell two jokers apart by pointer although their rank
    // and suit are equal.
    CardPtr getNewJocker() override { return std::make_shared<Card>(JOKER, 0); }
    void clean() override {}

private:
    std::vector<unsigned> _ranks;
    unsigned _fill;
};

// One board slot of a fixture level, in design units.
struct Slot {
    double x = 0, y = 0;
    bool faceUp = true;
    bool goal = false;
    std::string special = "NONE";
};

// Tests fill this with designated initializers, which must name the fields in declaration order;
// moving a field here breaks the calls that name both it and a neighbour it has passed.
struct LevelSpec {
    std::vector<Slot> slots;
    int jokers = 0;
    int deckCards = 0;
    int levelTime = 0;
    int globalLevel = 1;
    std::string area = "area1";
    int levelNumber = 0;  // 0: the global number
    std::vector<int> objectives = {1, 1, 100, 0};
    platform::Value combo = {};  // {"first": [...], "second": [...]} or null
};

// Slots are listed in drawing order; their stacking indexes are spaced so
// that the parse has something to sort.
inline std::shared_ptr<LevelDefinition> makeLevel(const LevelSpec& spec) {
    platform::Value slots = platform::Value::array();
    // Runs from the last slot to the first, so the data arrives in the reverse of drawing order:
    // three slots are pushed with childIndex 6, 3, 0. The test in the loop head compares before it
    // decrements, so an empty level pushes nothing and the unsigned index never goes below zero
    // inside the body.
    for (std::size_t i = spec.slots.size(); i-- > 0;) {
        const Slot& s = spec.slots[i];
        slots.push(platform::Value::object({{"x", s.x},
                                            {"y", s.y},
                                            {"rotation", 0},
                                            {"childIndex", static_cast<int>(i * 3)},
                                            {"isFaceUp", s.faceUp},
                                            {"isObjective", s.goal},
                                            {"isSpecial", s.special != "NONE"},
                                            {"specialType", s.special},
                                            {"specialIndex", 0}}));
    }
    platform::Value objectives = platform::Value::array();
    for (int o : spec.objectives) objectives.push(o);
    platform::Value data = platform::Value::object({{"jokerValue", spec.jokers},
                                                    {"levelTime", spec.levelTime},
                                                    {"deckCards", spec.deckCards},
                                                    {"objectives", objectives}});
    // The key is left out altogether when the spec has no combo, so such a level is parsed as one
    // that does not define it.
    if (!spec.combo.isNull()) data.set("combo", spec.combo);
    auto level = std::make_shared<LevelDefinition>(slots, data);
    level->setCountryName(spec.area);
    level->setCountryID(0);
    // With levelNumber left at 0 and globalLevel 3 the level gets number 3. The name below is
    // built from the number read back from the level, so the number has to be set first and the
    // name becomes level_3.
    level->setLevelNumber(spec.levelNumber > 0 ? spec.levelNumber : spec.globalLevel);
    level->setGlobalLevelNumber(spec.globalLevel);
    level->setLevelName("level_" + std::to_string(level->levelNumber()));
    return level;
}

// Builds one row in the shape LevelSpec::combo expects: {"time", 0} becomes an object with bonus
// "time", value 0 and addCard false. Entry order is kept.
inline platform::Value comboRow(std::initializer_list<std::pair<const char*, int>> entries) {
    platform::Value row = platform::Value::array();
    for (const auto& [kind, value] : entries)
        row.push(platform::Value::object({{"bonus", kind}, {"value", value}, {"addCard", false}}));
    return row;
}

// The local progress store as the level's request facades see it: it keeps
// what it is asked and answers nothing.
class QuietStore : public quarryDeal::interfaces::IProgressManager {
public:
    struct Request {
        std::string name;
        platform::Value parameters;
    };
    std::vector<Request> requests;
    void setHandleSyncData(bool) override {}
    bool handleSyncData() const override { return false; }
    void setHandleErrors(bool) override {}
    bool handleErrors() const override { return true; }
    // No reply event is dispatched, so whatever waits for an answer stays pending; the purchase
    // test uses this to see the button locked. The second string and the flag are not recorded.
    void getData(const std::string& name, const std::string&, const platform::Value& parameters, bool) override {
        requests.push_back({name, parameters});
    }
    void setRequestResponseEventName(const std::string& name) override { _replyName = name; }
    std::string requestResponseEventName() const override { return _replyName; }
    void clean() override {}

private:
    std::string _replyName;
};

using qdtest::RecordingMixer;

// The services the controller talks to are process-wide and outlive a test, so SetUp resets them
// and TearDown drops what points back into the fixture. A derived fixture with its own SetUp has
// to call this one first.
class MinigameTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace qd = quarryDeal;
        // Kept so that TearDown can put the caller's log level back; the tests themselves show
        // warnings and worse.
        _stderrLevel = platform::Log::stderrLevel();
        platform::Log::setStderrLevel(platform::LogLevel::Warning);
        qd::event::GameEventDispatcher::resetForTests();
        qd::manager::JugglerManager::resetForTests();
        // Hangs the game's clocks on the root that advance() drives. Without it virtual time would
        // pass while flights and flips stood still.
        qd::manager::JugglerManager::instance().init(root);
        qd::config::GlobalConfig::resetToDefaults();
        qd::config::GameSettings::resetToDefaults();
        qd::model::DifficultyBalance::resetForTests();
        qd::utils::Analytics::resetForTests();
        MinigameController::resetServicesForTests();
        // Offline, with a store that keeps requests and answers nothing.
        qd::config::GlobalConfig::REMOTE = false;
        qd::manager::SaveProgressManager::LocalStore local;
        // The lambda reads the member when it is called, not now, and captures this. It must
        // therefore not outlive the fixture, which is why TearDown resets SaveProgressManager.
        local.instance = [this] { return store; };
        local.saveState = [](const platform::Value&) {};
        local.duplicateForOffline = [](const std::string&, const platform::Value&) {};
        local.savePurchasedItem = [](const platform::Value&) {};
        qd::manager::SaveProgressManager::setLocalStore(local);
        platform::Time::reset();
        // The same seed before each test keeps a shuffled deal independent of which tests ran
        // earlier.
        platform::Random::instance().seed(20240607);

        mixer = std::make_shared<RecordingMixer>();
        platform::sound::SoundManager::resetForTests();
        // Installed after the reset so that the recorder is the backend in force when the
        // controller starts its music; tests read mixer->plays from the first entry on.
        platform::sound::SoundManager::setBackendForTests(mixer);
        // Every sound asset is a few bytes that name it.
        MinigameController::services().loadSound = [](const std::string& asset) {
            return platform::sound::Sound::fromBytes(std::vector<std::uint8_t>(asset.begin(), asset.end()), asset);
        };

        qd::view::PopupFactory::instance().setOpener(
            [this](const std::string& name, const platform::Value& data, const std::string&) {
                // Popups are recorded and never built: the opener returns null, so tests look at
                // the name and data that were asked for.
                popups.push_back({name, data});
                return nullptr;
            });
        // A player that is still there is kept, so a test that depends on a value other than the
        // booster counts sets it itself, as the purchase test does with the hard currency.
        if (!qd::config::GlobalConfig::player)
            qd::config::GlobalConfig::player = std::make_shared<qd::model::Player>();
        // Counts go by booster index: booster_0 gets 2 and booster_3 gets 0. The zero matters,
        // since starting a level raises an empty booster_3 to 1.
        player()->setBoosters(makeBoosters({2, 1, 1, 0, 1}));
    }

    void TearDown() override {
        // The controller goes first, while the services it lets go of still stand. A test may
        // already have cleaned it or dropped it, so clean() has to bear a second call and the
        // pointer may be null here.
        if (controller) controller->clean();
        controller.reset();
        // The opener installed in SetUp captures this, and the factory lives on after the fixture;
        // an empty opener keeps it from calling into a destroyed test.
        quarryDeal::view::PopupFactory::instance().setOpener({});
        platform::sound::SoundManager::resetForTests();
        platform::sound::SoundManager::setBackendForTests(nullptr);
        MinigameController::resetServicesForTests();
        quarryDeal::manager::PurchaseManager::resetForTests();
        quarryDeal::manager::SaveProgressManager::resetForTests();
        quarryDeal::event::GameEventDispatcher::resetForTests();
        platform::Log::setStderrLevel(_stderrLevel);
    }

    static quarryDeal::event::GameEventDispatcher& bus() { return quarryDeal::event::GameEventDispatcher::instance(); }
    static std::shared_ptr<quarryDeal::model::Player> player() { return quarryDeal::config::GlobalConfig::player; }
    static std::vector<quarryDeal::model::BoosterPtr> makeBoosters(const std::vector<unsigned>& counts) {
        std::vector<quarryDeal::model::BoosterPtr> list;
        // The position in counts picks the name in BOOSERS, which is indexed without a range
        // check, so counts must not be longer than that list.
        for (std::size_t i = 0; i < counts.size(); ++i) {
            auto b = std::make_shared<quarryDeal::model::Booster>(quarryDeal::model::BoosterNames::BOOSERS[i]);
            b->initValue(counts[i]);
            list.push_back(b);
        }
        return list;
    }

    // Records the bus events of these names (commands by their command name).
    void listen(const std::vector<std::string>& names) {
        // Name and data are appended to one shared list, so the order of events with different
        // names can be checked as well, for example through heard.back().
        for (const auto& name : names)
            bus().addEventListener(
                name, [this](platform::Event& e) { heard.push_back({e.type(), e.data()}); }, busOwner);
    }
    void listenToCommands() {
        // All commands travel under one event name, so the entry is filed under the command field
        // of its data; the whole data is kept beside it.
        bus().addEventListener(
            quarryDeal::event::GameEventDispatcher::UPDATE_GAME_MANAGER,
            [this](platform::Event& e) { commands.push_back({e.data().get("command").asString(), e.data()}); },
            busOwner);
    }
    std::size_t heardCount(const std::string& name) const {
        return static_cast<std::size_t>(
            std::count_if(heard.begin(), heard.end(), [&](const auto& h) { return h.first == name; }));
    }
    // Searches from the newest entry back and gives null when the event was never heard. The
    // pointer leads into the heard vector, so it must be used before another event is recorded or
    // the list is cleared.
    const platform::Value* lastHeard(const std::string& name) const {
        for (auto it = heard.rbegin(); it != heard.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }

    // Virtual time and the root clock move on together.
    void advance(double seconds) {
        // Time moves in whole frames of 1/60 s, so a wait is rounded up: 0.5 s takes 30 steps and
        // 0.51 s takes 31. The small margin in the loop keeps the rounding error of the summed
        // steps from adding one more frame.
        const double step = 1.0 / 60.0;
        for (double t = 0; t < seconds - 1e-9; t += step) {
            // The global time counts in milliseconds and the clock in seconds. Time goes first, so
            // callbacks run by the clock already see the new moment.
            platform::Time::advance(step * 1000.0);
            root->advanceTime(step);
        }
    }

    // Makes the controller on a headless board view, deals the level with
    // the scripted cards (none: the default shuffled shoe) and lets the deal
    // run to its end.
    MinigameController& start(const LevelSpec& spec, std::vector<unsigned> ranks = {}, unsigned fill = R7,
                              std::vector<bool> softBoosters = {false, false, false, false}, bool waitForDeal = true) {
        // A second call in one test replaces level, view and controller, so the caller cleans the
        // running controller beforehand, as the seeded deal test does. The objects stay in the
        // fixture because the tests read them directly.
        level = makeLevel(spec);
        view = makeView ? makeView() : std::make_shared<HeadlessMinigameView>();
        controller = std::make_shared<MinigameController>(view);
        // Has to come before init(), which deals from the provider. The first ranks go to the
        // board slots in order, the next one to the hand and the following ones to the deck, so
        // {5, 9, 4} on two slots puts a 4 in the hand.
        if (!ranks.empty()) controller->setCardProvider(std::make_shared<ScriptedCards>(std::move(ranks), fill));
        platform::Value flags = platform::Value::array();
        for (bool b : softBoosters) flags.push(b);
        controller->init(platform::Value::object(
            {{"levelDefinition", platform::Value::ref<LevelDefinition>(level)}, {"softBoosters", flags}}));
        // The deal takes longer with more cards, so the wait grows with the slots: 5 slots give
        // 1.0 + 0.4 = 1.4 s. Pass waitForDeal = false to look at the state right after init().
        if (waitForDeal) advance(1.0 + 0.08 * static_cast<double>(spec.slots.size()));
        return *controller;
    }

    // The board card dealt into slot i (the level's drawing order).
    CardPtr slot(std::size_t i) const { return dealt.at(i); }
    // Copies the board before any move. Taken cards leave the controller's board and shift the
    // indexes there, while slot(i) keeps naming the same card. Without this call slot() throws,
    // since the list is empty.
    void rememberDeal() { dealt = controller->board(); }

    // A tap on a board card through the view, then time for its motions.
    bool tap(const CardPtr& card, double wait = 0.5) {
        // The result says whether the view passed the tap on, not whether the card was played: a
        // card that does not match still gives true. The clock moves on in both cases.
        const bool heardIt = view->tapBoardCard(card);
        advance(wait);
        return heardIt;
    }
    bool tapDeck(double wait = 0.5) {
        const bool heardIt = view->tapDeck();
        advance(wait);
        return heardIt;
    }

    std::shared_ptr<platform::anim::Juggler> root = std::make_shared<platform::anim::Juggler>("root");
    std::shared_ptr<RecordingMixer> mixer;
    std::shared_ptr<QuietStore> store = std::make_shared<QuietStore>();
    std::shared_ptr<LevelDefinition> level;
    std::shared_ptr<HeadlessMinigameView> view;
    // The board view start() makes (none: a plain headless board view).
    std::function<std::shared_ptr<HeadlessMinigameView>()> makeView;
    std::shared_ptr<MinigameController> controller;
    CardList dealt;
    std::vector<std::pair<std::string, platform::Value>> heard;
    std::vector<std::pair<std::string, platform::Value>> commands;
    std::vector<std::pair<std::string, platform::Value>> popups;
    platform::Lifetime busOwner;

private:
    platform::LogLevel _stderrLevel = platform::LogLevel::Info;
};

}  // namespace minigame_test
