// The analytics facade that features report their telling moments to. No
// analytics service is attached: nothing is sent or stored. The one effect
// of reportEvent is that a data field "item" naming a booster is replaced,
// in the caller's object, by the booster's display name.
#pragma once

#include <map>
#include <string>

#include "platform/core/Value.h"

namespace quarryDeal::utils {

class Analytics {
public:
    Analytics() = delete;

    static constexpr const char* LEVELSTARTED = "Level Started";
    static constexpr const char* LEVELCOMPLETED = "Level Completed";
    static constexpr const char* LEVELFAILED = "Level Failed";
    static constexpr const char* LEVELQUIT = "Level Quit";
    static constexpr const char* SENDGIFT = "Send Gift";
    static constexpr const char* SHAREDTOFB = "Shared on FB";
    static constexpr const char* OPENSHOP = "Open Shop";
    static constexpr const char* VIEWEDSHOPITEM = "View Item Detail";
    static constexpr const char* BUY = "Bought";
    static constexpr const char* BUYBOOSTER = "Bought Booster";
    static constexpr const char* UNBUYBOOSTER = "Booster Refund";
    static constexpr const char* BUYINGAMEBOOSTER = "Bought In Game Booster";
    static constexpr const char* USEDINGAMEBOOSTER = "Used In Game Booster";
    static constexpr const char* BUYJOKER = "Bought Joker";
    static constexpr const char* BUYCARDS = "Bought 5 Cards";
    static constexpr const char* USEJOKER = "Used Joker";
    static constexpr const char* SENDINVITE = "Send Invite";
    static constexpr const char* USESHUFFLE = "Used Shuffler";

    // Booster id -> display name; filled by init.
    static std::map<std::string, std::string> BOOSTERNAMES;

    // Marks the facade started and fills BOOSTERNAMES; may run many times.
    static void init();
    static bool started() { return _started; }
    static void reportEvent(const std::string& eventName, const platform::Value& data = {});
    static void endSession() {}
    static void setUserData(const std::string& /*user*/, int /*age*/, const std::string& /*gender*/) {}

    static void resetForTests();

private:
    static bool _started;
};

}  // namespace quarryDeal::utils
