// "updateNotificationsCommand" {type}: the polling of the gift count.
//  - "startDelay": makes the request facade when there is none (errors
//    reach the command as replies, no popups) and arms the next poll 30 s
//    later on the "ui" clock, in place of a poll still armed;
//  - "stopDelay": disarms the armed poll (a request under way goes on);
//  - "updateCount": the HUD shows the number of pending notifications.
// A poll sends "GetNotificationsCount"; its reply arms the next poll and,
// when its nR is above the number the device holds, "GetNotifications"
// follows, whose records are added to GlobalConfig::notificationsData
// (known ids skipped) before the HUD shows the new number. A count request
// that is never answered (the local store answers neither request) or
// whose transfer failed leaves the polling stopped until the next
// "startDelay". "RESET_REMOTING" gives the command a new facade; the
// replies of the old one are no longer heard.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/events/EventDispatcher.h"
#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::command {

class UpdateNotificationsCommand : public interfaces::ICommand {
public:
    static constexpr const char* START_DELAY = "startDelay";
    static constexpr const char* STOP_DELAY = "stopDelay";
    static constexpr const char* UPDATE_COUNT = "updateCount";
    // Seconds on the "ui" clock between a start (or a count reply) and the poll.
    static constexpr double POLL_DELAY_SECONDS = 30;

    UpdateNotificationsCommand();
    ~UpdateNotificationsCommand() override;

    void initControllerFactory(controller::ControllerFactory& factory) override { _controllerFactory = &factory; }
    void execute(const platform::Value& message) override;
    // Removes the facade's listeners, cleans it and disarms the poll.
    void clean() override;

    bool pollArmed() const;
    manager::SaveProgressManager* facade() const { return _progressManager.get(); }

private:
    void makeFacade();
    void dropFacade();
    void startDelay();
    void stopDelay();
    void poll();
    void onCountReply(const platform::Value& reply);
    void onListReply(const platform::Value& reply);
    // True for the reply that stands for a failed transfer (then forgotten).
    bool isFailedTransfer(const platform::Value& reply);
    void showCount();

    controller::ControllerFactory* _controllerFactory = nullptr;
    std::unique_ptr<manager::SaveProgressManager> _progressManager;
    std::shared_ptr<platform::anim::DelayedCall> _nextPoll;
    platform::Listener _countListener;
    platform::Listener _listListener;
    platform::Listener _failureListener;
    // The server client follows a failed transfer with a reply {error: 1}:
    // that reply is no answer.
    bool _transferFailed = false;
    // Ties the armed poll and the bus listener.
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::command
