// The map's popups on the real popup layers: the shop's fixture (a player,
// the local stores in a folder of the test's own, a scripted local progress
// store behind every request facade) with the game clock started, the gate
// settings of the tests and friends' pictures read from a folder.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/facebook/FacebookExtension.h"
#include "platform/pictures/PictureLoader.h"
#include "quarryDeal/config/GameSettings.h"
#include "quarryDeal/manager/TimingEventsManager.h"
#include "shop/ShopViewFixture.h"

namespace mappopups_test {

using platform::Value;
using quarryDeal::config::GameSettings;
using quarryDeal::config::GlobalConfig;
using quarryDeal::manager::TimingEventsManager;

class MapPopups : public shop_test::ShopView {
protected:
    static constexpr double GAME_START_S = 1'000'000;
    static constexpr int COST = 12;
    static constexpr int DELAY = 3600;

    void SetUp() override {
        ShopView::SetUp();
        _cost = GameSettings::AREA_UNLOCK_COST;
        _delay = GameSettings::AREA_UNLOCK_DELAY;
        GameSettings::AREA_UNLOCK_COST = COST;
        GameSettings::AREA_UNLOCK_DELAY = DELAY;
        TimingEventsManager::instance().initServerTime(GAME_START_S * 1000);
        pictures = _dir / "pictures";
        std::filesystem::create_directories(pictures);
        platform::pictures::PictureLoader::instance().setSource(
            std::make_shared<platform::pictures::FilePictureSource>(pictures.string()));
        platform::facebook::FacebookExtension::instance().setPictureHost("https://pictures.test");
    }
    void TearDown() override {
        GameSettings::AREA_UNLOCK_COST = _cost;
        GameSettings::AREA_UNLOCK_DELAY = _delay;
        platform::pictures::PictureLoader::resetForTests();
        ShopView::TearDown();
    }

    // A friend's picture that loads.
    void pictureOf(const std::string& facebookId) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 122, 122, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFF3A8AD8);
        IMG_SavePNG(s, (pictures / (facebookId + "_picture.png")).c_str());
        SDL_FreeSurface(s);
    }

    // The answers of the scripted store to requests of that name so far.
    int sent(const std::string& name) const {
        int n = 0;
        for (const auto& r : store->requests) n += r.name == name;
        return n;
    }
    // A reply on the scripted store under the event name of the last request.
    void reply(const std::string& event, Value envelope) { store->dispatchEventWith(event, false, std::move(envelope)); }

    bool queued(const std::shared_ptr<quarryDeal::view::BasePopup>& popup) const {
        return queue() && queue()->isWaiting(popup.get());
    }

    std::filesystem::path pictures;

private:
    int _cost = 0, _delay = 0;
};

}  // namespace mappopups_test
