// The pause popup of a running level ("pausePopup") and the quit question
// shown when the back key is pressed outside a level ("GAME_EXIT_POPUP"),
// both on the layout "pausePopup": QUIT in "exitButton" ends with "ok",
// RESUME in "playButton" and the close button with "close". What follows
// is up to the opener (PauseGameCommand). The data is not read.
#pragma once

#include <memory>

#include "quarryDeal/view/popups/BasePopup.h"

namespace quarryDeal::view {

class PausePopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "pausePopup";
    static constexpr const char* HEADER_KEY = "pause_poptop";
    static constexpr const char* QUIT_HOLDER = "exitButton";
    static constexpr const char* RESUME_HOLDER = "playButton";

    explicit PausePopup(platform::Value data = {});

    void registerOkButton() override;
    const std::shared_ptr<platform::ui::Button>& resumeButton() const { return _resumeButton; }
    void clean() override;

protected:
    // The quit question: no header, smaller buttons without the heart.
    PausePopup(platform::Value data, bool quitQuestion);

private:
    void build();
    void registerResumeButton();

    bool _quitQuestion;
    std::shared_ptr<platform::ui::Button> _resumeButton;
};

class ExitGamePopup : public PausePopup {
public:
    explicit ExitGamePopup(platform::Value data = {}) : PausePopup(std::move(data), true) {}
};

}  // namespace quarryDeal::view
