// Pack sizes.
#pragma once

namespace quarryDeal::model {

struct SuitDefinition {
    static constexpr unsigned CARDS_IN_DECK = 52;
    static constexpr unsigned CARDS_IN_SUIT = 13;
};

}  // namespace quarryDeal::model
