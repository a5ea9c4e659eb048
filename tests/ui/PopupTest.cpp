// The popup facade: per-layer managers, show and hide, overlays, centring,
// and a queueing manager built on the extension points.
#include "platform/ui/PopUpManager.h"

#include <deque>

#include "platform/display/Quad.h"
#include "UiTestSupport.h"

using namespace platform;
using namespace platform::ui;

namespace {

// A popup that records show and hide and leaves its layer when told to
// finish (its way out "ends").
class FakePopup : public display::Sprite, public IPopupContent {
public:
    FakePopup(std::string name, std::vector<std::string>& journal, double w = 400, double h = 300)
        : _journal(journal) {
        setName(std::move(name));
        addChild(std::make_shared<display::Quad>(w, h));
    }
    void show() override { _journal.push_back("show " + name()); }
    void hide() override { _journal.push_back("hide " + name()); }
    void finishHiding() { removeFromParent(true); }

private:
    std::vector<std::string>& _journal;
};

// At most one popup shown per layer; the others wait in order (the shape of
// the game's queue).
class QueueManager : public LayerPopUpManager {
public:
    using LayerPopUpManager::LayerPopUpManager;

    display::DisplayObjectPtr addPopUp(display::DisplayObjectPtr popup, bool isModal = true, bool isCentered = true,
                                       OverlayFactory overlay = nullptr) override {
        if (_shown) {
            _queue.push_back(popup);
            return popup;
        }
        _shown = true;
        return LayerPopUpManager::addPopUp(std::move(popup), isModal, isCentered, std::move(overlay));
    }
    display::DisplayObjectPtr removePopUp(const display::DisplayObjectPtr& popup, bool dispose = false) override {
        for (auto it = _queue.begin(); it != _queue.end(); ++it)
            if (*it == popup) {
                _queue.erase(it);
                return popup;
            }
        return LayerPopUpManager::removePopUp(popup, dispose);
    }
    bool isPopUp(const display::DisplayObject* popup) const override {
        for (auto& q : _queue)
            if (q.get() == popup) return true;
        return LayerPopUpManager::isPopUp(popup);
    }
    std::size_t waiting() const { return _queue.size(); }

protected:
    void popUpRemovedFromStage(const display::DisplayObjectPtr&) override {
        _shown = false;
        if (_queue.empty()) return;
        auto next = _queue.front();
        _queue.pop_front();
        addPopUp(next, true, false);
    }

private:
    bool _shown = false;
    std::deque<display::DisplayObjectPtr> _queue;
};

class PopupTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (const char* name : {"defaultPopupLayer", "middlePopupLayer"}) {
            auto layer = std::make_shared<display::Sprite>();
            layer->setName(name);
            stage->addChild(layer);
            auto manager = std::make_shared<QueueManager>(name, layer);
            PopUpManager::createLayerPopupManager(manager);
            queues[name] = manager;
        }
    }
    std::shared_ptr<FakePopup> popup(const std::string& name) { return std::make_shared<FakePopup>(name, journal); }
    display::DisplayObjectContainer* layer(const std::string& name) {
        return PopUpManager::getLayerPopupManager(name)->container().get();
    }

    std::vector<std::string> journal;
    std::map<std::string, std::shared_ptr<QueueManager>> queues;
};

TEST_F(PopupTest, EachLayerQueuesOnItsOwnAndShowsAndHidesItsPopups) {
    auto a = popup("a"), b = popup("b"), c = popup("c"), m = popup("m");
    PopUpManager::addPopUp(a, true, false);  // the default layer
    PopUpManager::addPopUp(b, true, false);
    PopUpManager::addPopUp(c, true, false, "defaultPopupLayer");
    PopUpManager::addPopUp(m, true, false, "middlePopupLayer");  // does not wait for the default layer
    EXPECT_EQ(journal, (std::vector<std::string>{"show a", "show m"}));
    EXPECT_EQ(queues["defaultPopupLayer"]->waiting(), 2u);
    EXPECT_TRUE(PopUpManager::isPopUp(b.get()));
    EXPECT_EQ(a->parent(), layer("defaultPopupLayer"));
    EXPECT_EQ(m->parent(), layer("middlePopupLayer"));
    EXPECT_EQ(b->parent(), nullptr);

    // Removing a popup that hides itself asks it to; it stays until its way out ends.
    EXPECT_EQ(PopUpManager::removePopUp(a), a);
    EXPECT_EQ(journal.back(), "hide a");
    EXPECT_EQ(a->parent(), layer("defaultPopupLayer"));
    EXPECT_TRUE(queues["defaultPopupLayer"]->isHiding(a.get()));
    a->finishHiding();
    EXPECT_EQ(journal.back(), "show b");

    // A waiting popup taken out is never shown; the next one comes after b.
    PopUpManager::removePopUp(c);
    PopUpManager::removePopUp(b);
    b->finishHiding();
    EXPECT_EQ(journal, (std::vector<std::string>{"show a", "show m", "hide a", "show b", "hide b"}));
    EXPECT_EQ(PopUpManager::removePopUp(c), nullptr);
    EXPECT_FALSE(PopUpManager::isPopUp(b.get()));

    // A popup hiding already is taken off at once when removed again.
    PopUpManager::removePopUp(m);
    PopUpManager::removePopUp(m);
    EXPECT_EQ(m->parent(), nullptr);
    EXPECT_FALSE(PopUpManager::isPopUp(m.get()));
}

TEST_F(PopupTest, ModalOverlayCoversTheStageUnderThePopupAndFollowsResizes) {
    auto a = popup("a");
    PopUpManager::addPopUp(a, true, true, "middlePopupLayer");
    auto* l = layer("middlePopupLayer");
    ASSERT_EQ(l->numChildren(), 2);
    auto overlay = l->getChildAt(0);
    EXPECT_EQ(l->getChildAt(1), a);
    EXPECT_EQ(overlay->getBounds(stage.get()), display::Rectangle(0, 0, 1365, 768));
    EXPECT_EQ(stage->hitTest({5, 5}), overlay.get());  // it blocks touches around the popup

    stage->setStageSize(1024, 768);
    EXPECT_EQ(overlay->getBounds(stage.get()), display::Rectangle(0, 0, 1024, 768));
    PopUpManager::removePopUp(a);
    a->finishHiding();
    EXPECT_EQ(l->numChildren(), 0);

    // Not modal: no overlay.
    PopUpManager::addPopUp(popup("b"), false, false, "middlePopupLayer");
    EXPECT_EQ(l->numChildren(), 1);
}

TEST_F(PopupTest, CentresOnTheStageAndAgainAfterAResize) {
    auto* l = layer("defaultPopupLayer");
    l->setPosition(85.25, 0);  // a shifted layer: centring is on the stage, not the layer
    auto a = popup("a");
    PopUpManager::addPopUp(a, false, true);
    display::Rectangle r = a->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(r.x, (1365 - 400) / 2.0);
    EXPECT_DOUBLE_EQ(r.y, (768 - 300) / 2.0);
    stage->setStageSize(1024, 768);
    r = a->getBounds(stage.get());
    EXPECT_DOUBLE_EQ(r.x, 312);
    EXPECT_DOUBLE_EQ(r.y, 234);
}

TEST_F(PopupTest, PlainPopupsGoAtOnceAndClearingEmptiesEveryLayer) {
    auto top = std::make_shared<display::Sprite>();
    stage->addChild(top);
    PopUpManager::createLayerPopupManager("topPopupLayer", top);  // the standard manager: no queue
    auto plain = std::make_shared<display::Quad>(10, 10);
    PopUpManager::addPopUp(plain, false, false, "topPopupLayer");
    EXPECT_TRUE(PopUpManager::isTopLevelPopUp(plain.get()));
    auto modal = popup("m");
    PopUpManager::addPopUp(modal, true, false, "topPopupLayer");
    EXPECT_FALSE(PopUpManager::isTopLevelPopUp(plain.get()));  // a modal popup stands above it
    EXPECT_TRUE(PopUpManager::isTopLevelPopUp(modal.get()));
    auto other = popup("x");
    PopUpManager::addPopUp(other, true, false);
    PopUpManager::clearPopups();
    EXPECT_EQ(top->numChildren(), 0);
    EXPECT_EQ(layer("defaultPopupLayer")->numChildren(), 0);
    EXPECT_TRUE(other->isDisposed());
    EXPECT_FALSE(PopUpManager::isPopUp(plain.get()));
    EXPECT_TRUE(plain->isDisposed());

    // Without a manager for the layer the popup goes to the application's stage.
    auto lost = std::make_shared<display::Quad>(10, 10);
    PopUpManager::addPopUp(lost, false, false, "noSuchLayer");
    EXPECT_EQ(lost->parent(), app::Application::instance().stage().get());
    PopUpManager::removePopUp(lost);
    EXPECT_EQ(lost->parent(), nullptr);
}

}  // namespace
