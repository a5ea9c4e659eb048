// Makes popups by their name (the values of PopupNames) and hands them to
// the popup layers.
//
// Every name of PopupNames has a maker, in the table of PopupFactory.cpp
// (or registered with registerPopup). A name that has no popup class of
// its own gets a StandInPopup, which shows the popup's layout and ends with
// "close". The advertisement popup is not made in the release build.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace quarryDeal::view {

class BasePopup;

class PopupFactory {
public:
    using Maker = std::function<std::shared_ptr<BasePopup>(const platform::Value& data)>;

    static PopupFactory& instance();
    PopupFactory(const PopupFactory&) = delete;
    PopupFactory& operator=(const PopupFactory&) = delete;

    // The layout a popup of that name builds: the name itself, except
    // "GAME_EXIT_POPUP" ("pausePopup") and "invitePopup" ("sendLives").
    static std::string layoutNameOf(const std::string& popupName);
    // The popup names, in the order of PopupNames.
    static const std::vector<std::string>& popupNames();

    // A new, built but not yet shown popup of that name, or null for a name
    // that is not a popup's or whose layout cannot be built (logged).
    std::shared_ptr<BasePopup> createPopupByName(const std::string& name, const platform::Value& data = {});

    // Makes the popup and adds it to the queue of the named popup layer (the
    // default popup layer when none is named). Returns the popup or null.
    std::shared_ptr<BasePopup> openPopup(const std::string& name, const platform::Value& data = {},
                                         const std::string& layerName = "");

    // Puts a maker in the place of the one of that name (a popup class that
    // replaces its stand-in); an empty maker restores the built-in one.
    void registerPopup(const std::string& name, Maker maker);

    // A stand-in for openPopup (tests record what is asked of the factory):
    // while set, openPopup hands its arguments to it and returns its result
    // instead of making and queueing a popup. An empty opener restores the
    // normal way.
    using Opener = std::function<std::shared_ptr<BasePopup>(const std::string& name, const platform::Value& data,
                                                            const std::string& layerName)>;
    void setOpener(Opener opener) { _opener = std::move(opener); }

    // The built-in makers again, no opener.
    static void resetForTests();

private:
    PopupFactory();
    void registerBuiltIn();
    static Maker builtInMaker(const std::string& name);

    std::map<std::string, Maker> _makers;
    Opener _opener;
};

}  // namespace quarryDeal::view
