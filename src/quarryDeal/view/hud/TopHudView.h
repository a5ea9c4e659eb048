// The top bar on screen, built once from the layout "topHud" (asset group
// "topHud") and then switched between its map look and its level look.
//
// Over the map: silver and gold coins with their plus buttons, the lives
// (heart, count, refill countdown, plus at the lives), the stars won, the
// gift box with its count and the language button; over a level: the coins
// won in the level, the booster slots, objective stars and combo bar of the
// layout, and the pause button.
//
// A tap on a booster slot deselects every slot, then disarms the slot that
// was armed (a card booster tapped again: "DISABLE_BOOSTER") or selects a
// card booster's slot and sends "enableBooster" with the booster name; the
// slot is selected before the event goes out, so an answer of the rules
// inside it ("update" + the name) finds it selected and deselects it. A tap
// on a buy ribbon sends "PURCHASE_BOOSTER". "DISABLE_BOOSTER_VIEW" and
// "ENABLE_BOOSTER_VIEW" make the slots untouchable and touchable again. Gold coins and the sound and music toggles
// show in both. Texts are in the main font, white; the coin figures roll
// (AnimatedCounter). The sound toggle mutes the three effect groups, the
// music toggle the music, both saved at once; hovering a button with a
// pointer opens its tooltip.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/Lifetime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"
#include "quarryDeal/interfaces/ITopHudView.h"
#include "quarryDeal/view/BaseView.h"
#include "quarryDeal/view/hud/AnimatedCounter.h"
#include "quarryDeal/view/hud/BoosterView.h"
#include "quarryDeal/view/hud/ComboBar.h"
#include "quarryDeal/view/hud/LanguageSwitch.h"
#include "quarryDeal/view/hud/ObjectiveStar.h"

namespace quarryDeal::view::hud {

class TopHudView : public BaseView, public interfaces::ITopHudView {
public:
    static constexpr const char* LAYOUT = "topHud";
    static constexpr const char* PAUSE_ICON = "closeLevel2";
    static constexpr const char* SOUND_IDLE = "anew_sound_idle";
    static constexpr const char* SOUND_HOVER = "anew_sound_hover";
    static constexpr const char* MUSIC_IDLE = "anew_music_idle";
    static constexpr const char* MUSIC_HOVER = "anew_music_hover";
    static constexpr const char* SOUND_MUSIC_OFF = "anew_soundMusicOff";
    static constexpr const char* GIFT_CLOSED = "gift_background_closed";
    static constexpr const char* GIFT_OPEN = "gift_background_open";
    static constexpr const char* GIFT_SOUND = "giftButtonClicked_02";
    static constexpr const char* SOUNDS_GROUP = "sounds";
    static constexpr const char* MUSIC_GROUP = "music";

    // Attaches the "ui" clock to the root clock (nothing changes once it runs).
    TopHudView();
    ~TopHudView() override;

    // ---- ITopHudView
    void createView() override;
    bool isBuilt() const override { return _tree != nullptr; }
    void updateLives(int lives, bool full = false, double unlimited = 0) override;
    void updateLivesProgress(double nowMs, double endMs) override;
    void updateUnlimitedLivesProgress() override;
    void updateGiftsNotification(int count) override;
    void customizeHud(const std::string& sceneName) override;
    void enableBooster(const std::string& boosterName, bool enabled) override;
    bool boosterEnabled(const std::string& boosterName) const override;
    void resetHud(bool instant) override;
    std::shared_ptr<platform::display::DisplayObject> displayObject() override { return shared_from_this(); }
    platform::EventDispatcher& events() override { return *this; }
    void clean() override;

    // ---- parts, for tests and the bar's neighbours
    const std::string& layout() const { return _layout; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& mapElements() const { return _map; }
    const std::shared_ptr<platform::display::DisplayObjectContainer>& levelElements() const { return _level; }
    // A direct child of the bar's root by name.
    std::shared_ptr<platform::display::DisplayObjectContainer> rootPart(const std::string& name) const;
    const std::shared_ptr<platform::display::TextField>& livesText() const { return _lifeCounter; }
    const std::shared_ptr<platform::display::TextField>& countdownText() const { return _nextLifeCounter; }
    const std::shared_ptr<platform::display::TextField>& starsText() const { return _starsCounter; }
    const std::shared_ptr<platform::display::TextField>& giftText() const { return _giftCounter; }
    // The heart image's texture name ("" before the first lives).
    const std::string& heartTexture() const { return _heartTexture; }
    const std::shared_ptr<platform::ui::Button>& pauseButton() const { return _pauseButton; }
    const std::shared_ptr<platform::ui::ToggleButton>& soundButton() const { return _soundButton; }
    const std::shared_ptr<platform::ui::ToggleButton>& musicButton() const { return _musicButton; }
    const std::shared_ptr<platform::ui::Button>& giftButton() const { return _giftButton; }
    const std::shared_ptr<platform::ui::Button>& addLifeButton() const { return _addLifeButton; }
    const std::shared_ptr<platform::ui::Button>& softPlusButton() const { return _softPlus; }
    const std::shared_ptr<platform::ui::Button>& hardPlusButton() const { return _hardPlus; }
    LanguageSwitch* languageSwitch() const { return _language.get(); }
    AnimatedCounter* softCounter() const { return _soft.get(); }
    AnimatedCounter* hardCounter() const { return _hard.get(); }
    AnimatedCounter* tipCounter() const { return _tip.get(); }
    // Null before the bar is built or for a number out of range.
    BoosterView* boosterSlot(int n) const;
    ObjectiveStar* objectiveStar(int n) const;
    ComboBar* comboBar() const { return _combo.get(); }

private:
    void buildButtons();
    void buildLives();
    void buildGiftBox();
    void buildCounters();
    void listenToBus();
    void buildLevelParts();
    void onSlotTapped(int slot);
    void applyLayout();
    // A button over the first image of a root holder, icons over it.
    std::shared_ptr<platform::ui::Button> holderButton(const std::string& holderName,
                                                       std::shared_ptr<platform::ui::Button> button);
    // A purple plus in an emptied holder of `parent`.
    std::shared_ptr<platform::ui::Button> plusIn(platform::display::DisplayObjectContainer* parent,
                                                 const std::string& holderName);
    void tooltipOnHover(const std::shared_ptr<platform::ui::Button>& button, const std::string& key,
                        const std::string& side);
    void showLivesState();

    std::shared_ptr<platform::display::DisplayObjectContainer> _tree, _map, _level;
    std::string _layout = MAP_LAYOUT;
    std::shared_ptr<platform::display::TextField> _lifeCounter, _nextLifeCounter, _starsCounter, _giftCounter;
    std::shared_ptr<platform::display::DisplayObjectContainer> _heartGroup;
    std::string _heartTexture;
    std::shared_ptr<platform::ui::Button> _pauseButton, _giftButton, _addLifeButton, _softPlus, _hardPlus;
    std::shared_ptr<platform::ui::ToggleButton> _soundButton, _musicButton;
    std::unique_ptr<LanguageSwitch> _language;
    std::unique_ptr<AnimatedCounter> _soft, _hard, _tip;
    std::array<std::unique_ptr<BoosterView>, 5> _slots;
    std::array<std::unique_ptr<ObjectiveStar>, 3> _stars;
    std::unique_ptr<ComboBar> _combo;
    // The last lives shown, written again when the language changes.
    int _lives = 0;
    bool _full = false;
    double _unlimited = 0;
    bool _livesShown = false;
    platform::Lifetime _lifetime;
};

}  // namespace quarryDeal::view::hud
