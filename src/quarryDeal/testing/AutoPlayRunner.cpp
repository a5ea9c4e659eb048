/*
 * Turns a seed configuration into a list of playable levels, then plays a chosen one without a
 * screen and tallies the outcome. The constructor fills process-wide configuration, so runners
 * alive together share it. play() resets the shared bus, clocks, virtual time and random
 * generator, builds the automatic player, view, controller and reward flights in that order, and
 * steps the clock until the level ends or PLAY_LIMIT_S is reached. The results are read from the
 * controller just before it is cleaned. After an error levels() is empty, so check ok() first.
 */
#include "quarryDeal/testing/AutoPlayRunner.h"

#include <algorithm>

#include "platform/anim/Juggler.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/controller/MinigameController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/LevelTimer.h"
#include "quarryDeal/manager/ObjectiveManager.h"
#include "quarryDeal/manager/UndoManager.h"
#include "quarryDeal/model/Booster.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/testing/ComboRewardFlights.h"
#include "quarryDeal/testing/HeadlessMinigameView.h"
#include "quarryDeal/utils/RemoteDataParser.h"
#include "quarryDeal/view/popups/PopupFactory.h"

namespace quarryDeal::testing {

using controller::MinigameController;
using platform::Value;

AutoPlayRunner::AutoPlayRunner(const Value& config) {
    // Checked before the resets below, so a configuration of the wrong kind leaves the global
    // settings as they were.
    if (!config.isObject()) {
        _error = "the seed configuration is not a JSON object";
        return;
    }
    // These globals outlive a runner. Without the resets, values left by an earlier runner could
    // mix with this seed's.
    config::GlobalConfig::resetToDefaults();
    config::GameSettings::resetToDefaults();
    model::DifficultyBalance::resetForTests();
    utils::RemoteDataParser::parseGameSettings(config.get("x_settings"));
    const auto map = utils::RemoteDataParser::parseInitMapData(config.get("x_countries"), config.get("x_countries"));
    config::GlobalConfig::mapData = map;
    config::GlobalConfig::shop = utils::RemoteDataParser::parseShopItem(config.get("x_shop_items"));
    if (const auto& player = config::GlobalConfig::player) {
        player->setBoosters(utils::RemoteDataParser::parseHardBoostersData(config.get("x_boosters")));
        // The order matters: the inventory is applied to the booster list that setBoosters has
        // just installed, and the counts are saved after that, so they include it. Without a
        // player the counts stay empty and play() restores nothing.
        utils::RemoteDataParser::applyInventory(config.get("x_inventory"), player->boosters());
        // A null booster still adds a 0, which keeps the index here equal to the index in
        // player->boosters(); play() pairs the two by position.
        for (const auto& booster : player->boosters()) _boosterCounts.push_back(booster ? booster->value() : 0);
    }
    if (!map || map->countries().empty()) {
        _error = "the seed configuration has no areas";
        return;
    }
    for (const auto& area : map->countries()) {
        if (!area) continue;
        for (std::size_t i = 0; i < area->levels().size(); ++i) {
            const auto& record = area->levels()[i];
            if (!record) continue;
            SeedLevel level;
            level.area = area->countryName();
            level.areaOrder = static_cast<int>(area->countryID());
            // The number comes from the position in the area, not from how many levels were kept.
            // With a null record at index 1 of three, the levels listed are numbered 1 and 3.
            level.levelNumber = static_cast<int>(i + 1);
            level.globalLevel = static_cast<int>(record->globalLevelNum());
            level.levelName = record->levelName();
            // Built once here and held by a shared pointer, so repeated plays of a level hand the
            // same definition object to their controllers.
            level.definition =
                std::make_shared<model::LevelDefinition>(record->cardsDefinition(), record->levelData());
            level.definition->setCountryName(level.area);
            level.definition->setCountryID(level.areaOrder);
            level.definition->setLevelNumber(level.levelNumber);
            level.definition->setLevelName(level.levelName);
            level.definition->setGlobalLevelNumber(level.globalLevel);
            _levels.push_back(std::move(level));
        }
    }
}

// play() leaves its stubs in the global services and the popup factory. Taking them out here keeps
// them from reaching whatever runs in the process next.
AutoPlayRunner::~AutoPlayRunner() {
    MinigameController::resetServicesForTests();
    view::PopupFactory::instance().setOpener({});
}

LevelPlay AutoPlayRunner::play(const SeedLevel& level, std::uint64_t seed, AutoPlay::Switches switches) {
    LevelPlay out;
    if (!level.definition) return out;

    // The same start for every play.
    event::GameEventDispatcher::resetForTests();
    auto& clocks = manager::JugglerManager::instance();
    // The clocks are reset before init() hangs them under a new root, and this must happen before
    // the view is made: without a clock of its own, the view takes the manager's "minigame" clock
    // at construction and keeps it.
    manager::JugglerManager::resetForTests();
    auto root = std::make_shared<platform::anim::Juggler>("root");
    clocks.init(root);
    platform::Time::reset();
    // Seeded before the controller exists, so random draws made while it is built and the level is
    // dealt follow the seed too.
    platform::Random::instance().seed(seed);
    if (const auto& player = config::GlobalConfig::player) {
        const auto& boosters = player->boosters();
        // Bounded by both sizes, in case the player's booster list no longer has the length it had
        // when the counts were saved.
        for (std::size_t i = 0; i < boosters.size() && i < _boosterCounts.size(); ++i)
            if (boosters[i]) boosters[i]->initValue(_boosterCounts[i]);
    }
    // Nothing leaves the run: no request, purchase, sound, tutorial or popup.
    auto& services = MinigameController::services();
    services.makeProgressManager = nullptr;
    services.purchases = nullptr;
    services.tutorial = nullptr;
    services.updateUserPosition = nullptr;
    // The loader hands back a null sound, and the popup opener below a null popup, so callers get
    // an answer without anything being played or opened.
    services.loadSound = [](const std::string&) { return std::shared_ptr<platform::sound::Sound>(); };
    view::PopupFactory::instance().setOpener(
        [](const std::string&, const Value&, const std::string&) { return std::shared_ptr<view::BasePopup>(); });

    // A new player, as after the level intro of a first attempt.
    auto autoPlay = std::make_shared<AutoPlay>(switches);
    autoPlay->gameEnded = false;
    autoPlay->levelAttempts = 1;
    autoPlay->lastLevelAttempted = level.levelNumber;
    // The slot is filled only while the controller is constructed and emptied right after, so this
    // automatic player cannot be picked up from the services by a controller made later.
    services.autoPlay = autoPlay;
    auto view = std::make_shared<HeadlessMinigameView>();
    auto controller = std::make_shared<MinigameController>(view);
    services.autoPlay = nullptr;

    // Made after the bus reset, which would otherwise affect its listeners, and before init(), so
    // that a reward announced during init is already heard.
    ComboRewardFlights hud;

    controller->init(Value::object({{"levelDefinition", Value::ref<model::LevelDefinition>(level.definition)},
                                    {"softBoosters", Value::array({false, false, false, false})}}));
    out.steered = controller->forceFail;

    const auto& minigame = clocks.minigame();
    double t = 0;
    while (t < PLAY_LIMIT_S && !controller->levelEnded()) {
        // The two clocks take different units: Time is advanced in milliseconds (0.1 s gives 100)
        // and the juggler in seconds. They must move by the same amount in each step.
        platform::Time::advance(STEP_S * 1000.0);
        root->advanceTime(STEP_S);
        t += STEP_S;
        // The advance above may have ended the level or paused it; the automatic player is not
        // pushed in either case, though time keeps counting towards the limit.
        if (controller->levelEnded() || !controller->playing()) continue;
        // The level clock's sampling is always on the clock; anything else is a motion.
        std::size_t waiting = minigame->size();
        const auto& timer = controller->levelTimer();
        // With only the sampling on the clock, size() is 1 and waiting becomes 0, so the player is
        // pushed. With a card flight as well it is 2, waiting stays 1 and the step passes.
        if (timer && timer->isSampling() && waiting > 0) --waiting;
        if (waiting == 0) autoPlay->unstick();
    }

    out.ended = controller->levelEnded();
    out.seconds = t;
    out.points = controller->currentPoints();
    // A play that was given up keeps won = false and stars = 0, because the objectives are read
    // only for a level that ended.
    if (const auto& objectives = controller->objectiveManager(); out.ended && objectives) {
        out.won = objectives->isWinGameObjectiveFulfilled();
        const auto stars = objectives->objeciveArrayRsult();
        // Counts the entries equal to 1, so a result of 1, 0, 1 gives two stars.
        if (out.won) out.stars = static_cast<int>(std::count(stars.begin(), stars.end(), 1));
    }
    // Moves are counted from the undo history. An action may have several of these fields set, so
    // the order decides: a special comes first, then a joker, a deck card and a board card, and an
    // action adds to one counter at most.
    if (const auto& undo = controller->undoManager())
        for (const auto& action : undo->actions()) {
            if (!action->special.empty())
                ++out.burns;
            else if (action->jockerCard)
                ++out.jockers;
            else if (action->deckCard)
                ++out.draws;
            else if (action->boardCad)
                ++out.cardsTaken;
        }
    // Must come after the reads above, since the points, objectives and undo history belong to the
    // controller.
    controller->clean();
    return out;
}

}  // namespace quarryDeal::testing
