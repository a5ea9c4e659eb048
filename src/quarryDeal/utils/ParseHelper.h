// The lenient readers under their former name: they live in
// config/ParseHelper.h, below the models that use them. New code includes
// that header.
#pragma once

#include "quarryDeal/config/ParseHelper.h"

namespace quarryDeal::utils {
using config::ParseHelper;
}  // namespace quarryDeal::utils
