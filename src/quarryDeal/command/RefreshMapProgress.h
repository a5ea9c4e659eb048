// "refreshMapProgressa" {currentCountry: an area id, changeScene: flag, true
// when absent}: fetches one area's progress and goes back to the map.
//
// Each execution makes a request facade of its own whose reply event is
// "saveProgressDone_" + area, listens to it and sends "GetCountryProgress"
// {country_id: area}. The facade passes every outcome on (its error
// handling is off), so a reply always comes: a failed transfer or a refused
// request leaves the model as it was and still leads back to the map. Each
// execution hears its own reply once: the area is the reply event's name
// after its first "_"; with ex 0 the area's levels of the progress model
// are patched (RemoteDataParser::updateLevelData).
//
// Whether a reply leads back to the map is that execution's own choice
// (changeScene). The map opens once for executions made together: a reply
// whose execution asks for the map while a later one asking for it still
// waits leaves the way back to that later one, and the way back itself is
// taken on the next main-loop turn, on the last area asked for ("scene:
// mapScene AREA"). So the level's end of the last level of an area, which
// executes it with {the level's area, changeScene: false} and then {the
// area to open}, fetches both and opens the map once on the second, also
// when both name the same area and when the local store answers at once
// (inside getData: the listener is in place first).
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

    // The area the map is about to open on; "" when no way back is due.
    const std::string& returnArea() const { return _returnArea; }
    // Executions whose reply has not arrived.
    std::size_t waitingCount() const;

private:
    struct Execution {
        std::string area;
        bool changeScene = true;
        std::unique_ptr<manager::SaveProgressManager> facade;
        bool answered = false;
        platform::Lifetime lifetime;
    };
    void onReply(Execution& execution, const std::string& eventName, const platform::Value& reply);
    // Drops the executions that were answered.
    void dropAnswered();

    void openMapLater(const std::string& area);

    std::string _returnArea;
    std::vector<std::unique_ptr<Execution>> _executions;
    // Ties the way back to the map to the command.
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::command
