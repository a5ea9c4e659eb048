/*
 * Builds the looks and the contents of the callouts. The skin functions return closures that dress
 * a callout handed to them later, so textures are looked up when the skin is applied, not when it
 * is chosen. The content methods assemble text fields and pictures with a few local helpers for
 * slicing, turning, sizing and centring. Where a texture is missing, a skin passes on a null part
 * and a content leaves its picture out.
 */
#include "quarryDeal/view/CalloutFactory.h"

#include <cmath>
#include <numbers>
#include <sstream>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/ui/Scale9Image.h"
#include "platform/ui/Theme.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/AssetPictures.h"

namespace quarryDeal::view {

using platform::display::Image;
using platform::display::Sprite;
using platform::display::TextField;
using platform::display::TexturePtr;
using platform::ui::Callout;

namespace {

// Null when the texture is missing. The grid bounds the middle that stretches; the borders outside
// it keep their thickness at any callout size.
std::shared_ptr<platform::ui::Scale9Image> sliced(const std::string& name, const std::string& group,
                                                  const platform::display::Rectangle& grid) {
    TexturePtr t = assetTexture(name, group);
    return t ? std::make_shared<platform::ui::Scale9Image>(t, grid) : nullptr;
}

// The corner of the texture that sits at the image's position and that a rotation turns about.
enum class Pivot { TopLeft, TopRight, BottomLeft };

// Lets one texture serve several sides. A w x h arrow turned by 90 degrees about its bottom-left
// corner, or by 270 about its top-right one, fills 0 to h across and 0 to w down from its
// position, just as an unturned arrow extends right and down. With a top-left pivot either turn
// would push it to the negative side of an axis.
std::shared_ptr<Image> arrow(const std::string& name, Pivot pivot, double degrees) {
    TexturePtr t = assetTexture(name);
    if (!t) return nullptr;
    auto image = std::make_shared<Image>(t);
    if (pivot == Pivot::TopRight) image->setPivot(t->width(), 0);
    else if (pivot == Pivot::BottomLeft) image->setPivot(0, t->height());
    // Rotations are in radians, so 90 degrees become about 1.571.
    image->setRotation(degrees * std::numbers::pi / 180.0);
    return image;
}

// An invisible rectangle that gives a content its size.
std::shared_ptr<Sprite> sizedBox(double w, double h) {
    auto box = std::make_shared<Sprite>();
    auto size = std::make_shared<platform::display::Quad>(w, h, 0x000000);
    size->setAlpha(0);
    size->setTouchable(false);
    box->addChild(size);
    return box;
}

// A picture turning about its centre, placed with its centre at (x, y).
std::shared_ptr<Image> centredPicture(const TexturePtr& t, double left, double centreY, double xShift = 0) {
    // The texture must not be null; both callers check it. `left` is the picture's left edge
    // before the shift, so half the width is added to reach the pivot: with left 60, a picture 40
    // wide has its centre at x 80 and spans 60 to 100.
    auto image = std::make_shared<Image>(t);
    image->setPivot(t->width() / 2, t->height() / 2);
    image->setPosition(left + t->width() / 2 + xShift, centreY);
    return image;
}

}  // namespace

CalloutFactory& CalloutFactory::instance() {
    static CalloutFactory factory;
    return factory;
}

Callout::SkinFactory CalloutFactory::priceCallout() {
    return [](Callout& c) {
        c.setBackgroundSkin(sliced(PRICE_BACKGROUND, config::SceneNames::COMMON, {16, 14, 32, 12}));
        c.setTopArrowSkin(arrow(PRICE_ARROW_UP, Pivot::TopLeft, 0), -5);
        c.setRightArrowSkin(arrow(PRICE_ARROW, Pivot::TopRight, 270));
        c.setLeftArrowSkin(arrow(PRICE_ARROW, Pivot::BottomLeft, 90));
        c.setBottomArrowSkin(arrow(PRICE_ARROW, Pivot::TopLeft, 0), -6);
        c.setPadding(2);
        c.setClosesOnTouchBeganOutside(true);
        c.setDisposesContent(true);
    };
}

Callout::SkinFactory CalloutFactory::mapButtonCallout() {
    return [](Callout& c) {
        // The theme goes first because the calls below replace parts of what it sets; in the other
        // order it could overwrite them. The arrows are left as the theme made them.
        platform::ui::Theme::instance().applyCalloutSkin(c);
        c.setBackgroundSkin(sliced(MAP_BACKGROUND, "", {20, 8, 40, 5}));
        c.setPaddings(-15, 0, 0, 0);
        c.setClosesOnTouchBeganOutside(true);
        c.setDisposesContent(true);
    };
}

// The other text methods all make their fields here. `size` is an upper limit, since auto scale
// shrinks a text that does not fit into w x h.
std::shared_ptr<TextField> CalloutFactory::text(double w, double h, const std::string& content, double size,
                                                const std::string& font, std::uint32_t color) const {
    auto field = std::make_shared<TextField>(w, h, content, font, size, color);
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

std::shared_ptr<TextField> CalloutFactory::smallText(const std::string& content) const {
    return text(80, 40, content, 16, config::FontNames::MAIN_FONT, TEXT_COLOR);
}

std::shared_ptr<TextField> CalloutFactory::bigText(const std::string& content) const {
    return text(200, 100, content, 16, config::FontNames::MAIN_FONT, TEXT_COLOR);
}

std::shared_ptr<Sprite> CalloutFactory::withHeaderBig(const std::string& header, const std::string& content) const {
    auto box = std::make_shared<Sprite>();
    box->addChild(text(200, 25, header, 21, config::FontNames::MAIN_FONT, TEXT_COLOR));
    auto body = text(200, 60, content, 16, config::FontNames::MAIN_FONT, TEXT_COLOR);
    // The header's box reaches down to 25, so the two boxes overlap by 5 and the whole is 80 high.
    body->setY(20);
    box->addChild(body);
    return box;
}

std::shared_ptr<Sprite> CalloutFactory::prizeText(const model::Price& price) const {
    constexpr double TEXT_X = 10, TEXT_Y = 18, TEXT_W = 50, TEXT_H = 30;
    auto box = sizedBox(110, 60);
    // Added before the value, so that the value draws over it. The coin's left edge is at 10 + 50
    // = 60 and its centre at 18 + 30 / 2 = 33.
    if (TexturePtr coin = assetTexture(COIN, config::SceneNames::COMMON))
        box->addChild(centredPicture(coin, TEXT_X + TEXT_W, TEXT_Y + TEXT_H / 2));
    auto value = text(TEXT_W, TEXT_H, priceText(price.value()), 28, config::FontNames::MAIN_FONT, TEXT_COLOR);
    value->setPosition(TEXT_X, TEXT_Y);
    // The name lets the field be found among the box's children.
    value->setName("value");
    box->addChild(value);
    return box;
}

std::shared_ptr<Sprite> CalloutFactory::mapButtonCallout(const std::string& content) const {
    constexpr double TEXT_X = 5, TEXT_Y = 20, TEXT_W = 55, TEXT_H = 24;
    auto box = sizedBox(80, 44);
    auto label = text(TEXT_W, TEXT_H, content, 18, config::FontNames::BUTTONS_POPUPS_OUTLINE, 0xFFFFFF);
    label->setPosition(TEXT_X, TEXT_Y);
    label->setName("value");
    box->addChild(label);
    // Added last, so it draws over the text. Its left edge is at 5 + 55 - 3 = 57, which laps 3
    // units over the text's box, and its centre is at 20 + 24 / 2 = 32.
    if (TexturePtr star = assetTexture(MAP_STAR)) box->addChild(centredPicture(star, TEXT_X + TEXT_W, TEXT_Y + TEXT_H / 2, -3));
    return box;
}

std::string CalloutFactory::priceText(double value) {
    // Infinity and NaN must not reach the cast, which is undefined for them, and the limit keeps
    // the value well inside long long. 250.0 gives "250" and -3.0 gives "-3".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // The stream's default precision is six significant digits: 2.5 stays "2.5", 1234.567 becomes
    // "1234.57", and a whole number of 1e15 appears as "1e+15".
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace quarryDeal::view
