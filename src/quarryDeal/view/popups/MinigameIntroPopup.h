// The popup between the map and a level ("minigameIntroPopup"), opened by
// the map with {levelDefinition, lives}.
//
// It shows the level's number, its objectives as three stars with their
// targets, the four pre-level boosters, the level's leaderboard (asked for
// afresh at every opening) and the invite button. Boosters are paid the
// moment they are switched on; every paid booster is either in the result
// of PLAY or given back.
//
// Ends: PLAY with lives "ok" {boosters: four flags}; close, invite (logged
// in to Facebook) and a booster the player cannot pay (after opening the
// silver-coin shop) "close", with every booster refunded; PLAY with no lives
// refunds, runs "notEnoughLivesCommand" and takes the popup away without an
// exit code. The Facebook login tap (not logged in) does not end it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "quarryDeal/model/LevelDefinition.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::manager {
class ObjectiveManager;
}

namespace quarryDeal::view {

class LeaderboardItemView;
class PopupBoosterView;

class MinigameIntroPopup : public BasePopup {
public:
    static constexpr const char* HEADER_KEY = "level_poptop";
    static constexpr const char* LAYOUT = "minigameIntroPopup";
    static constexpr int BOOSTERS = 4;

    explicit MinigameIntroPopup(platform::Value data = {});
    ~MinigameIntroPopup() override;

    void registerOkButton() override;
    void onOkButtonHandler() override;
    void onCloseButtonHandler() override;
    void clean() override;

    int lives() const { return _lives; }
    const std::vector<std::shared_ptr<PopupBoosterView>>& boosterViews() const { return _boosters; }
    const std::vector<std::unique_ptr<LeaderboardItemView>>& rows() const { return _rows; }
    const std::vector<std::shared_ptr<platform::ui::Button>>& starButtons() const { return _starButtons; }
    const std::shared_ptr<platform::ui::Button>& inviteButton() const { return _inviteButton; }
    // The word "level" above the level's number.
    const std::shared_ptr<platform::display::TextField>& levelTitle() const { return _levelTitle; }

private:
    void fillLevelNumber();
    void makeStars();
    void makeBoosters();
    void makeInviteButton();
    void askForLeaderboard();
    void refundAll();
    void leaveWithoutExit();

    std::shared_ptr<model::LevelDefinition> _level;
    int _lives = 0;
    bool _hasTime = false;
    std::shared_ptr<manager::ObjectiveManager> _objectives;
    std::vector<std::shared_ptr<PopupBoosterView>> _boosters;
    std::vector<std::unique_ptr<LeaderboardItemView>> _rows;
    std::vector<std::shared_ptr<platform::ui::Button>> _starButtons;
    std::shared_ptr<platform::ui::Button> _inviteButton;
    std::shared_ptr<platform::display::TextField> _levelTitle;
    platform::Lifetime _boardLifetime;
};

}  // namespace quarryDeal::view
