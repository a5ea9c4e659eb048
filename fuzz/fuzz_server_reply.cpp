// The server's reply envelopes and the records they carry: a body is parsed
// as the client parses it, and its "res" goes through the Init reader and the
// other record readers into a fresh game configuration.
#include "FuzzSupport.h"
#include "platform/core/Value.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/model/DifficultyBalance.h"
#include "quarryDeal/model/MapData.h"
#include "quarryDeal/model/NotificationsData.h"
#include "quarryDeal/model/Player.h"
#include "quarryDeal/utils/RemoteDataParser.h"

using platform::Value;
using quarryDeal::utils::RemoteDataParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qdfuzz::quietLogs();
    bool ok = false;
    const Value reply = Value::parse(qdfuzz::text(data, size), &ok);
    if (!ok) return 0;
    quarryDeal::config::GlobalConfig::resetToDefaults();
    quarryDeal::config::GameSettings::resetToDefaults();
    quarryDeal::model::DifficultyBalance::resetForTests();
    quarryDeal::config::GlobalConfig::player = std::make_shared<quarryDeal::model::Player>();
    (void)reply.get("ex").asInt();
    const Value& res = reply.get("res");
    RemoteDataParser::applyInitData(res, res);
    if (auto map = quarryDeal::config::GlobalConfig::mapData) {
        RemoteDataParser::parseEvents(res.get("x_events"), *map);
        for (const auto& area : res.get("levels").keys())
            RemoteDataParser::updateLevelData(area, res.get("levels").get(area), *map, res);
    }
    RemoteDataParser::parseShopItem(res.get("x_shop_items"));
    RemoteDataParser::parseChest(res.get("chest"));
    quarryDeal::model::NotificationsData notifications;
    RemoteDataParser::addNotifications(res.get("notifications"), notifications);
    (void)reply.toJsonText();
    return 0;
}
