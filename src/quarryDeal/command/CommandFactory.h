// The command table: one long-lived command object per command name, so a
// name always finds the same object and a command keeps its fields from one
// execution to the next.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "quarryDeal/interfaces/ICommand.h"

namespace quarryDeal::command {

class CommandFactory {
public:
    // Makes one object of each of the 14 commands and enters it under its
    // name, in the order of CommandNames.
    void registerCommands();
    // Enters `command` under `name`; a name already in the table keeps its
    // place and takes the new object.
    void registerCommand(const std::string& name, std::shared_ptr<interfaces::ICommand> command);
    // The command object of the name, or nullptr for a name not in the table.
    std::shared_ptr<interfaces::ICommand> getCommandByName(const std::string& name) const;
    // The names in table order.
    std::vector<std::string> commandNames() const;

private:
    std::vector<std::pair<std::string, std::shared_ptr<interfaces::ICommand>>> _commands;
};

}  // namespace quarryDeal::command
