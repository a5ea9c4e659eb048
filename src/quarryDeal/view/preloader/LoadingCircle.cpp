/*
 * Shows the circle and keeps at most one endless tween turning it on the shared clock.
 */
#include "quarryDeal/view/preloader/LoadingCircle.h"

#include <numbers>

#include "quarryDeal/config/SceneNames.h"
#include "quarryDeal/manager/JugglerManager.h"
#include "quarryDeal/manager/MainAssetManager.h"

namespace quarryDeal::view {

namespace {
platform::display::TexturePtr circleTexture() {
    auto& assets = manager::MainAssetManager::instance();
    // A null texture here leads to an empty image, whose pivot is then left alone.
    if (!assets.hasTexture(LoadingCircle::TEXTURE, config::SceneNames::COMMON)) return nullptr;
    return assets.getTexture(LoadingCircle::TEXTURE, config::SceneNames::COMMON);
}
}  // namespace

LoadingCircle::LoadingCircle() : Image(circleTexture()) {
    if (_texture) setPivot(_texture->width() / 2, _texture->height() / 2);
}

void LoadingCircle::startTurn() {
    // Drops an earlier tween first, so two never turn the circle at once.
    stopTurn();
    // Needs a circle already owned by a shared_ptr, so a turn cannot be started from the
    // constructor.
    auto self = std::static_pointer_cast<LoadingCircle>(shared_from_this());
    _turn = std::make_shared<platform::anim::Tween>(self, TURN_DURATION);
    _turn->animate("rotation", -2 * std::numbers::pi).setRepeatCount(0);
    manager::JugglerManager::instance().ui()->add(_turn);
}

void LoadingCircle::stopTurn() {
    if (_turn) {
        _turn->stop();
        manager::JugglerManager::instance().ui()->remove(_turn.get());
    }
    _turn.reset();
    setRotation(0);
}

bool LoadingCircle::isTurning() const { return _turn && !_turn->isFinished(); }

void LoadingCircle::dispose() {
    // Otherwise the clock would go on running a tween for a disposed circle.
    stopTurn();
    Image::dispose();
}

}  // namespace quarryDeal::view
