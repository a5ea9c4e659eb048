/*
 * Builds the pause popup and the quit question from one layout, with a single flag choosing
 * between them. The flag decides on the header, the button sizes and the heart, while the button
 * handlers are the same in both forms. Quit runs the OK handler and resume the close handler.
 */
#include "quarryDeal/view/popups/PausePopup.h"

#include "platform/ui/UiEvents.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/view/Theme.h"
#include "quarryDeal/view/popups/PopupParts.h"

namespace quarryDeal::view {

namespace {
constexpr double PAUSE_WIDTH = 200, PAUSE_HEIGHT = 60;
constexpr double QUESTION_WIDTH = 130, QUESTION_HEIGHT = 40;
}  // namespace

PausePopup::PausePopup(platform::Value data) : PausePopup(std::move(data), false) {}

PausePopup::PausePopup(platform::Value data, bool quitQuestion)
    : BasePopup(std::move(data)), _quitQuestion(quitQuestion) {
    // build() reads _quitQuestion, so it runs in the body, after the initialisers.
    build();
}

// Runs during construction, when overrides in ExitGamePopup would not be reached; that is why the
// two forms differ by a flag.
void PausePopup::build() {
    if (!createPopup(LAYOUT)) return;
    if (!_quitQuestion) setHeader(HEADER_KEY);
    registerOkButton();
    registerCloseButton();
    registerResumeButton();
}

void PausePopup::registerOkButton() {
    const double w = _quitQuestion ? QUESTION_WIDTH : PAUSE_WIDTH;
    const double h = _quitQuestion ? QUESTION_HEIGHT : PAUSE_HEIGHT;
    auto button = popup_parts::buttonIn(content().get(), QUIT_HOLDER, Theme::GREEN_SMALL_BUTTON, w, h, "button_quit");
    if (!button) return;
    if (!_quitQuestion) {
        // The heart on the right of the label.
        const auto& assets = manager::MainAssetManager::instance();
        // Each texture is optional; without it the button keeps its label and its action.
        if (auto heart = assets.getTexture("pause_heart")) button->setIcon(heart);
        if (auto over = assets.getTexture("pause_heart_Over")) button->setHoverIcon(over);
        button->setIconPosition(platform::ui::IconPosition::Right);
        button->setIconOffset(60, 0);
        button->setLabelOffset(30, 0);
    }
    button->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onOkButtonHandler(); }, lifetime());
    setOkButton(button);
}

void PausePopup::registerResumeButton() {
    const double w = _quitQuestion ? QUESTION_WIDTH : PAUSE_WIDTH;
    const double h = _quitQuestion ? QUESTION_HEIGHT : PAUSE_HEIGHT;
    _resumeButton =
        popup_parts::buttonIn(content().get(), RESUME_HOLDER, Theme::GREEN_SMALL_BUTTON, w, h, "button_resume");
    if (!_resumeButton) return;
    _resumeButton->addEventListener(
        platform::ui::UiEvents::TRIGGERED, [this](platform::Event&) { onCloseButtonHandler(); }, lifetime());
}

// Resume stops taking touches before the base class tears the popup down, and the reference is
// dropped last.
void PausePopup::clean() {
    if (isCleaned()) return;
    if (_resumeButton) _resumeButton->setTouchable(false);
    BasePopup::clean();
    _resumeButton.reset();
}

}  // namespace quarryDeal::view
