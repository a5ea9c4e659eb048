#include "quarryDeal/manager/TutorialManager.h"

#include "platform/core/Log.h"

namespace quarryDeal::manager {

namespace {

const char* const LOG = "tutorial";

std::unique_ptr<TutorialManager>& slot() {
    static std::unique_ptr<TutorialManager> manager;
    return manager;
}

}  // namespace

TutorialManager& TutorialManager::instance() {
    if (!slot()) slot().reset(new TutorialManager());
    return *slot();
}

void TutorialManager::resetForTests() { slot().reset(); }

void TutorialManager::setTutorialLayer(std::shared_ptr<platform::display::Sprite> layer) {
    _tutorialLayer = std::move(layer);
    platform::Log::debug(LOG, std::string("TutorialManager (not built yet) given the tutorial layer") +
                                  (_tutorialLayer ? "" : " (none)"));
}

void TutorialManager::reorganizeAssets() {
    ++_reorganizeCount;
    platform::Log::debug(LOG, "TutorialManager (not built yet) asked to reorganize its assets");
}

}  // namespace quarryDeal::manager
