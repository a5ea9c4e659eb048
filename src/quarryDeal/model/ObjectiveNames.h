// The four objective kinds. A kind's place in OBJETIVE_FACTORY is also the
// place of its entry in the level data's "objectives" list; each id is also
// the language key of the star's name.
#pragma once

#include <array>
#include <memory>

#include "quarryDeal/model/Objective.h"

namespace quarryDeal::model {

struct ObjectiveNames {
    static constexpr const char* OBJECTIVE_COLLECT_MARKED = "OBJECTIVE_COLLECT_MARKED";
    static constexpr const char* OBJECTIVE_COLLECT_ALL = "OBJECTIVE_COLLECT_ALL";
    static constexpr const char* OBJECTIVE_GAIN_POINTS = "OBJECTIVE_GAIN_POINTS";
    static constexpr const char* OBJECTIVE_FINISH_IN_TIME = "OBJECTIVE_FINISH_IN_TIME";

    using Factory = ObjectivePtr (*)();
    // The kinds in creation order.
    static const std::array<Factory, 4> OBJETIVE_FACTORY;
};

}  // namespace quarryDeal::model
