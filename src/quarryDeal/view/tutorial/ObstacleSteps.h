// The one-step explanations of the levels that bring in a kind of special
// card: burning cards (level 6 of "area1"), sponges and fly-covered cards
// (level 18 of "area1") and dirty cards (level 10 of "area2"). Each veils
// the whole screen, blocks every control, and shows the guide beside a large
// cloud with the description, a drawn example made of real card pictures and
// an OK button, which closes it. The sponge and dirty-card explanations stop
// the "minigame" clock while they are open, so the deal waits for OK; the
// burning-card explanation lets the deal play behind the veil.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "quarryDeal/view/minigame/CardView.h"
#include "quarryDeal/view/tutorial/TutorialStep.h"

namespace quarryDeal::view {

class ObstacleLevelStep : public TutorialStep {
public:
    // The values in which the three explanations differ; design units
    // unless said otherwise.
    struct Layout {
        const char* textKey;
        double cloudWidth, cloudHeight;
        bool textWidthInStageUnits;  // the text box is cloud width - 20 stage units, not design units
        double okTop;
        double panelTop, panelWidth, panelHeight;
        double exampleCentreY;
        double cloudMoveX, cloudMoveY;
        bool stopsMinigameClock;
    };
    // One element of an example: a picture or a card.
    struct Element {
        std::string texture;      // a picture, or empty for a card
        std::string rank, suit;   // a card
        std::string special;      // a card's special type, or empty
        double x = 0, y = 0;      // top left of a picture, centre of a card
        double alpha = 1;
        double scale = 1;
        double turnDeg = 0;       // about the top left corner
        bool byCentre = false;    // a picture placed by its centre
        bool shadow = false;
        bool faceDown = false;
        // Relative to the last card placed before it, not to the group.
        bool fromLastCard = false;
    };

    static constexpr double OK_WIDTH = 140;
    static constexpr double OK_HEIGHT = 60;

    void clean() override;

    const platform::ui::ButtonPtr& okButton() const { return _okButton; }
    const std::shared_ptr<platform::display::Sprite>& example() const { return _example; }
    const std::vector<CardViewRef>& exampleCards() const { return _cards; }
    bool stopsMinigameClock() const { return _layout.stopsMinigameClock; }

protected:
    ObstacleLevelStep(interfaces::ITutorialLevel& level, const Layout& layout, const std::vector<Element>& example);

private:
    void buildExample(const std::vector<Element>& elements);

    Layout _layout;
    platform::ui::ButtonPtr _okButton;
    std::shared_ptr<platform::display::Sprite> _example;
    std::vector<CardViewRef> _cards;
};

class FireCardLevelStep : public ObstacleLevelStep {
public:
    explicit FireCardLevelStep(interfaces::ITutorialLevel& level);
};

class SpongeLevelStep : public ObstacleLevelStep {
public:
    explicit SpongeLevelStep(interfaces::ITutorialLevel& level);
};

class RibbonLevelStep : public ObstacleLevelStep {
public:
    explicit RibbonLevelStep(interfaces::ITutorialLevel& level);
};

}  // namespace quarryDeal::view
