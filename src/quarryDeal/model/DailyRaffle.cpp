/*
 * Raises a day of 0 to 1 at construction.
 */
#include "quarryDeal/model/DailyRaffle.h"

namespace quarryDeal::model {

DailyRaffle::DailyRaffle(std::uint32_t day) : _day(day == 0 ? 1 : day) {}

}  // namespace quarryDeal::model
