// One row of the leaderboard panel of the level intro and outro popups. Not
// a display object: it drives the row group "row_<index>" of the popup's
// layout, whose children "nameTextField", "pointsTextField", "lp" (the
// rank), "pictureContainer", "orange_bg" and "addLifeButton" it fills.
//
// Made hidden; initWithData fills and shows it: the shortened name (the
// text of "player" for a nameless row), the points, the rank, the orange
// background on even indexes, the placeholder picture for a row without a
// Facebook id and the friend's picture by id otherwise (loaded from the
// configured picture host; a failure leaves the frame empty), and the heart
// that sends a life when the row's friend can take one and the catalogue
// has a heart item. A tap on the heart sends "SendNotification" and hides
// it for good. clean disposes the row group, drops the request facade and
// stops a picture load under way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/ui/Button.h"
#include "quarryDeal/model/LeaderboardEntry.h"

namespace quarryDeal::manager {
class SaveProgressManager;
}

namespace quarryDeal::view {

class LeaderboardItemView {
public:
    static constexpr int ROWS = 7;
    static constexpr double PICTURE_SIZE = 38;  // design units
    // The pictures asked of the picture service: friends', the player's own.
    static constexpr int FRIEND_PICTURE_PIXELS = 45;
    static constexpr int PLAYER_PICTURE_PIXELS = 35;
    // "SendNotification" type of a gift and the item type of a life.
    static constexpr int NOTIFY_TYPE_GIFT = 4;
    static constexpr int SHOP_ITEM_ENERGY = 3;

    LeaderboardItemView(std::shared_ptr<platform::display::DisplayObjectContainer> group, int index);
    ~LeaderboardItemView();
    LeaderboardItemView(const LeaderboardItemView&) = delete;
    LeaderboardItemView& operator=(const LeaderboardItemView&) = delete;

    void initWithData(const model::LeaderboardEntryPtr& entry, int rank);
    void clean();

    // The name as a row shows it: what stands before the first blank, or,
    // without a blank, the first ten characters, a blank and the next ten
    // (characters, not bytes).
    static std::string shortName(const std::string& name);

    // The seven rows of a popup, on its "row_0" to "row_6" groups (hidden).
    static std::vector<std::unique_ptr<LeaderboardItemView>> makeRows(
        const platform::display::DisplayObjectContainer* content);
    // Fills the first min(rows, entries) rows in order, ranks from 1.
    static void fillRows(const std::vector<std::unique_ptr<LeaderboardItemView>>& rows,
                         const std::vector<model::LeaderboardEntryPtr>& entries);

    int index() const { return _index; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& group() const { return _group; }
    const std::shared_ptr<platform::ui::Button>& heartButton() const { return _heart; }
    const model::LeaderboardEntryPtr& entry() const { return _entry; }

private:
    void sendLife();
    void showPicture(platform::display::TexturePtr texture);
    void stopPictureLoad();

    std::shared_ptr<platform::display::DisplayObjectContainer> _group;
    int _index;
    std::shared_ptr<platform::ui::Button> _heart;
    model::LeaderboardEntryPtr _entry;
    std::shared_ptr<manager::SaveProgressManager> _facade;
    platform::pictures::Handle _pictureLoad = 0;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view
