// The drawing of one card wherever a card is shown (board, hand, joker slot,
// end-of-level show). The face is composed from textures named after the
// card's rank and suit on the card image "background"; the back shows while
// the card is face down; a goal card wears the frame "card_Selected"; a
// special card its overlay; a covered card a dark overlay; a highlighted
// card a glow; a burning, fly-covered, sponge or goal card its idle effect. Its button, a CardViewButton whose origin is the centre of the
// card image, is what the board places and turns.
//
// The view raises TRIGGERED, HOVER and UP on itself when its button
// triggers or announces those states. When a special overlay has faded out
// (removeSpecial) the button raises UNLOCK_INTERFACE, bubbling up through
// the display tree to the board view.
//
// Every motion runs on the "minigame" clock. Make views with CardView::make.
#pragma once

#include <memory>
#include <string>

#include "platform/anim/Juggler.h"
#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/Button.h"
#include "quarryDeal/interfaces/IMinigameView.h"
#include "quarryDeal/view/minigame/IdleAnimation.h"

namespace quarryDeal::view {

// The card's button: triggers only on a release over the card, and announces
// the up state whenever a touch ends elsewhere or a hover leaves.
class CardViewButton : public platform::ui::Button {
protected:
    void handleTouch(platform::display::TouchEvent& event) override;
};

class CardView : public platform::EventDispatcher,
                 public interfaces::ICardView,
                 public std::enable_shared_from_this<CardView> {
public:
    static constexpr const char* CARD_DECK_SYMBOL = "cards_Deck";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* HOVER = "hover";
    static constexpr const char* UP = "up";
    static constexpr const char* UNLOCK_INTERFACE = interfaces::IMinigameView::UNLOCK_INTERFACE;

    static constexpr std::uint32_t GLOW_COLOR = 0xFAE86B;
    static constexpr double GLOW_STRENGTH = 8;
    static constexpr double GLOW_BLUR = 0.9;
    static constexpr double DARK_ALPHA = 0.4;
    static constexpr double DARK_CORNER = 8;
    static constexpr double FLIP_HALF_S = 0.2;
    static constexpr double FADE_S = 1.0;
    static constexpr double SHAKE_ANGLE_DEG = 10;

    // A view built for the card (initWithCard).
    static std::shared_ptr<CardView> make(const model::CardPtr& card);

    CardView() = default;
    ~CardView() override;
    CardView(const CardView&) = delete;
    CardView& operator=(const CardView&) = delete;

    void initWithCard(const model::CardPtr& card);

    // ---- what the rules use
    model::CardPtr cardReference() const override { return _card; }
    void refreshView() override;
    void unDarken() override;
    bool isBackVisible() const override { return _back && _back->visible(); }
    void setClickSoundGroup(const std::string& group) override;

    // Sets the card's face-up flag and shows the back exactly when it is false.
    void setActive(bool faceUp);
    // The button at 0, 0, unturned, its origin at the image centre.
    void reset();
    // Turns a face-down card face up: half a turn to edge-on, the back off, back to full.
    void flip();
    // Rocks the card about the card model's rotation and ends exactly there.
    void shake();
    void showHighlight();
    void removeHighlight();
    void darken();
    void hideFrame();
    void showFrame();
    void removeSpecial(const std::string& kind = "");
    void revertSpecial(const std::string& kind = "");
    // The idle effect: chosen again (face up) or stopped (face down); its
    // exit; freed and chosen again, started when asked.
    void updateIdleAnimation();
    void hideIdleAnimation();
    void revertIdleAnimation(bool start = false);
    IdleAnimation* idleAnimation() const { return _idle.get(); }
    void clean();

    // A listener may take the card off the board and drop the last hold on
    // this view (a booster used on it): the view lives until the dispatch
    // it is running has ended.
    bool dispatchEvent(platform::Event& event) override;

    // ---- parts
    const std::shared_ptr<CardViewButton>& view() const { return _button; }
    const std::shared_ptr<platform::display::Image>& background() const { return _background; }
    const std::shared_ptr<platform::display::Sprite>& cardView() const { return _face; }
    const platform::display::DisplayObjectPtr& specialImage() const { return _special; }
    const platform::display::DisplayObjectPtr& goalFrame() const { return _frame; }
    const std::shared_ptr<platform::display::Sprite>& back() const { return _back; }
    // Names of the textures of the face parts now drawn: centre, number, suit sign.
    const std::string& centreTexture() const { return _centreName; }
    const std::string& numberTexture() const { return _numberName; }
    const std::string& suitTexture() const { return _suitName; }
    bool isDarkened() const { return _dark && _dark->visible(); }
    bool isHighlighted() const { return _highlighted; }
    // The card image's size.
    double width() const;
    double height() const;

    // The texture names of a card's face parts.
    static std::string numberTextureFor(const model::Card& card);
    static std::string centreTextureFor(const model::Card& card);
    static std::string suitTextureFor(const model::Card& card);
    // Whether the card gets a special overlay: its type is neither empty nor
    // "NONE" (the sponge's overlay is an empty container).
    static bool hasOverlay(const model::Card& card);

private:
    void removePart(platform::display::DisplayObjectPtr& part);
    void fade(const platform::display::DisplayObjectPtr& part, std::function<void()> done);
    void stopFade(const platform::display::DisplayObjectPtr& part);
    void stopShake();

    model::CardPtr _card;
    std::shared_ptr<CardViewButton> _button;
    std::shared_ptr<platform::display::Sprite> _face;
    std::shared_ptr<platform::display::Image> _background;
    std::shared_ptr<platform::display::Sprite> _back;
    std::shared_ptr<platform::display::RoundRect> _dark;
    platform::display::DisplayObjectPtr _centre, _number1, _number2, _suit1, _suit2, _frame, _special;
    std::string _centreName, _numberName, _suitName;
    bool _highlighted = false;
    std::unique_ptr<IdleAnimation> _idle;
    // The running step of a shake (its three steps follow one another).
    std::shared_ptr<platform::anim::Tween> _shakeStep;
    platform::Lifetime _lifetime;
};

using CardViewRef = std::shared_ptr<CardView>;

}  // namespace quarryDeal::view
