// One level button of an area page. Not a display object: it works on the
// page's holder "level_" + k, whose "plateButton" gets a button made of its
// laid-out plate, whose "levelNumber" shows the level's number across all
// areas and whose "starsContainer" holds "star_0".."star_2", each with its
// lit "active" picture.
//
// Looks: a level neither played nor unlocked is disabled and greyed, without
// stars; a played or unlocked level is enabled and selected, showing
// "plate_PASSED" ("plate_PASSED_over" under the pointer) and its stars; the
// player's current level keeps the laid-out plate. A tap on an enabled
// button raises "enterLevel" {levelNum}.
//
// showFacepile() puts the friend's face (picture service, 38 × 38, framed
// by "pic_FRAME") beside the plate, hidden until the picture has arrived; a
// picture that fails keeps it hidden. clean() drops the button, its
// listeners and a pending picture load.
#pragma once

#include <memory>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/events/EventDispatcher.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/ui/Button.h"

namespace quarryDeal::model {
class Player;
}

namespace quarryDeal::view {

class MapLevel : public platform::EventDispatcher {
public:
    static constexpr const char* ENTER_LEVEL = "enterLevel";
    static constexpr const char* PASSED_PLATE = "plate_PASSED";
    static constexpr const char* PASSED_PLATE_OVER = "plate_PASSED_over";
    static constexpr const char* FACE_FRAME = "pic_FRAME";
    // Design units; scaled by 1.28.
    static constexpr double FACE_X = 42, FACE_Y = -6;
    static constexpr int FACE_PICTURE_SIZE = 38;
    // The tint of a plate that cannot be played yet.
    static constexpr std::uint32_t LOCKED_TINT = 0xA8A8A8;

    MapLevel(std::shared_ptr<platform::display::DisplayObjectContainer> holder, int levelNumber, int globalNumber,
             int areaIndex, bool isCurrent);
    ~MapLevel() override;

    bool buttonEnabled() const { return _enabled; }
    void setButtonEnabled(bool on);
    // The level's three star flags.
    void fillStars(const std::array<bool, 3>& stars);

    const std::shared_ptr<model::Player>& getFriend() const { return _friend; }
    void setFriend(std::shared_ptr<model::Player> p) { _friend = std::move(p); }
    void showFacepile();

    int levelNumber() const { return _levelNumber; }
    int areaIndex() const { return _areaIndex; }
    bool isCurrent() const { return _current; }
    double levelY() const;
    const std::shared_ptr<platform::display::DisplayObjectContainer>& graphicsContainer() const { return _holder; }
    const std::shared_ptr<platform::display::Sprite>& pictureContainer() const { return _faceHolder; }
    const std::shared_ptr<platform::ui::ToggleButton>& button() const { return _button; }
    // The face's picture has arrived and shows.
    bool faceShown() const;

    void clean();

private:
    std::shared_ptr<platform::display::DisplayObjectContainer> _holder;
    std::shared_ptr<platform::display::DisplayObjectContainer> _stars;
    std::shared_ptr<platform::ui::ToggleButton> _button;
    std::shared_ptr<platform::display::DisplayObject> _plate;
    std::shared_ptr<platform::display::Sprite> _faceHolder;
    std::shared_ptr<model::Player> _friend;
    int _levelNumber, _globalNumber, _areaIndex;
    bool _current;
    bool _enabled = false;
    platform::pictures::Handle _pictureLoad = 0;
    platform::Lifetime _lifetime;
};

using MapLevelPtr = std::shared_ptr<MapLevel>;

// Decides, when made, which buttons of a page show their friend's face and
// in which order: the nearest friends before and after the player's own
// button first, then the player's own, then the rest drawn at random
// (platform::Random); a face shown later lies beneath the earlier ones.
class FacePileViewController {
public:
    static constexpr int FRIEND_ICONS_NUMBER = 300;
    explicit FacePileViewController(const std::vector<MapLevelPtr>& buttons);
    // The buttons whose faces were shown, in the order shown.
    const std::vector<MapLevelPtr>& shown() const { return _shown; }

private:
    std::vector<MapLevelPtr> _shown;
};

}  // namespace quarryDeal::view
