/*
 * Drives the tutorial as a small state machine over one optional open step. init binds a level and
 * fills the queues, each update swaps the open step for the front of that level's queue, and clean
 * releases both again. Replacing, restarting and cleaning all go through closeOpenStep, so at most
 * one step is held as open. The layer is not touched by clean and serves the next level too.
 */
#include "quarryDeal/manager/TutorialManager.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/display/DisplayObject.h"
#include "quarryDeal/manager/JugglerManager.h"

namespace quarryDeal::manager {

namespace {

const char* const LOG = "tutorial";

std::shared_ptr<TutorialManager>& slot() {
    static std::shared_ptr<TutorialManager> manager;
    return manager;
}

}  // namespace

TutorialManager& TutorialManager::instance() { return *shared(); }

std::shared_ptr<TutorialManager> TutorialManager::shared() {
    if (!slot()) slot().reset(new TutorialManager());
    return slot();
}

void TutorialManager::resetForTests() {
    // Cleaning comes first so the clock is detached and the open step closed even if someone else
    // still shares the old manager.
    if (slot()) slot()->clean();
    slot().reset();
}

std::string TutorialManager::levelKey(const std::string& countryName, int levelNumber) {
    return countryName + "_level_" + std::to_string(levelNumber);
}

void TutorialManager::setTutorialLayer(std::shared_ptr<platform::display::Sprite> layer) {
    _tutorialLayer = std::move(layer);
    if (!_tutorialLayer) platform::Log::warn(LOG, "no tutorial layer given; steps will not be shown");
}

void TutorialManager::init(interfaces::ITutorialLevel& level) {
    auto& clocks = JugglerManager::instance();
    clocks.attach(clocks.tutorial());
    // A step left from an earlier run was made for the previous level, so it is closed before
    // _level is replaced.
    closeOpenStep();
    _queues = interfaces::tutorialStepQueues();
    // Only the address is kept: the level must outlive its use here, until clean or the next init.
    _level = &level;
}

void TutorialManager::update(const std::string& countryName, int levelNumber) {
    // These early returns, like the one for an unknown level key, leave an open step as it is.
    if (!_level || _level->autoPlaying()) return;
    const auto queue = _queues.find(levelKey(countryName, levelNumber));
    if (queue == _queues.end()) return;
    closeOpenStep();
    if (_level->levelEnded()) {
        queue->second.clear();
        return;
    }
    if (queue->second.empty()) return;
    // Copied, because pop_front destroys the queued element while its name and factory are still
    // needed.
    const StepKind next = queue->second.front();
    queue->second.pop_front();
    _openStep = next.make(*_level);
    _openStepName = next.name;
    platform::Log::info(LOG, "step " + next.name + " of " + queue->first);
    if (_tutorialLayer)
        _tutorialLayer->addChild(_openStep->stepObject());
    else
        platform::Log::warn(LOG, "no tutorial layer: the step " + next.name + " is not shown");
}

void TutorialManager::closeOpenStep() {
    if (!_openStep) return;
    // The member is emptied before closeStep runs, so a nested call from there finds no open step
    // and returns at once.
    std::shared_ptr<interfaces::ITutorialStep> closed = std::move(_openStep);
    _openStep.reset();
    _openStepName.clear();
    closed->closeStep();
    // The step may be closing from inside its own handler: dispose of it on
    // the next turn (dropping the task, with the manager, drops it too).
    platform::app::Application::instance().callLater([closed] { closed->disposeStep(); }, _lifetime);
}

void TutorialManager::clean() {
    auto& clocks = JugglerManager::instance();
    clocks.detach(clocks.tutorial());
    // With the queues already gone, an update made while the step closes finds nothing to open.
    _queues.clear();
    closeOpenStep();
    _level = nullptr;
}

void TutorialManager::reorganizeAssets() {
    ++_reorganizeCount;
    if (_openStep) _openStep->layOutAgain();
}

std::vector<std::string> TutorialManager::queued(const std::string& key) const {
    std::vector<std::string> names;
    if (auto it = _queues.find(key); it != _queues.end())
        for (const auto& k : it->second) names.push_back(k.name);
    return names;
}

}  // namespace quarryDeal::manager
