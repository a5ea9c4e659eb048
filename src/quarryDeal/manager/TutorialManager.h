// The least tutorial manager: what start-up and the resize ask of it. It
// keeps the tutorial layer that start-up hands it and logs each request;
// the scripted steps of the first levels come with the tutorial itself.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.h"

namespace quarryDeal::manager {

class TutorialManager {
public:
    static TutorialManager& instance();
    static void resetForTests();

    // The layer the steps are shown in; set once by start-up before the
    // first scene.
    void setTutorialLayer(std::shared_ptr<platform::display::Sprite> layer);
    const std::shared_ptr<platform::display::Sprite>& tutorialLayer() const { return _tutorialLayer; }

    // The open step lays itself out again after a resize (there is none yet).
    void reorganizeAssets();
    int reorganizeCount() const { return _reorganizeCount; }

private:
    TutorialManager() = default;

    std::shared_ptr<platform::display::Sprite> _tutorialLayer;
    int _reorganizeCount = 0;
};

}  // namespace quarryDeal::manager
