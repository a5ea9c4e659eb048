// "notEnoughLivesCommand" (no data): opens the lives shop ("shopPopup" with
// the catalogue's lives items) on the default popup layer. The work is done
// in initControllerFactory, which the command runner calls right before
// every execution, so each execution opens one shop; execute adds nothing.
#pragma once

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class NotEnoughLivesCommand : public interfaces::ICommand {
public:
    void initControllerFactory(controller::ControllerFactory& factory) override;
    void execute(const platform::Value&) override {}
    void clean() override {}
};

}  // namespace quarryDeal::command
