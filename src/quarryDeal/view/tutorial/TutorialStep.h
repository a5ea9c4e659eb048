// The base of every tutorial step: a full-screen view on the tutorial layer,
// above the board and the top bar and below every popup, for as long as the
// step is open. It gives the step kinds the same parts:
//   - seven invisible masks over the regions a step may block (the booster
//     slots, the deck, the joker slot, the board); a mask that takes touches
//     ends every touch in its rectangle, one that does not lets it through;
//   - an optional 0.7 black veil over the whole stage;
//   - the guide figure with its speech cloud and the step's text;
//   - the hint figure, a cat with an arrow turned in one of eight
//     directions, bouncing on the "tutorial" clock and shown after a delay;
//   - card shadows and dark panels for the illustrations of the
//     explanation steps.
//
// Units: positions and sizes are design units, multiplied by
// GlobalConfig::SCALE_FACTOR on the stage, except where a name or comment
// says stage units. All positions are relative to the step.
//
// A step is built completely by its constructor. clean() closes it: its
// listeners, the bounce and the pending hint are dropped, no mask takes
// touches any more and the step leaves its layer. Disposal of its display
// objects is left to whoever holds the step (the sequencer posts it to the
// next turn), so a step may close itself from inside its own handlers.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "quarryDeal/interfaces/ITutorial.h"
#include "quarryDeal/view/BaseView.h"

namespace quarryDeal::view {

class TutorialStep : public BaseView, public interfaces::ITutorialStep {
public:
    // Directions of the hint's arrow.
    static constexpr const char* TOP = "top";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* BOTTOM = "bottom";
    static constexpr const char* LEFT = "left";
    static constexpr const char* TOP_RIGHT = "topRight";
    static constexpr const char* BOTTOM_RIGHT = "bottomRight";
    static constexpr const char* BOTTOM_LEFT = "bottomLeft";
    static constexpr const char* TOP_LEFT = "topLeft";
    // The arrow's turn in degrees, clockwise from straight up; unknown names turn it up.
    static double directionAngle(const std::string& direction);

    // Textures ("common" group).
    static constexpr const char* COOK_TEXTURE = "tut_cook_pic";
    static constexpr const char* CLOUD_TEXTURE = "tut_cook_cloud";
    static constexpr const char* CLOUD_POINTER_TEXTURE = "tut_cloud_arrow";
    static constexpr const char* CAT_TEXTURE = "tut_cat_pic";
    static constexpr const char* ARROW_TEXTURE = "tut_arrow";
    static constexpr const char* CARD_SHADOW_TEXTURE = "card_shadow";
    static constexpr const char* DARK_PANEL_TEXTURE = "background_dark";

    static constexpr double FADE_ALPHA = 0.7;
    static constexpr std::uint32_t TEXT_COLOR = 0x5C2D1F;
    // The arrow holder's height (design units) and the bounce (stage units, seconds).
    static constexpr double ARROW_HOLDER_HEIGHT = 80;
    static constexpr double BOUNCE_DISTANCE = 10;
    static constexpr double BOUNCE_S = 1.0;
    static constexpr int BOUNCE_REPEATS = 9999999;
    // The delay of a hint brought back by "restartHint".
    static constexpr double RESTART_HINT_DELAY_S = 3.0;

    // The design rectangles of the masks.
    struct MaskRect {
        double x, y, width, height;
    };
    static constexpr std::array<MaskRect, 4> BOOSTER_MASKS = {
        {{0, 485, 76, 115}, {76, 485, 76, 115}, {152, 485, 76, 115}, {228, 485, 76, 115}}};
    static constexpr MaskRect DECK_MASK = {312, 485, 76, 115};
    static constexpr MaskRect JOCKER_MASK = {492, 475, 76, 125};
    static constexpr MaskRect BOARD_MASK = {0, 60, 800, 420};

    explicit TutorialStep(interfaces::ITutorialLevel& level);
    ~TutorialStep() override;

    // ---- the parts a step kind builds
    void showFade();
    // The guide figure and its cloud: `width` in stage units, `height` in
    // design units. Step kinds extend it to resize and fill the cloud.
    virtual void constructInfoCook(const std::string& text, double width = 280, double height = 100, int fontSize = 12);
    void constructHintCat();
    // Shows the hint figure with its centre at (x, y) design units, its
    // arrow turned by the direction. Step kinds override it to pick their
    // own target; the scheduled showing passes (0, 0, "top").
    virtual void showHint(double x, double y, const std::string& direction);
    // Hides the figure and stops its bounce.
    void hideHint();
    // Replaces the pending hint by one that shows after that many seconds of the tutorial clock.
    void addHitntDelay(double seconds);
    // Cancels the pending hint; a hint on screen stays.
    void removeHitntDelay();
    void startArrowAnim();
    // A shadow under a card picture, directly below it in `container` (the cloud group by default).
    void addCardShadow(const platform::display::DisplayObjectPtr& cardButton,
                       std::shared_ptr<platform::display::DisplayObjectContainer> container = nullptr);
    // A dark panel on top of the cloud group's children; stage units.
    void showDarkBackground(double x, double y, double width, double height);

    // ---- blocking: the masks of the named regions take touches from now on
    void blockBoosters();
    void blockDeck();
    void blockJocker();
    void blockBoard();
    void blockAll();

    // Closes the step (see the header comment); a second call does nothing.
    virtual void clean() override;
    // Re-places the step and its booster masks for the current stage.
    void reorganizeAssets() override;

    // ---- interfaces::ITutorialStep
    std::shared_ptr<platform::display::DisplayObject> stepObject() override { return shared_from_this(); }
    void closeStep() override { clean(); }
    void disposeStep() override { dispose(); }
    void layOutAgain() override { reorganizeAssets(); }

    // ---- state, for the sequencer and tests
    bool isCleaned() const { return _cleaned; }
    bool hintPending() const { return _pendingHint && !_pendingHint->isFinished(); }
    bool hintShown() const { return _hintCatContainer && _hintCatContainer->visible(); }
    const std::vector<std::shared_ptr<platform::display::Quad>>& boosterMasks() const { return _boosterMasks; }
    const std::shared_ptr<platform::display::Quad>& deckMask() const { return _deckMask; }
    const std::shared_ptr<platform::display::Quad>& jockerMask() const { return _jockerMask; }
    const std::shared_ptr<platform::display::Quad>& boardCardsMask() const { return _boardCardsMask; }
    // Every mask, booster masks first.
    std::vector<std::shared_ptr<platform::display::Quad>> masks() const;
    const std::shared_ptr<platform::display::Quad>& fade() const { return _fade; }
    const std::shared_ptr<platform::display::Image>& cookAsset() const { return _cookAsset; }
    const std::shared_ptr<platform::display::Sprite>& cloudContainer() const { return _cloudContainer; }
    const std::shared_ptr<platform::ui::Scale9Image>& bgImage() const { return _bgImage; }
    const std::shared_ptr<platform::display::Image>& pointer() const { return _pointer; }
    const std::shared_ptr<platform::display::TextField>& infoTextField() const { return _infoTextField; }
    const std::shared_ptr<platform::display::Sprite>& hintCatContainer() const { return _hintCatContainer; }
    const std::shared_ptr<platform::display::Sprite>& arrowHolder() const { return _arrowHolder; }
    const std::shared_ptr<platform::display::Image>& arrow() const { return _arrow; }

    // Design units to stage units.
    static double scaled(double designUnits);
    // A picture of the "common" group (or of any group when not there); a
    // missing texture gives an empty image of no size (logged once by the assets).
    static std::shared_ptr<platform::display::Image> picture(const std::string& textureName);

protected:
    interfaces::ITutorialLevel& level() const { return _level; }
    // Asks the sequencer to close this step and open the next of its queue.
    void advanceTutorial();
    // The step kinds' hint: the card the rules would play next, or the deck.
    void listenToHints();
    // The figure's place and direction for pointing at the rules' hint card.
    void showCardHint();

    platform::Lifetime _lifetime;

private:
    std::shared_ptr<platform::display::Quad> makeMask(const MaskRect& rect);
    void placeBoosterMasks();
    static void block(const std::shared_ptr<platform::display::Quad>& mask);
    void stopBounce();

    interfaces::ITutorialLevel& _level;
    bool _cleaned = false;
    std::vector<std::shared_ptr<platform::display::Quad>> _boosterMasks;
    std::shared_ptr<platform::display::Quad> _deckMask, _jockerMask, _boardCardsMask, _fade;
    std::shared_ptr<platform::display::Image> _cookAsset, _pointer, _cat, _arrow;
    std::shared_ptr<platform::display::Sprite> _cloudContainer, _hintCatContainer, _arrowHolder;
    std::shared_ptr<platform::ui::Scale9Image> _bgImage;
    std::shared_ptr<platform::display::TextField> _infoTextField;
    std::shared_ptr<platform::anim::Tween> _bounce;
    std::shared_ptr<platform::anim::DelayedCall> _pendingHint;
};

using TutorialStepPtr = std::shared_ptr<TutorialStep>;

}  // namespace quarryDeal::view
