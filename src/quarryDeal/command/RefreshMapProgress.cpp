/*
 * Fetches the level progress of an area, patches the map model with it and, if asked, schedules
 * the change to the map scene. execute makes one Execution per call, with its own facade and
 * listener; onReply marks it answered, updates the model from the server or the device, and passes
 * the area to openMapLater. Answered executions stay in _executions until the next execute or
 * clean, so the scans over the list test the answered flag. _returnArea is shared by all
 * executions and holds the one pending way back to the map.
 */
#include "quarryDeal/command/RefreshMapProgress.h"

#include <algorithm>
#include <utility>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/OfflineProgressManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/utils/RemoteDataParser.h"

namespace quarryDeal::command {

using config::GlobalConfig;
using platform::Value;

RefreshMapProgress::RefreshMapProgress() = default;

RefreshMapProgress::~RefreshMapProgress() { clean(); }

// The size of _executions would be too high, as answered entries remain in it until dropAnswered
// runs.
std::size_t RefreshMapProgress::waitingCount() const {
    return static_cast<std::size_t>(std::count_if(_executions.begin(), _executions.end(),
                                                  [](const auto& e) { return !e->answered; }));
}

void RefreshMapProgress::execute(const Value& message) {
    dropAnswered();
    const std::string area = message.get("currentCountry").asString();
    auto execution = std::make_unique<Execution>();
    execution->area = area;
    execution->changeScene = config::ParseHelper::parseBoolean(config::ParseHelper::parse(message, "changeScene", true));
    execution->facade = std::make_unique<manager::SaveProgressManager>();
    // Every outcome comes back here: the way back to the map never hangs on
    // an error the facade would keep to itself.
    execution->facade->setHandleErrors(false);
    const std::string replyName = std::string(config::SaveProgressEvents::SAVE_PROGRESS_DONE) + "_" + area;
    execution->facade->setRequestResponseEventName(replyName);
    // A server that cannot be reached leaves the map on the device's progress
    // rather than behind the loading screen.
    execution->facade->setReportFailures(true);
    // The reference stays valid while the vector grows or the pointer is moved into it, because
    // the Execution itself lives on the heap.
    Execution& current = *execution;
    execution->facade->addEventListener(
        replyName, [this, &current](platform::Event& e) { onReply(current, e.type(), e.data()); },
        execution->lifetime);
    // Stored before getData, since a reply can arrive inside that call and onReply looks for its
    // execution in the list.
    _executions.push_back(std::move(execution));
    current.facade->getData(config::RequestNames::GET_COUNTRY_PROGRESS, "POST",
                            Value::object({{"country_id", area}}));
}

void RefreshMapProgress::onReply(Execution& execution, const std::string& eventName, const Value& replyData) {
    if (execution.answered) return;
    // Set at once, so a second reply is ignored and the scan for a later waiting execution passes
    // over this one.
    execution.answered = true;
    execution.lifetime.reset();
    const Value reply = replyData;
    // Cutting at the first "_" keeps underscores that belong to the area:
    // "saveProgressDone_north_2" gives "north_2". A name without "_" gives an empty area.
    const auto cut = eventName.find('_');
    const std::string area = cut == std::string::npos ? std::string() : eventName.substr(cut + 1);

    const Value& ex = reply.get("ex");
    auto& local = manager::OfflineProgressManager::getInstance();
    // The type test keeps a reply without ex from passing as a success; such a reply goes on to
    // the device's progress or to the plain warning.
    if ((ex.isNumber() || ex.isString()) && ex.asNumber(-1) == 0 && GlobalConfig::mapData) {
        // A won level the server does not have yet shows all the same.
        const Value levels = local.withKeptResults(area, reply.get("res").get("levels"));
        utils::RemoteDataParser::updateLevelData(area, levels, *GlobalConfig::mapData, levels);
    } else if (GlobalConfig::mapData && local.hasKeptResults(area)) {
        platform::Log::warn("scenes", "the progress of " + area + " was not given; the map shows the device's");
        // Taken when the server gave nothing usable but the device holds results for this area:
        // the stored levels are merged with those results and drawn as if they had been fetched.
        // Without kept results the model is not touched.
        const Value levels = local.withKeptResults(area, local.gameProgress().get("x_countries").get(area));
        utils::RemoteDataParser::updateLevelData(area, levels, *GlobalConfig::mapData, levels);
    } else {
        platform::Log::warn("scenes", "the progress of " + area + " was not given (" + reply.toJsonText() +
                                          "); the map keeps what it knows");
    }
    if (!execution.changeScene) return;
    // A later execution that also leads back to the map takes the way back.
    const auto self =
        std::find_if(_executions.begin(), _executions.end(), [&](const auto& e) { return e.get() == &execution; });
    // Searching from self + 1 makes just later executions count. If "a" and then "b" both ask for
    // the map and "a" is answered first, it returns here and the reply for "b" opens the map.
    if (self != _executions.end() &&
        std::any_of(self + 1, _executions.end(), [](const auto& e) { return e->changeScene && !e->answered; }))
        return;
    openMapLater(area);
}

void RefreshMapProgress::openMapLater(const std::string& area) {
    // A non-empty _returnArea means a call is already scheduled, so a further request just
    // replaces the area. "a" and then "b" in the same turn give one scene change, to "b".
    const bool due = !_returnArea.empty();
    _returnArea = area;
    if (due) return;
    platform::app::Application::instance().callLater(
        [this] {
            // Emptied before the scene change, so a request made during that change schedules a
            // call of its own instead of counting as already due. An empty area opens nothing.
            const std::string to = std::exchange(_returnArea, std::string());
            if (to.empty()) return;
            platform::Log::info("scenes", std::string("scene: ") + config::SceneNames::MAP_SCENE + " " + to);
            event::GameEventDispatcher::instance().executeChangeSceneCommand(config::SceneNames::MAP_SCENE, {},
                                                                             Value::object({{"currentCountry", to}}));
        },
        _lifetime);
}

// The facades are let go here rather than in onReply, because a reply can come from inside
// getData, while its facade is still on the call stack.
void RefreshMapProgress::dropAnswered() {
    for (auto& e : _executions)
        if (e->answered && e->facade) e->facade->clean();
    _executions.erase(std::remove_if(_executions.begin(), _executions.end(), [](const auto& e) { return e->answered; }),
                      _executions.end());
}

void RefreshMapProgress::clean() {
    // Resetting _lifetime cancels the scheduled call, so _returnArea must be cleared with it: left
    // filled, it would make openMapLater believe a call is still due and the map would not open.
    _lifetime.reset();
    _returnArea.clear();
    for (auto& e : _executions) {
        e->lifetime.reset();
        if (e->facade) e->facade->clean();
    }
    _executions.clear();
}

}  // namespace quarryDeal::command
