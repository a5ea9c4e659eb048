// The scripted tutorial and the level it teaches, as each sees the other.
// The level controller asks its tutorial (ILevelTutorial, the tutorial
// manager) and is the steps' level (ITutorialLevel); the steps are views
// (view/tutorial) that the tutorial manager opens and closes through
// ITutorialStep. tutorialStepQueues() (defined with the steps) gives the
// step kinds of each tutorial level.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "quarryDeal/model/ICardProvider.h"

namespace platform::display {
class DisplayObject;
}

namespace quarryDeal::model {
class LevelDefinition;
}

namespace quarryDeal::interfaces {

// What the tutorial uses of the running level.
class ITutorialLevel {
public:
    virtual ~ITutorialLevel() = default;
    virtual const model::LevelDefinition& levelDefinition() const = 0;
    // The source of the level's cards, for a scripted deal.
    virtual void setCardProvider(std::shared_ptr<model::ICardProvider> provider) = 0;
    // The card a hint points at, or null.
    virtual model::CardPtr getHintCard() const = 0;
    virtual bool levelEnded() const = 0;
    // The automatic level player plays the level.
    virtual bool autoPlaying() const = 0;
};

// What a level asks of the tutorial. The tutorial manager provides it.
class ILevelTutorial {
public:
    virtual ~ILevelTutorial() = default;
    // A level controller is being made: prepare the level's step queues and
    // keep the level until clean().
    virtual void init(ITutorialLevel& level) = 0;
    // Opens the next step queued for the level, if any. May put a scripted
    // card provider into the level before the deal.
    virtual void update(const std::string& countryName, int levelNumber) = 0;
    virtual void clean() = 0;
};

// An open step, as the tutorial manager handles it.
class ITutorialStep {
public:
    virtual ~ITutorialStep() = default;
    // The step as a display object, for the tutorial layer.
    virtual std::shared_ptr<platform::display::DisplayObject> stepObject() = 0;
    // Closes the step: it leaves its layer at once.
    virtual void closeStep() = 0;
    // Disposes of a closed step (on a later turn than its closing).
    virtual void disposeStep() = 0;
    // Lays the step out again after a resize.
    virtual void layOutAgain() = 0;
};

// One kind of step: its class name and its maker.
struct TutorialStepKind {
    std::string name;
    std::function<std::shared_ptr<ITutorialStep>(ITutorialLevel& level)> make;
};

// The step kinds of every tutorial level, in order, by level key
// (area + "_level_" + number), made afresh at each call.
std::map<std::string, std::deque<TutorialStepKind>> tutorialStepQueues();

}  // namespace quarryDeal::interfaces
