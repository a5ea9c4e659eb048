/*
 * Lets the player change language from a flag button and a sliding panel of other flags. The
 * constructor turns the panel's children into slot buttons, and showFlags hands languages out to
 * them again after each switch. A tap on a slot goes through switchTo, which changes the language,
 * redraws the flags, starts the load and closes the panel. Two lifetimes split the callbacks:
 * _lifetime holds the listeners and guards the load, while _slide covers the panel's current
 * motion and is reset before each new one.
 */
#include "quarryDeal/view/hud/LanguageSwitch.h"

#include <algorithm>

#include "platform/anim/Juggler.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/ui/UiEvents.h"
#include "quarryDeal/config/LangConsts.h"
#include "quarryDeal/manager/LanguageManager.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/ButtonCallout.h"
#include "quarryDeal/view/CalloutFactory.h"
#include "quarryDeal/view/RootClock.h"

namespace quarryDeal::view::hud {

using config::LangConsts;
using manager::LanguageManager;
using platform::display::DisplayObjectContainer;

namespace {

constexpr const char* CHANNEL = "language";

std::string flagCodeOf(const std::string& languageId) {
    const char* code = LangConsts::flagCode(languageId);
    // An empty flag code falls back to the code of the first listed language.
    return *code ? code : LangConsts::LANGUAGES[0].flagCode;
}

void skinWithFlag(platform::ui::Button& button, const std::string& flagCode) {
    const auto& assets = manager::MainAssetManager::instance();
    // A texture that is not found leaves the button with the skin it had.
    if (auto idle = assets.getTexture("anew_lang_" + flagCode + "_Idle")) button.setDefaultSkin(idle);
    if (auto hover = assets.getTexture("anew_lang_" + flagCode + "_hover")) button.setHoverSkin(hover);
}

// The language in force, one of the list.
std::string languageInForce() {
    const std::string id = LanguageManager::currentLanguage();
    return LangConsts::find(id) ? id : std::string(LangConsts::LANGLIST[0]);
}

}  // namespace

LanguageSwitch::LanguageSwitch(std::shared_ptr<DisplayObjectContainer> holder,
                               std::shared_ptr<DisplayObjectContainer> panel)
    : _holder(std::move(holder)), _panel(std::move(panel)) {
    if (_holder) {
        _button = std::make_shared<platform::ui::Button>();
        _button->setName("languageButton");
        _button->addEventListener(platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { togglePanel(); },
                                  _lifetime);
        _button->addEventListener(
            platform::ui::UiEvents::STATE_CHANGE,
            [this](platform::Event& e) {
                if (e.data().asString() == "hover" && _button)
                    ButtonCallout::show(CalloutFactory::instance().smallText(LanguageManager::byKey(TOOLTIP_KEY)),
                                        _button, "left", false);
            },
            _lifetime);
        _holder->addChild(_button);
    }
    if (_panel) {
        for (int i = 0; i < _panel->numChildren(); ++i) {
            auto child = std::dynamic_pointer_cast<DisplayObjectContainer>(_panel->getChildAt(i));
            // A child becomes a slot only when its name is a known language id and it has content;
            // the rest of the panel is left untouched.
            if (!child || !LangConsts::find(child->name()) || child->numChildren() == 0) continue;
            auto flag = std::dynamic_pointer_cast<platform::display::Image>(child->getChildAt(0));
            if (!flag) continue;
            auto button = std::make_shared<platform::ui::Button>();
            // Size and position are taken from the flag image before it is removed, so the button
            // fills the same spot.
            button->setSize(flag->width(), flag->height());
            button->setX(flag->x());
            button->setY(flag->y());
            child->removeChildren(0, -1, true);
            child->addChild(button);
            Slot slot{child, button, ""};
            button->addEventListener(
                platform::ui::UiEvents::TRIGGERED,
                [this, raw = button.get()](platform::Event&) {
                    // The slot is looked up by its button because showFlags changes slot
                    // languages; a language captured here would be out of date after a switch. The
                    // raw pointer is only compared, not dereferenced.
                    for (const auto& s : _slots)
                        if (s.button.get() == raw) {
                            switchTo(s.language);
                            return;
                        }
                },
                _lifetime);
            _slots.push_back(std::move(slot));
        }
        _panel->setVisible(false);
    }
    showFlags();
}

LanguageSwitch::~LanguageSwitch() { clean(); }

void LanguageSwitch::showFlags() {
    const std::string current = languageInForce();
    _buttonFlag = flagCodeOf(current);
    if (_button) skinWithFlag(*_button, _buttonFlag);
    // With four languages listed and the second in force, the offers are the first, third and
    // fourth; a panel of five slots then hides its last two.
    std::vector<std::string> offers;
    for (const char* id : LangConsts::LANGLIST)
        if (current != id) offers.emplace_back(id);
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        slot.language = i < offers.size() ? offers[i] : std::string();
        slot.holder->setVisible(!slot.language.empty());
        slot.button->setName(slot.language);
        if (!slot.language.empty()) skinWithFlag(*slot.button, flagCodeOf(slot.language));
    }
}

std::vector<std::string> LanguageSwitch::offered() const {
    std::vector<std::string> out;
    for (const auto& slot : _slots)
        if (!slot.language.empty()) out.push_back(slot.language);
    return out;
}

std::shared_ptr<platform::ui::Button> LanguageSwitch::slotFor(const std::string& languageId) const {
    // Left-over slots hold an empty language, so they are passed over and a query for "" finds
    // nothing.
    for (const auto& slot : _slots)
        if (!slot.language.empty() && slot.language == languageId) return slot.button;
    return nullptr;
}

// Takes the same path as a real tap, but returns false when no visible slot offers the language.
bool LanguageSwitch::tapSlot(const std::string& languageId) {
    if (!slotFor(languageId)) return false;
    switchTo(languageId);
    return true;
}

void LanguageSwitch::switchTo(const std::string& languageId) {
    LanguageManager::switchLang(languageId);
    showFlags();
    // languageId may refer to a slot's own string, which showFlags has just rewritten, so the
    // language is read again instead of using the parameter.
    const std::string current = languageInForce();
    // Each switch takes the next number. If switch 1 is still loading when switch 2 starts, its
    // callback later compares 1 with 2 and returns.
    const int request = ++_switches;
    auto alive = _lifetime.token();
    LanguageManager::loadLanguage(current, "", [this, alive, request, current](bool loaded) {
        // The token is tested first, because once it has expired this object, and _switches with
        // it, may be gone.
        if (alive.expired() || request != _switches) return;
        platform::Log::info(CHANNEL, "language " + current + (loaded ? " in force" : ": its file could not be read"));
        if (loaded && _onLoaded) _onLoaded();
    });
    closePanel();
}

void LanguageSwitch::togglePanel() {
    if (_open) closePanel();
    else openPanel();
}

void LanguageSwitch::openPanel() {
    if (!_panel) return;
    _open = true;
    // Drops the running motion, so the end of an earlier close cannot hide the panel that is
    // opening.
    _slide.reset();
    _panel->setX(OPEN_FROM_X);
    _panel->setVisible(true);
    auto tween = std::make_shared<platform::anim::Tween>(SLIDE_SECONDS, platform::anim::Transitions::linear, _slide);
    auto panel = _panel;
    tween->animate([panel] { return panel->x(); }, [panel](double v) { panel->setX(v); }, OPEN_X);
    rootClock()->add(tween);
}

void LanguageSwitch::closePanel() {
    if (!_panel) return;
    _open = false;
    _slide.reset();
    auto tween = std::make_shared<platform::anim::Tween>(SLIDE_SECONDS, platform::anim::Transitions::linear, _slide);
    // Unlike opening, closing starts from wherever the panel stands, so it can turn back a slide
    // half way. The callbacks hold the panel itself and do not need this object.
    auto panel = _panel;
    tween->animate([panel] { return panel->x(); }, [panel](double v) { panel->setX(v); }, CLOSE_TO_X);
    tween->onComplete([panel] { panel->setVisible(false); }, _slide);
    rootClock()->add(tween);
}

void LanguageSwitch::closePanelAtOnce() {
    _open = false;
    _slide.reset();
    if (!_panel) return;
    _panel->setVisible(false);
    _panel->setX(CLOSED_X);
}

// Resetting _lifetime also expires the token a pending load holds, so its callback returns early.
// The destructor calls this again, which does no harm after an explicit call.
void LanguageSwitch::clean() {
    _lifetime.reset();
    _slide.reset();
    _onLoaded = nullptr;
}

}  // namespace quarryDeal::view::hud
