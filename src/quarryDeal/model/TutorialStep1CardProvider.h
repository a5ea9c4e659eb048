// The card source of the scripted deals: shuffles like the default source,
// then forces the ranks named for listed shoe positions.
#pragma once

#include "platform/core/Value.h"
#include "quarryDeal/model/DefaultCardProvider.h"

namespace quarryDeal::model {

class TutorialStep1CardProvider : public DefaultCardProvider {
public:
    // `definitions`: shoe position (decimal text) to rank name.
    explicit TutorialStep1CardProvider(platform::Value definitions);

    CardList buildSuits(int deckCount, unsigned boardCount) override;
    void clean() override;

private:
    platform::Value _definitions;
};

}  // namespace quarryDeal::model
