/*
 * Fetches the top HUD controller and gives it the message's sceneName as the layout; without a
 * factory or HUD nothing happens.
 */
#include "quarryDeal/command/CustomizeHudCommand.h"

#include "quarryDeal/command/CommandSupport.h"
#include "quarryDeal/interfaces/ITopHud.h"

namespace quarryDeal::command {

void CustomizeHudCommand::execute(const platform::Value& message) {
    if (!_controllerFactory) return;
    if (auto hud = support::hudController(*_controllerFactory))
        hud->customizeHud(message.get("sceneName").asString());
}

}  // namespace quarryDeal::command
