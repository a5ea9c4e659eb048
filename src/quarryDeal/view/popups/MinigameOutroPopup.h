// The popup of a won level ("minigameOutroPopup"), opened by the level rules
// with {result: MinigameResult, toRemoteData}.
//
// It shows the level's number, the three objectives with the values reached
// (goal cards, points, then all cards or the time left), the leaderboard
// kept for the level (with the player's merged points), and five counters:
// the coins of each star slot, the tip and the total. Once its drop-in has
// ended, the stars of the completed objectives light one a second (the time
// star only after another star), each with its sound, and the counters roll
// after them; the total rolls last, the coin beside it pulses and the top
// bar is told the new silver balance. The balance is told again when the
// popup leaves, so it is right even when the player leaves early.
//
// Exits: share ("ok", logged in to Facebook, after the level's story is
// posted), close and invite ("close"), share without Facebook ("close",
// asking the map to offer the connection). No result data.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/TextField.h"
#include "quarryDeal/model/MinigameResult.h"
#include "quarryDeal/view/hud/AnimatedCounter.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class LeaderboardItemView;

class MinigameOutroPopup : public BasePopup {
public:
    static constexpr const char* HEADER_KEY = "well_done_poptop";
    static constexpr const char* LAYOUT = "minigameOutroPopup";
    static constexpr const char* UPDATE_SOFT_CURRENCY = "UPDATE_SOFT_CURRENCY";
    // The star sounds play in the level's sound group, "sounds"/"Minigame".
    static constexpr const char* SOUNDS_GROUP = "sounds";
    static constexpr const char* STAR_SOUND_SUFFIX = "_StarResult_02";
    static constexpr double STAR_DURATION = 1.0;  // seconds, also the spacing of the steps
    // The sparkles of a star lighting up, on the "minigame" clock.
    static constexpr const char* STAR_BURST = "star_burst_particle";
    static constexpr const char* STAR_BURST_TEXTURE = "sparkling_particle";
    static constexpr double STAR_BURST_SPEED = 130, STAR_BURST_EMIT_S = 0.2;

    // Counter slots: three stars, tip, total.
    enum Counter { STAR_0, STAR_1, STAR_2, TIP, TOTAL, COUNTERS };

    explicit MinigameOutroPopup(platform::Value data = {});
    ~MinigameOutroPopup() override;

    void shown() override;
    void hide() override;
    void registerOkButton() override;
    void onOkButtonHandler() override;
    void clean() override;

    // ---- what it shows
    const std::shared_ptr<model::MinigameResult>& result() const { return _result; }
    // The objectives in display order.
    const std::vector<model::ObjectivePtr>& shownObjectives() const { return _objectives; }
    double coinsPerStar() const { return _coinsPerStar; }
    double total() const { return _total; }
    std::shared_ptr<platform::display::TextField> counterField(Counter c) const { return _counters[c]; }
    // Star slot i's lit star (null when the layout has none).
    platform::display::DisplayObjectPtr fullStar(int slot) const;
    const std::vector<std::unique_ptr<LeaderboardItemView>>& rows() const { return _rows; }
    const std::shared_ptr<platform::ui::Button>& inviteButton() const { return _inviteButton; }

private:
    void fillObjectives();
    void readRewards();
    void makeCounters();
    void makeRows();
    void makeInviteButton();
    void startSequence();
    void lightStar(int slot, int k);
    void burstAt(const platform::display::DisplayObject& star, int k);
    void roll(Counter c, double to, double delay);
    void tellBalance() const;

    std::shared_ptr<model::MinigameResult> _result;
    std::vector<model::ObjectivePtr> _objectives;
    double _coinsPerStar = 0, _tip = 0, _total = 0;
    std::array<std::shared_ptr<platform::display::TextField>, COUNTERS> _counters{};
    // Their rolls, on the "ui" clock.
    std::array<std::unique_ptr<hud::AnimatedCounter>, COUNTERS> _rolls{};
    std::vector<std::unique_ptr<LeaderboardItemView>> _rows;
    std::shared_ptr<platform::ui::Button> _inviteButton;
    bool _leaving = false, _started = false;
    platform::Lifetime _sequence;  // delayed calls, star, counter and coin motions
};

}  // namespace quarryDeal::view
