/*
 * Runs a self-renewing poll: startDelay arms a delayed call, poll sends the count request, and
 * onCountReply arms the next one before deciding whether to fetch the list. Transfer failures
 * arrive as a separate event, which sets a flag that the next reply uses up. The listeners are
 * built once and moved from facade to facade.
 */
#include "quarryDeal/command/UpdateNotificationsCommand.h"

#include "platform/core/Log.h"
#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/RequestNames.h"
#include "quarryDeal/config/SaveProgressEvents.h"
#include "quarryDeal/controller/stand_in/StandInSceneController.h"
#include "quarryDeal/event/EventNames.h"
#include "quarryDeal/event/GameEventDispatcher.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/SingleNotification.h"

namespace quarryDeal::command {

using config::GlobalConfig;
using config::RequestNames;
using platform::Value;

namespace {
constexpr const char* LOG = "notifications";
}

UpdateNotificationsCommand::UpdateNotificationsCommand() {
    _countListener.set([this](platform::Event& e) { onCountReply(e.data()); });
    _listListener.set([this](platform::Event& e) { onListReply(e.data()); });
    _failureListener.set([this](platform::Event&) { _transferFailed = true; });
    // _lifetime is the last member declared, so it ends before the members makeFacade uses are
    // destroyed. A reset makes a facade even where none existed.
    event::GameEventDispatcher::instance().addEventListener(
        event::EventNames::RESET_REMOTING, [this](platform::Event&) { makeFacade(); }, _lifetime);
}

UpdateNotificationsCommand::~UpdateNotificationsCommand() { clean(); }

void UpdateNotificationsCommand::execute(const Value& message) {
    const std::string type = message.get("type").asString();
    if (type == START_DELAY) startDelay();
    else if (type == STOP_DELAY) stopDelay();
    else if (type == UPDATE_COUNT) showCount();
    else if (_controllerFactory) support::hudController(*_controllerFactory);
}

// An armed poll is left counting and will use the new facade. A request under way is lost with the
// old one, so polling then rests until another startDelay.
void UpdateNotificationsCommand::makeFacade() {
    // The old facade's listeners go with it, so its late replies reach nobody.
    dropFacade();
    _progressManager = std::make_unique<manager::SaveProgressManager>();
    _progressManager->setHandleErrors(false);
    _progressManager->addEventListener(RequestNames::GET_NOTIFICATIONS_COUNT, _countListener);
    _progressManager->addEventListener(RequestNames::GET_NOTIFICATIONS, _listListener);
    _progressManager->addEventListener(config::SaveProgressEvents::SAVE_PROGRESS_ERROR, _failureListener);
    // A failure noted on the old facade must not discount the first reply of the new one.
    _transferFailed = false;
}

void UpdateNotificationsCommand::startDelay() {
    if (!_progressManager) makeFacade();
    // One poll armed at a time: a start while one counts down takes its place.
    if (_nextPoll) _nextPoll->cancel();
    _nextPoll = nullptr;
    const auto& ui = manager::JugglerManager::instance().ui();
    if (!ui) {
        platform::Log::warn(LOG, "no \"ui\" clock yet; the gift count is not polled");
        return;
    }
    _nextPoll = ui->delayedCall([this] { poll(); }, POLL_DELAY_SECONDS, _lifetime);
}

void UpdateNotificationsCommand::stopDelay() {
    if (_nextPoll) _nextPoll->cancel();
    _nextPoll = nullptr;
}

bool UpdateNotificationsCommand::pollArmed() const { return _nextPoll && !_nextPoll->isFinished(); }

void UpdateNotificationsCommand::poll() {
    // Forgetting the fired call makes pollArmed answer false while the request is under way,
    // unless a new start arms another.
    _nextPoll = nullptr;
    if (!_progressManager) return;
    // The response name must match the one the listener was added under, and is set anew for each
    // request because both kinds share the facade.
    _progressManager->setRequestResponseEventName(RequestNames::GET_NOTIFICATIONS_COUNT);
    _progressManager->getData(RequestNames::GET_NOTIFICATIONS_COUNT, "POST", Value::object());
}

bool UpdateNotificationsCommand::isFailedTransfer(const Value& reply) {
    // Needs the flag and the reply's shape together: after a failure, {error: 1} counts as failed,
    // but a reply that also has ex does not. The flag is used up in both cases, so it affects one
    // reply.
    if (!_transferFailed) return false;
    _transferFailed = false;
    return reply.has("error") && !reply.has("ex");
}

void UpdateNotificationsCommand::onCountReply(const Value& replyData) {
    const Value reply = replyData;
    if (isFailedTransfer(reply)) {
        platform::Log::info(LOG, "the gift count could not be asked; polling waits for the next start");
        return;
    }
    // Armed before the reply is examined, so one without a usable res still keeps the polling
    // going.
    startDelay();
    const Value& res = reply.get("res");
    if (!res.isObject() || !_progressManager) return;
    const auto onServer = res.get("nR").asInt(0);
    const auto held = GlobalConfig::notificationsData ? GlobalConfig::notificationsData->notificationsCount() : 0;
    // With 3 held and nR at 5 the list is fetched; with 5 held it is not. Missing
    // notificationsData counts as 0 held.
    if (held >= onServer) return;
    _progressManager->setRequestResponseEventName(RequestNames::GET_NOTIFICATIONS);
    _progressManager->getData(RequestNames::GET_NOTIFICATIONS, "POST", Value::object());
}

void UpdateNotificationsCommand::onListReply(const Value& replyData) {
    const Value reply = replyData;
    if (isFailedTransfer(reply)) return;
    if (auto list = reply.get("res").arrayPtr(); list && GlobalConfig::notificationsData)
        for (const auto& record : *list)
            GlobalConfig::notificationsData->addNotification(std::make_shared<model::SingleNotification>(record));
    showCount();
}

void UpdateNotificationsCommand::showCount() {
    if (!_controllerFactory) return;
    auto hud = support::hudController(*_controllerFactory);
    if (hud && GlobalConfig::notificationsData)
        hud->updateGiftsNotification(GlobalConfig::notificationsData->notificationsCount());
}

// The factory pointer and the reset listener stay, so a later startDelay can build a new facade
// and go on.
void UpdateNotificationsCommand::clean() {
    stopDelay();
    dropFacade();
}

void UpdateNotificationsCommand::dropFacade() {
    if (_progressManager) {
        _progressManager->removeEventListener(RequestNames::GET_NOTIFICATIONS_COUNT, _countListener);
        _progressManager->removeEventListener(RequestNames::GET_NOTIFICATIONS, _listListener);
        _progressManager->removeEventListener(config::SaveProgressEvents::SAVE_PROGRESS_ERROR, _failureListener);
        _progressManager->clean();
    }
    _progressManager.reset();
}

}  // namespace quarryDeal::command
