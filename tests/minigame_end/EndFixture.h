// The level controller tests of the end of a level, special cards and
// boosters, on top of the level controller fixture: popups that stay open
// until the test closes them, a recording advertising service, the local
// store's direct operations recorded, a progress model of small areas with
// a coin table, and helpers for booster taps and the requests sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "minigame/MinigameFixture.h"
#include "platform/ads/AdvertisingService.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/model/CountryData.h"
#include "quarryDeal/model/LevelData.h"
#include "quarryDeal/model/LocalStoreLink.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/SpecialTypes.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace minigame_test {

namespace qd = quarryDeal;
using qd::model::SpecialTypes;

// A test starts a level with startAt, drives it through the bus or the board view, and then reads
// what was recorded: the store's requests, the commands, the popups opened, the local store calls
// and the silver differences. Much of this is hooked into process-wide objects, so what SetUp
// changes has to be undone in TearDown.
class EndTest : public MinigameTest {
protected:
    // One opening of a popup. The entry stays in the list after the popup has been closed, so a
    // test can close it a second time.
    struct OpenPopup {
        std::string name;
        platform::Value data;
        std::shared_ptr<qd::view::BasePopup> popup;
    };

    // The base goes first, because the store and the player used below belong to it.
    void SetUp() override {
        MinigameTest::SetUp();
        // Table tests run SetUp and TearDown once per case.
        heard.clear();
        commands.clear();
        store->requests.clear();
        opened.clear();
        localRequests.clear();
        silverDiffs.clear();
        dealt.clear();
        // A static counter that outlives the controller. Without the reset, the losses of an
        // earlier test would shift the turn on which an interstitial shows.
        MinigameController::adsCounter = 0;
        qd::model::LevelData::resetForTests();
        // The test and the service share this object, so calls made through the service can be
        // read from `ads`.
        ads = std::make_shared<platform::ads::RecordingAdvertising>(true);
        platform::ads::AdvertisingService::setInstance(ads);
        qd::view::PopupFactory::instance().setOpener(
            [this](const std::string& name, const platform::Value& data, const std::string&) {
                // The popup is a real one that nothing closes by itself. The controller gets the
                // same object the list keeps, so an event sent on the listed popup reaches the
                // controller's listeners.
                auto popup = std::make_shared<qd::view::BasePopup>(data);
                opened.push_back({name, data, popup});
                return popup;
            });
        qd::model::LocalStoreLink::Operations local;
        // Only the name of the operation is kept. Nothing answers it and its data is dropped.
        local.getData = [this](const std::string& name, const platform::Value&) { localRequests.push_back(name); };
        local.saveOfflineSCDiff = [this](std::int64_t delta) { silverDiffs.push_back(delta); };
        // Set so that the operation is there to be called. Its value is ignored, unlike that of
        // the SC difference above.
        local.saveOfflineHCDiff = [](std::int64_t) {};
        qd::model::LocalStoreLink::setOperations(local);
        // Two areas of three levels: level 3 of area1 is the last of its area, and level 3 of
        // area2 the last of the game.
        makeMap(2, 3);
        // Ids that differ from the "booster_N" names, so a request that carried the name in place
        // of the id would be noticed.
        for (std::size_t i = 0; i < qd::model::BoosterNames::BOOSERS.size(); ++i)
            player()->boosters()[i]->setDbID("db" + std::to_string(i));
        // The starting amounts that the tests reckon from: a life given back makes 5, and coins
        // are added to 1000.
        player()->setLives(4);
        player()->setSoftCurrency(1000);
    }

    void TearDown() override {
        // The base's teardown runs while the popups and services below still exist, so whatever it
        // lets go of can still reach them.
        MinigameTest::TearDown();
        for (auto& p : opened) p.popup.reset();
        opened.clear();
        platform::ads::AdvertisingService::resetForTests();
        // The operations set in SetUp capture this fixture, so they must not stay behind when it
        // is gone.
        qd::model::LocalStoreLink::resetForTests();
        // Tests change these settings directly, for example the shop or the area unlock delay, and
        // the values are static.
        qd::config::GlobalConfig::resetToDefaults();
        qd::config::GameSettings::resetToDefaults();
        qd::model::LevelData::resetForTests();
        MinigameController::adsCounter = 0;
        MinigameController::SHARE_BEST_SCORE = false;
    }

    // `areas` areas of `levels` levels each; every level pays 20 silver
    // coins per star on the first win and 10 later on.
    void makeMap(std::size_t areas, std::size_t levels) {
        auto map = std::make_shared<qd::model::MapData>();
        // The table is static and rows are appended below, so rows left from an earlier map would
        // push the new ones out of step with their levels.
        qd::config::GameSettings::COMPLETED_LEVEL_REWARDS.clear();
        for (std::size_t a = 0; a < areas; ++a) {
            auto area = std::make_shared<qd::model::CountryData>();
            // Ids count from 0 and names from 1: the area with id 0 is "area1".
            area->setCountryID(static_cast<std::uint32_t>(a));
            area->setCountryName("area" + std::to_string(a + 1));
            auto& table = qd::config::GameSettings::COMPLETED_LEVEL_REWARDS[area->countryName()];
            for (std::size_t l = 0; l < levels; ++l) {
                auto record = std::make_shared<qd::model::LevelData>();
                record->setCountryLevelNum(static_cast<std::uint32_t>(l + 1));
                // Numbers run on through the areas. With 3 levels each, level 3 of area2 gets 1 *
                // 3 + 2 + 1 = 6.
                record->setGlobalLevelNum(static_cast<std::uint32_t>(a * levels + l + 1));
                record->setLevelName("level_" + std::to_string(l + 1));
                area->levels().push_back(record);
                table.push_back({{{20, qd::config::GameSettings::SOFT_CURRENCY}},
                                 {{10, qd::config::GameSettings::SOFT_CURRENCY}}});
            }
            map->countries().push_back(area);
        }
        qd::config::GlobalConfig::mapData = map;
    }
    // `number` counts from 1. The area and the level must be on the map, since neither lookup is
    // checked.
    std::shared_ptr<qd::model::LevelData> record(const std::string& area, int number) const {
        return qd::config::GlobalConfig::mapData->getCountryDataByName(area)->getLevel(number);
    }

    // Starts a level as level `number` of `area` (its global number follows the map).
    MinigameController& startAt(const std::string& area, int number, LevelSpec spec, std::vector<unsigned> ranks,
                                unsigned fill = R7) {
        auto& map = *qd::config::GlobalConfig::mapData;
        // These three fields are overwritten, so callers fill in just the rest of the spec.
        // startAt("area2", 3, ...) gives global level 6.
        spec.area = area;
        spec.levelNumber = number;
        spec.globalLevel = static_cast<int>(record(area, number)->globalLevelNum());
        // The map's current area is set before the start, so the map and the spec name the same
        // area when the level begins.
        map.setCurrentCountryId(map.getCountryId(area));
        return start(spec, std::move(ranks), fill);
    }

    // ---- requests and commands
    std::vector<QuietStore::Request> requestsNamed(const std::string& name) const {
        // Copies, in the order sent, so the result stays good when the store's list is cleared.
        std::vector<QuietStore::Request> found;
        for (const auto& r : store->requests)
            if (r.name == name) found.push_back(r);
        return found;
    }
    std::vector<platform::Value> commandsNamed(const std::string& name) const {
        std::vector<platform::Value> found;
        for (const auto& [command, data] : commands)
            if (command == name) found.push_back(data);
        return found;
    }
    // Names in the order heard, for tests that check a whole sequence of commands.
    std::vector<std::string> commandNames() const {
        std::vector<std::string> names;
        for (const auto& c : commands) names.push_back(c.first);
        return names;
    }
    std::size_t localCount(const std::string& name) const {
        return static_cast<std::size_t>(std::count(localRequests.begin(), localRequests.end(), name));
    }

    // ---- popups
    const OpenPopup* popupNamed(const std::string& name) const {
        // Finds the first popup opened under the name. The pointer leads into `opened`, so it is
        // good until another popup is opened or the list is cleared.
        for (const auto& p : opened)
            if (p.name == name) return &p;
        return nullptr;
    }
    void closePopup(const std::string& name) {
        const OpenPopup* p = popupNamed(name);
        // A failed ASSERT leaves this helper only. The test that called it goes on.
        ASSERT_NE(p, nullptr) << name << " is not open";
        // Closing is just this event: the controller goes on from it, and the entry stays listed.
        // A listener may open the next popup during the call.
        p->popup->dispatchEventWith(qd::view::BasePopup::POPUP_HIDDEN, false,
                                    platform::Value::object({{"exit", "ok"}, {"resultData", {}}}));
    }
    // The "LevelFinished" reply as the store gives it.
    void replyLevelFinished(const platform::Value& res) {
        store->dispatchEventWith("LevelFinished", false, platform::Value::object({{"ex", 0}, {"res", res}}));
    }

    // ---- boosters
    void arm(const std::string& booster) {
        // booster_3 and booster_4 act on this event alone. The other three wait for a card to be
        // tapped.
        bus().dispatchEventWith(MinigameController::ENABLE_BOOSTER, false, booster);
    }
    // Arms the booster and taps the card with it.
    void useOn(const std::string& booster, const CardPtr& card, double wait = 0.5) {
        // The order matters, since the tap on an unarmed board would be an ordinary move. The
        // tap's result is ignored because refused targets are used here too. A `wait` of 0 lets a
        // test look before any time has passed.
        arm(booster);
        view->tapBoardCard(card);
        advance(wait);
    }
    // `slot` is the booster's index, as in "booster_N", and has nothing to do with the slots of
    // the board.
    unsigned count(unsigned slot) const { return player()->boosters()[slot]->value(); }

    std::shared_ptr<platform::ads::RecordingAdvertising> ads;
    std::vector<OpenPopup> opened;
    std::vector<std::string> localRequests;
    // One entry per call, so the length shows how often coins were recorded and not only how many.
    std::vector<std::int64_t> silverDiffs;
};

}  // namespace minigame_test
