// Level definitions: a level record's "cardsDefinition" and "levelData" are
// read, the deck of the level is sized and the cards are dealt.
#include "FuzzSupport.h"
#include "platform/core/Random.h"
#include "platform/core/Value.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/LevelDefinition.h"

using platform::Value;
using quarryDeal::model::LevelDefinition;

// Turns the input into a level record, applies its settings, and checks that the deck computed for
// the level has between 1 and MAX_DECK_CARDS cards. Input that does not parse is skipped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qdfuzz::quietLogs();
    bool ok = false;
    const Value record = Value::parse(qdfuzz::text(data, size), &ok);
    if (!ok) return 0;
    // Inputs share one process, so the settings of the previous one must go first.
    quarryDeal::model::DifficultyBalance::resetForTests();
    quarryDeal::model::DifficultyBalance::applySettings(record.get("x_settings"));
    LevelDefinition level = LevelDefinition::fromRecord(record);
    // The remainder keeps its sign: -1234 gives -234, so negative level numbers are tried too.
    level.setGlobalLevelNumber(static_cast<int>(record.get("global").asInt(0) % 1000));
    level.setLevelNumber(static_cast<int>(record.get("number").asInt(0) % 100));
    // A fixed seed makes a failing input fail again when replayed.
    platform::Random::instance().seed(1);
    const auto deck = quarryDeal::model::DifficultyBalance::computeDeckSize(
        level, static_cast<unsigned>(level.cardsPool().size()), platform::Random::instance());
    if (deck.cards < 1 || deck.cards > LevelDefinition::MAX_DECK_CARDS) __builtin_trap();
    return 0;
}
