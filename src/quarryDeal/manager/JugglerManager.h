// The three named animation clocks. A clock advances what is placed on it
// only while it is attached to the root clock, which the main loop advances
// every frame; a detached clock freezes everything on it, and attaching it
// again lets everything go on from where it stopped.
//   minigame  - everything of a running level
//   ui        - counters, polling delays, loading circles, the server client
//   tutorial  - the tutorial's figures and pointers
#pragma once

#include <memory>
#include <string>

#include "platform/anim/Juggler.h"

namespace quarryDeal::manager {

class JugglerManager {
public:
    static constexpr const char* MINIGAME = "minigame";
    static constexpr const char* UI = "ui";
    static constexpr const char* TUTORIAL = "tutorial";

    static JugglerManager& instance();
    // A fresh set of detached clocks and no root clock.
    static void resetForTests();

    JugglerManager(const JugglerManager&) = delete;
    JugglerManager& operator=(const JugglerManager&) = delete;

    // Hangs the clocks on `root` from now on and attaches `ui`, which then
    // runs for the whole run. Called once when the display engine starts; a
    // later call moves the attached clocks to the new root.
    void init(std::shared_ptr<platform::anim::Juggler> root);
    const std::shared_ptr<platform::anim::Juggler>& root() const { return _root; }

    // The clocks exist from the start (detached until attached), so work can
    // be placed on them before init.
    const std::shared_ptr<platform::anim::Juggler>& minigame() const { return _minigame; }
    const std::shared_ptr<platform::anim::Juggler>& ui() const { return _ui; }
    const std::shared_ptr<platform::anim::Juggler>& tutorial() const { return _tutorial; }
    // One of the three by its name, or nullptr.
    std::shared_ptr<platform::anim::Juggler> clockByName(const std::string& name) const;

    // Attaching an attached clock or detaching a detached one changes nothing.
    // Without a root clock (before init) attaching only logs.
    void attach(const std::shared_ptr<platform::anim::Juggler>& clock);
    void detach(const std::shared_ptr<platform::anim::Juggler>& clock);
    bool isAttached(const std::shared_ptr<platform::anim::Juggler>& clock) const;

private:
    JugglerManager();
    void makeClocks();

    std::shared_ptr<platform::anim::Juggler> _root;
    std::shared_ptr<platform::anim::Juggler> _minigame, _ui, _tutorial;
};

}  // namespace quarryDeal::manager
