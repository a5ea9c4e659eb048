// The skins and contents of the game's tooltips (see ButtonCallout).
//
// Skins are functions that dress a new callout; pass them to
// ButtonCallout::show as its skin factory. Both close the tooltip when a
// touch begins outside it and dispose the content when it closes.
//   priceCallout()      the nine-slice "tooltip" with the tooltip arrows
//   mapButtonCallout()  the nine-slice "stars_Level_counter", the theme's arrows
// Contents are made by the one factory, CalloutFactory::instance(); texts
// are in the font "rundschrift" at TEXT_COLOR and shrink until they fit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/ui/Callout.h"
#include "quarryDeal/model/Price.h"

namespace quarryDeal::view {

class CalloutFactory {
public:
    static constexpr std::uint32_t TEXT_COLOR = 0xC05716;  // RGB 192, 87, 22

    // Texture names.
    static constexpr const char* PRICE_BACKGROUND = "tooltip";
    static constexpr const char* PRICE_ARROW_UP = "tooltip_Arrow_UP";
    static constexpr const char* PRICE_ARROW = "tooltip_Arrow";
    static constexpr const char* COIN = "tooltip_coin";
    static constexpr const char* MAP_BACKGROUND = "stars_Level_counter";
    static constexpr const char* MAP_STAR = "stars_Level_counter_star";

    static CalloutFactory& instance();
    CalloutFactory(const CalloutFactory&) = delete;
    CalloutFactory& operator=(const CalloutFactory&) = delete;

    // ---- skins
    static platform::ui::Callout::SkinFactory priceCallout();
    static platform::ui::Callout::SkinFactory mapButtonCallout();

    // ---- contents
    // A text of 80 x 40, size 16.
    std::shared_ptr<platform::display::TextField> smallText(const std::string& text) const;
    // A text of 200 x 100, size 16.
    std::shared_ptr<platform::display::TextField> bigText(const std::string& text) const;
    // A header of 200 x 25 (size 21) at y 0 over a text of 200 x 60 (size 16) at y 20.
    std::shared_ptr<platform::display::Sprite> withHeaderBig(const std::string& header, const std::string& text) const;
    // 110 x 60: the price's value (50 x 30, size 28, at 10, 18) drawn over
    // the coin picture, which stands right of the value's box.
    std::shared_ptr<platform::display::Sprite> prizeText(const model::Price& price) const;
    // 80 x 44: the text (55 x 24, white outline font, size 18, at 5, 20)
    // under the star picture, which stands right of it.
    std::shared_ptr<platform::display::Sprite> mapButtonCallout(const std::string& text) const;

    // A price's value as shown: whole numbers without a fraction.
    static std::string priceText(double value);

private:
    CalloutFactory() = default;
    std::shared_ptr<platform::display::TextField> text(double w, double h, const std::string& text, double size,
                                                       const std::string& font, std::uint32_t color) const;
};

}  // namespace quarryDeal::view
