// "refreshMapProgressa" {currentCountry: an area id, changeScene: flag, true
// when absent}: fetches one area's progress and goes back to the map.
//
// Each execution makes a request facade of its own whose reply event is
// "saveProgressDone_" + area, listens to it and sends "GetCountryProgress"
// {country_id: area}. An execution whose changeScene is not false makes its
// area the one to return to; that area is kept from one execution to the
// next. Each execution hears its own reply once: the area is the reply
// event's name after its first "_"; with ex 0 the area's levels of the
// progress model are patched (RemoteDataParser::updateLevelData); then,
// whatever the reply said, when that area is the one to return to the scene
// changes to "mapScene" {currentCountry: area}.
//
// So the level's end of the last level of an area, which executes it first
// with {the level's area, changeScene: false} and then with {the area to
// open}, fetches both areas and opens the map on the second. The local
// store answers before getData returns: the listener is in place first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Value.h"
#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::command {

class RefreshMapProgress : public interfaces::ICommand {
public:
    RefreshMapProgress();
    ~RefreshMapProgress() override;

    void initControllerFactory(controller::ControllerFactory&) override {}
    void execute(const platform::Value& message) override;
    // Stops listening to every facade and cleans them.
    void clean() override;

    // The area the map is to open on; "" until an execution asks for it.
    const std::string& returnArea() const { return _returnArea; }
    // Executions whose reply has not arrived.
    std::size_t waitingCount() const;

private:
    struct Execution {
        std::string area;
        std::unique_ptr<manager::SaveProgressManager> facade;
        bool answered = false;
        platform::Lifetime lifetime;
    };
    void onReply(Execution& execution, const std::string& eventName, const platform::Value& reply);
    // Drops the executions that were answered.
    void dropAnswered();

    std::string _returnArea;
    std::vector<std::unique_ptr<Execution>> _executions;
};

}  // namespace quarryDeal::command
