// The opened mystery chest ("mysteryChestPopup"). Data: the chest record
// (a MysteryChestData reference; anything else reads as a chest without rows
// or id).
//
// When made, the popup credits every row at once (boosters, silver, gold),
// sends "CollectChest" {chest_id} without waiting for the reply, and starts
// the reveal: the last row first, each in 0.6 s on the "ui" clock, a puff at
// its reveal slot, the image fading in, then sliding into the final row
// (centred on x 400, 15 apart) with its caption; a coin row tells the top bar
// its balance when its caption appears. Only OK ends it. Closed before the
// reveal ends, it shows no more rows, and the top bar still hears the
// balances of the coin rows not yet shown.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/display/MovieClip.h"
#include "quarryDeal/manager/SaveProgressManager.h"
#include "quarryDeal/model/MysteryChestData.h"
#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class MysteryChestPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "mysteryChestPopup";
    static constexpr double ROW_SECONDS = 0.6;
    // Reveal slots, design units in the popup's frame (x + SLOT_SHIFT).
    static constexpr double REWARD_X[5] = {55, 198, 334, 480, 510};
    static constexpr double REWARD_Y[5] = {282, 282, 282, 282, 282};
    static constexpr double SLOT_SHIFT = 127;
    static constexpr double ROW_CENTRE = 400;
    static constexpr double ROW_GAP = 15;

    explicit MysteryChestPopup(platform::Value data);
    ~MysteryChestPopup() override;

    void clean() override;

    // The reveal slot of the k-th row revealed, in stage units of the
    // popup's frame; rows past the fifth use the fifth slot.
    static platform::display::Point slotOf(int k);
    // The centre x in stage units of row j of n, for images w stage units wide.
    static double rowX(int j, int n, double w);
    // Gives every row to the player.
    static void credit(const std::vector<model::ChestReward>& rows);

    const std::string& chestId() const { return _chestId; }
    int rowCount() const { return _n; }
    int revealed() const { return _revealed; }
    int moved() const { return _moved; }
    // The reward images in the order they were revealed.
    const std::vector<std::shared_ptr<platform::display::DisplayObject>>& images() const { return _images; }
    const std::vector<std::shared_ptr<platform::display::TextField>>& captions() const { return _captions; }

private:
    void revealNext();
    void slideIntoRow(const std::shared_ptr<platform::display::DisplayObject>& image, const model::ChestReward& row);
    void addCaption(const std::shared_ptr<platform::display::DisplayObject>& image, const model::ChestReward& row);
    void tellBalance(const model::ChestReward& row);

    std::vector<model::ChestReward> _rows;  // still to reveal; the last is next
    std::optional<model::ChestReward> _inFlight;  // revealed, its caption not yet shown
    int _n = 0, _revealed = 0, _moved = 0;
    std::string _chestId;
    std::unique_ptr<manager::SaveProgressManager> _facade;
    std::shared_ptr<platform::display::DisplayObjectContainer> _item;
    std::shared_ptr<platform::display::MovieClip> _puff;
    std::weak_ptr<platform::anim::Juggler> _puffClock;
    std::vector<std::shared_ptr<platform::display::DisplayObject>> _images;
    std::vector<std::shared_ptr<platform::display::TextField>> _captions;
    platform::Lifetime _revealLifetime;  // the reveal's tweens and calls
};

}  // namespace quarryDeal::view
