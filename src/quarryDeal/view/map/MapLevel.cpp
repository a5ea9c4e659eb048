/*
 * Turns a laid-out page holder into a working level button and picks which friends' faces appear
 * on a page. The MapLevel constructor wires the button and leaves it locked, then setButtonEnabled
 * and fillStars bring it to its played look. Faces come last: FacePileViewController reads the
 * friends already set on the buttons and calls showFacepile, whose picture arrives later through a
 * callback. Listeners and the picture load are tied to one lifetime, which clean and the
 * destructor reset.
 */
#include "quarryDeal/view/map/MapLevel.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/FontNames.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/FriendPictures.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/model/Player.h"

namespace quarryDeal::view {

using platform::Value;
using platform::display::DisplayObjectContainer;
using platform::display::Image;

namespace {

constexpr const char* CLICK_SOUND = "levelClicked_01";

std::shared_ptr<DisplayObjectContainer> containerNamed(const DisplayObjectContainer& parent, const char* name) {
    // Gives null both for a missing child and for a child that is not a container, so callers test
    // the result once.
    return std::dynamic_pointer_cast<DisplayObjectContainer>(parent.getChildByName(name));
}

platform::display::TexturePtr texture(const std::string& name, const std::string& group = "") {
    return manager::MainAssetManager::instance().getTexture(name, group);
}

void tint(const platform::display::DisplayObjectPtr& object, std::uint32_t color) {
    if (auto image = std::dynamic_pointer_cast<Image>(object)) image->setColor(color);
}

}  // namespace

MapLevel::MapLevel(std::shared_ptr<DisplayObjectContainer> holder, int levelNumber, int globalNumber, int areaIndex,
                   bool isCurrent)
    : _holder(std::move(holder)),
      _levelNumber(levelNumber),
      _globalNumber(globalNumber),
      _areaIndex(areaIndex),
      _current(isCurrent) {
    // Without a holder no button is made; the methods below therefore test their parts for null.
    if (!_holder) return;
    if (auto number = std::dynamic_pointer_cast<platform::display::TextField>(_holder->getChildByName("levelNumber"))) {
        number->setFontName(config::FontNames::BUTTONS_POPUPS_OUTLINE_PURPLE);
        number->setText(std::to_string(globalNumber));
        number->setTouchable(false);
    }
    _stars = containerNamed(*_holder, "starsContainer");
    if (_stars) _stars->setTouchable(false);

    _button = std::make_shared<platform::ui::ToggleButton>();
    // The selected state carries the enabled look here and is set by setButtonEnabled, so a tap
    // must not flip it.
    _button->setToggle(false);
    _button->setClickSoundGroup(config::SceneNames::MAP);
    _button->setClickSound(CLICK_SOUND);
    if (auto plateHolder = containerNamed(*_holder, "plateButton")) {
        if (plateHolder->numChildren() > 0) {
            // The plate leaves the holder to become the button's icon. Plate and holder are both
            // brought to scale 1 before the plate's size is read for the button.
            _plate = plateHolder->removeChildAt(0);
            _plate->setScale(1);
        }
        plateHolder->setScale(1);
        if (_plate) {
            _plate->setX(0);
            _plate->setY(0);
            _button->setIcon(_plate);
        }
        // The current level gets no selected icon, which is why it keeps its laid-out plate even
        // while selected.
        if (!isCurrent) {
            if (auto passed = texture(PASSED_PLATE)) _button->setSelectedIcon(passed);
            // Under the pointer a passed plate shows its lighter picture.
            _button->addEventListener(
                "stateChange",
                [this](platform::Event&) {
                    const bool over = _button->state() == platform::ui::ButtonState::Hover;
                    if (auto t = texture(over ? PASSED_PLATE_OVER : PASSED_PLATE)) _button->setSelectedIcon(t);
                },
                _lifetime);
        }
        _button->setIconPosition(platform::ui::IconPosition::Manual);
        _button->setIconOffset(0, 0);
        if (_plate) _button->setSize(_plate->width(), _plate->height());
        plateHolder->addChild(_button);
    }
    _button->addEventListener(
        platform::ui::UiEvents::TRIGGERED,
        [this](platform::Event&) {
            // The event carries the constructor's levelNumber, not the global number written on
            // the plate.
            if (_enabled) dispatchEventWith(ENTER_LEVEL, false, Value::object({{"levelNum", _levelNumber}}));
        },
        _lifetime);
    // Must follow the setup above, since it works on the button, the plate and the stars.
    setButtonEnabled(false);
}

// The handlers capture this, and the button is shared with the page and may outlive this object,
// so they are dropped here.
MapLevel::~MapLevel() { _lifetime.reset(); }

void MapLevel::setButtonEnabled(bool on) {
    _enabled = on;
    if (_button) {
        _button->setSelected(on);
        _button->setEnabled(on);
    }
    tint(_plate, on ? 0xFFFFFF : LOCKED_TINT);
    if (_stars) _stars->setVisible(on);
}

// Flags go by index: {true, true, false} lights star_0 and star_1 and hides the lit picture of
// star_2. Whether the row shows at all is up to setButtonEnabled.
void MapLevel::fillStars(const std::array<bool, 3>& stars) {
    if (!_stars) return;
    for (int i = 0; i < 3; ++i) {
        auto star = containerNamed(*_stars, ("star_" + std::to_string(i)).c_str());
        if (auto active = star ? star->getChildByName("active") : nullptr) active->setVisible(stars[i]);
    }
}

double MapLevel::levelY() const { return _holder ? _holder->y() : 0; }

bool MapLevel::faceShown() const { return _faceHolder && _faceHolder->visible(); }

// Does nothing unless setFriend has supplied a player first.
void MapLevel::showFacepile() {
    if (!_friend || !_holder) return;
    const double scale = config::GlobalConfig::SCALE_FACTOR;
    _faceHolder = std::make_shared<platform::display::Sprite>();
    _faceHolder->setTouchable(false);
    if (auto frameTexture = texture(FACE_FRAME, config::SceneNames::COMMON)) {
        auto frame = std::make_shared<Image>(frameTexture);
        frame->setPivotX(frame->width() / 2);
        frame->setPivotY(frame->height() / 2);
        _faceHolder->addChild(frame);
    }
    _faceHolder->setX(FACE_X * scale);
    _faceHolder->setY(FACE_Y * scale);
    _faceHolder->setVisible(false);
    _holder->addChildAt(_faceHolder, 0);
    // Moving the holder to index 1 pushes up those moved there before, so a later face lies
    // beneath. With a single child on the page, min(1, 0) keeps the index in range.
    if (auto page = _holder->parent()) page->setChildIndex(_holder.get(), std::min(1, page->numChildren() - 1));

    _pictureLoad = manager::friend_pictures::load(
        _friend->fbId(), FACE_PICTURE_SIZE, _lifetime,
        [this](platform::display::TexturePtr picture) {
            _pictureLoad = 0;
            if (!_faceHolder || !picture) return;
            auto image = std::make_shared<Image>(picture);
            const double side = FACE_PICTURE_SIZE * config::GlobalConfig::SCALE_FACTOR;
            image->setWidth(side);
            image->setHeight(side);
            image->setX(-side / 2);
            image->setY(-side / 2);
            // Index 0 puts the picture under the frame, which was added earlier.
            _faceHolder->addChildAt(image, 0);
            _faceHolder->setVisible(true);
        },
        [this] { _pictureLoad = 0; });
}

void MapLevel::clean() {
    // Listeners go first, so nothing below can call back into a half-cleared object.
    _lifetime.reset();
    if (_pictureLoad) platform::pictures::PictureLoader::instance().cancel(_pictureLoad);
    _pictureLoad = 0;
    if (_button) {
        _button->removeEventListeners();
        _button->removeFromParent();
        _button->dispose();
    }
    _button = nullptr;
    if (_faceHolder) {
        _faceHolder->removeFromParent();
        _faceHolder->dispose();
    }
    _faceHolder = nullptr;
    _stars = nullptr;
    _holder = nullptr;
    _plate = nullptr;
}

FacePileViewController::FacePileViewController(const std::vector<MapLevelPtr>& buttons) {
    if (buttons.empty()) return;
    // Holds indices into buttons in ascending order, so the entries beside the player's own are
    // the nearest friends.
    std::vector<int> friends;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (buttons[i] && buttons[i]->getFriend()) friends.push_back(i);
    const std::string ownId = config::GlobalConfig::player ? config::GlobalConfig::player->fbId() : std::string();
    // Stays 0 when no button carries the player's id; the first button is then treated as the
    // player's own if it has a friend.
    int own = 0;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (buttons[i] && buttons[i]->getFriend() && buttons[i]->getFriend()->fbId() == ownId) {
            own = i;
            break;
        }
    const auto found = std::find(friends.begin(), friends.end(), own);
    const int j = found == friends.end() ? -1 : static_cast<int>(found - friends.begin());
    auto show = [&](int position) {
        buttons[position]->showFacepile();
        _shown.push_back(buttons[position]);
    };
    int more = FRIEND_ICONS_NUMBER;
    // With friends at 1, 3, 5, 8 and the player at 5, j is 2: faces 3, 8 and 5 are shown, and 1 is
    // left for the draw. The two neighbours count towards FRIEND_ICONS_NUMBER, the player's own
    // face does not, so 298 draws remain.
    if (j > 0 && j < static_cast<int>(friends.size()) - 1) {
        const int before = friends[j - 1], after = friends[j + 1], mine = friends[j];
        show(before);
        show(after);
        show(mine);
        friends.erase(friends.begin() + j - 1, friends.begin() + j + 2);
        more = FRIEND_ICONS_NUMBER - 2;
    } else if (j >= 0) {
        // At either end of the list, or alone in it, the player's own face goes first, and a lone
        // neighbour joins the random draw.
        show(friends[j]);
        friends.erase(friends.begin() + j);
    }
    auto& random = platform::Random::instance();
    for (int n = 0; n < more && !friends.empty(); ++n) {
        const auto pick = static_cast<std::size_t>(random.nextInt(static_cast<std::int64_t>(friends.size())));
        show(friends[pick]);
        // Erasing the drawn entry keeps a button from being shown twice and ends the loop once the
        // list is empty.
        friends.erase(friends.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

}  // namespace quarryDeal::view
