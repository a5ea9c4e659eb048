// The tutorial of the second level (level 2 of "area1"), three steps opened
// one after the other by the sequencer:
//   SecondLevelIntroStep   puts in the fixed deal and points at the joker
//                          slot; it ends when a joker is used;
//   SecondLevelJockerStep  has the player take a card onto the joker; it
//                          ends at a run of one;
//   SecondLevelBoosterStep shows the four boosters with good wishes and an
//                          OK button, blocking every control of the level
//                          until OK; then the level goes on without tutorial.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "quarryDeal/view/tutorial/TutorialStep.h"

namespace quarryDeal::view {

class SecondLevelIntroStep : public TutorialStep {
public:
    static constexpr double HINT_DELAY_S = 2.0;
    // Above the joker slot, pointing down at it (design units).
    static constexpr double HINT_X = 540;
    static constexpr double HINT_Y = 400;
    explicit SecondLevelIntroStep(interfaces::ITutorialLevel& level);
    void showHint(double x, double y, const std::string& direction) override;
};

class SecondLevelJockerStep : public TutorialStep {
public:
    static constexpr int END_AT_RUN = 1;
    explicit SecondLevelJockerStep(interfaces::ITutorialLevel& level);
};

class SecondLevelBoosterStep : public TutorialStep {
public:
    static constexpr const char* GOOD_LUCK_KEY = "good_luck";
    static constexpr std::uint32_t GOOD_LUCK_COLOR = 0xC38274;
    static constexpr std::array<const char*, 4> BOOSTER_PICTURES = {"boost_PAN", "boost_HAMMER", "boost_DROP",
                                                                     "boost_BROOM"};
    explicit SecondLevelBoosterStep(interfaces::ITutorialLevel& level);
    void clean() override;

    const platform::ui::ButtonPtr& okButton() const { return _okButton; }
    const std::vector<std::shared_ptr<platform::display::Image>>& boosterPictures() const { return _pictures; }
    const std::shared_ptr<platform::display::TextField>& goodLuckField() const { return _goodLuck; }

private:
    platform::ui::ButtonPtr _okButton;
    std::vector<std::shared_ptr<platform::display::Image>> _pictures;
    std::shared_ptr<platform::display::TextField> _goodLuck;
};

}  // namespace quarryDeal::view
