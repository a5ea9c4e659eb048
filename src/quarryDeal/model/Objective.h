// One objective of a level and its state; every objective is one star.
// The four kinds override update, isCompleted and init. Each objective
// announces its target ("init" + its name) and its progress ("update" + its
// name) on the bus, where the HUD's objective stars show them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace quarryDeal::model {

class LevelDefinition;

class Objective {
public:
    // Actions handed to the objectives, with their data:
    // a board card left the board for the hand (Value::ref of the Card)
    static constexpr const char* BOARD_CARD_COLLECTED = "BOARD_CARD_COLLECTED";
    // undo put a board card back (Value::ref of the Card)
    static constexpr const char* BOARD_CARD_RESTORED = "BOARD_CARD_RESTORED";
    // the level's points changed (the signed amount)
    static constexpr const char* POINTS_ADDED = "POINTS_ADDED";
    // the level clock ticked ({currentProgress, targetProgress}, ms)
    static constexpr const char* TIME_TICK = "TIME_TICK";
    // the cheat end (no data)
    static constexpr const char* CHEAT_FINISH = "CHEAT_FINISH";

    virtual ~Objective() = default;

    virtual void update(const std::string& action, const platform::Value& data) = 0;
    virtual bool isCompleted() const = 0;
    // `softBoosters`: the four flags of the boosters chosen before the
    // level, or none (the intro popup's list).
    virtual void init(unsigned index, const LevelDefinition& level,
                      const std::optional<std::vector<bool>>& softBoosters) = 0;

    const std::string& name() const { return _name; }
    double currentProgress() const { return _currentProgress; }
    double targetProgress() const { return _targetProgress; }
    // Coins granted for this star at the last level end.
    int award() const { return _award; }
    void setAward(int coins) { _award = coins; }

    // Drops the action list: a cleaned objective reacts to nothing.
    void clean() { _actions.clear(); }

protected:
    Objective(std::string name, std::vector<std::string> actions)
        : _name(std::move(name)), _actions(std::move(actions)) {}

    bool reactsTo(const std::string& action) const;
    // Sets the progress to 0 and the target, then sends "init" + name.
    void start(double target);
    // Sends "update" + name {currentProgress}.
    void announceProgress() const;
    void send(const std::string& prefix, platform::Value data) const;

    std::string _name;
    double _currentProgress = 0;
    double _targetProgress = 0;
    int _award = 0;
    std::vector<std::string> _actions;
};

using ObjectivePtr = std::shared_ptr<Objective>;

// Goal cards collected, less those put back by undo.
class CollectMarkedObjective : public Objective {
public:
    CollectMarkedObjective();
    void update(const std::string& action, const platform::Value& data) override;
    bool isCompleted() const override { return _currentProgress >= _targetProgress; }
    void init(unsigned index, const LevelDefinition& level,
              const std::optional<std::vector<bool>>& softBoosters) override;
};

// Board cards collected, less those put back by undo.
class CollectAllObjective : public Objective {
public:
    CollectAllObjective();
    void update(const std::string& action, const platform::Value& data) override;
    bool isCompleted() const override { return _currentProgress >= _targetProgress; }
    void init(unsigned index, const LevelDefinition& level,
              const std::optional<std::vector<bool>>& softBoosters) override;
};

// Points added, the running sum held at 0 or above.
class GainPointsObjective : public Objective {
public:
    GainPointsObjective();
    void update(const std::string& action, const platform::Value& data) override;
    bool isCompleted() const override { return _currentProgress >= _targetProgress; }
    void init(unsigned index, const LevelDefinition& level,
              const std::optional<std::vector<bool>>& softBoosters) override;
};

// Holds while the level clock's elapsed time stays below the finish time.
class FinishInTimeObjective : public Objective {
public:
    FinishInTimeObjective();
    void update(const std::string& action, const platform::Value& data) override;
    bool isCompleted() const override { return _currentProgress < _targetProgress; }
    void init(unsigned index, const LevelDefinition& level,
              const std::optional<std::vector<bool>>& softBoosters) override;
};

}  // namespace quarryDeal::model
