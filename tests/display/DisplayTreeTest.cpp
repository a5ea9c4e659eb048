// The display tree: containers, events through display objects (bubbling,
// listener identity, removal during dispatch), stage events, disposal and
// tweens driven by property name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Juggler.h"
#include "platform/core/Log.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

using namespace platform;
using namespace platform::display;

namespace {

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
}

// Lists the direct children from index 0 up, so the last name is the topmost child.
std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& ch : c.children()) out.push_back(ch->name());
    return out;
}

TEST(DisplayContainer, OrderIndexesAndNames) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c");
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"c", "a", "b"}));
    root->addChildAt(named("end"), 99);  // past the end appends
    EXPECT_EQ(root->getChildAt(3)->name(), "end");
    EXPECT_EQ(root->getChildAt(4), nullptr);
    EXPECT_EQ(root->getChildAt(-1), nullptr);

    // The index counts after the child has been taken out: c leaves "c, a, b, end", giving "a, b,
    // end", and goes in at 2, between b and end.
    root->setChildIndex(c.get(), 2);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"a", "b", "c", "end"}));
    root->swapChildren(a.get(), c.get());
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"c", "b", "a", "end"}));
    root->swapChildrenAt(0, 3);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"end", "b", "a", "c"}));
    root->addChild(a);  // re-adding to the same parent moves it to the top
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"end", "b", "c", "a"}));

    // Lookup by name is direct children only, first match.
    auto twin = named("b");
    // A second "b" now stands behind the first, so the lookup below has to return the one with the
    // lower index.
    root->addChild(twin);
    auto deep = named("deep");
    c->addChild(deep);
    EXPECT_EQ(root->getChildByName("b"), b);
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_TRUE(root->contains(deep.get()));
    EXPECT_TRUE(root->contains(root.get()));
    EXPECT_FALSE(b->contains(deep.get()));
    // getChildIndex() looks at direct children only, while contains() searches the whole subtree
    // and counts the object itself.
    EXPECT_EQ(root->getChildIndex(deep.get()), -1);
}

TEST(DisplayContainer, AddingAChildWithAParentMovesItAndCyclesAreRefused) {
    auto p1 = named("p1"), p2 = named("p2"), child = named("child");
    p1->addChild(child);
    p2->addChild(child);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(child->parent(), p2.get());

    LogCapture log;
    // A parent owns its children through shared pointers, so a cycle would keep its members alive
    // for good and make walks up or down the tree endless. A refused add leaves both sides as they
    // were: p2 keeps its one child and still has no parent.
    child->addChild(p2);  // p2 is the child's parent
    p2->addChild(p2);
    EXPECT_EQ(child->numChildren(), 0);
    EXPECT_EQ(p2->numChildren(), 1);
    EXPECT_EQ(p2->parent(), nullptr);
    EXPECT_TRUE(log.contains("cannot be added"));
}

TEST(DisplayContainer, RemoveChildrenRangeAndDisposeFlag) {
    auto root = named("root");
    std::vector<std::shared_ptr<Sprite>> kids;
    // addChild() returns the child as a more general type, hence the cast. The extra references in
    // kids keep the sprites alive after removal, so their state can still be checked.
    for (int i = 0; i < 5; ++i) kids.push_back(std::static_pointer_cast<Sprite>(root->addChild(named(std::to_string(i)))));
    // Both ends of the range are included: 1 and 2 are removed and disposed, while 0, 3 and 4
    // stay.
    root->removeChildren(1, 2, true);
    EXPECT_EQ(childNames(*root), (std::vector<std::string>{"0", "3", "4"}));
    EXPECT_TRUE(kids[1]->isDisposed());
    EXPECT_TRUE(kids[2]->isDisposed());
    EXPECT_EQ(kids[1]->parent(), nullptr);
    root->removeChildAt(0);
    EXPECT_FALSE(kids[0]->isDisposed());
    // Without arguments the range covers all children.
    root->removeChildren();
    EXPECT_EQ(root->numChildren(), 0);
    // This child was already removed above; removing something that is not a child returns null.
    EXPECT_EQ(root->removeChild(kids[0].get()), nullptr);
}

TEST(DisplayEvents, BubblingFollowsParentsAndStopsOnRequest) {
    auto root = named("root"), mid = named("mid"), leaf = named("leaf");
    root->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> seen;
    Lifetime life;
    for (auto* o : {static_cast<DisplayObject*>(root.get()), static_cast<DisplayObject*>(mid.get()),
                    static_cast<DisplayObject*>(leaf.get())}) {
        o->addEventListener(
            "poke",
            [&, o](Event& e) {
                // Records who listens and who was hit, as "mid<leaf". The target stays the leaf
                // the whole way up; only the listening object changes.
                seen.push_back(o->name() + "<" + static_cast<DisplayObject*>(e.target())->name());
                // Only the second dispatch passes true as data, so only there is the event
                // stopped. The listener on mid has still run; the root is no longer reached.
                if (o->name() == "mid" && e.data().asBool()) e.stopPropagation();
            },
            life);
    }
    leaf->dispatchEventWith("poke", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf<leaf", "mid<leaf", "root<leaf"}));
    seen.clear();
    leaf->dispatchEventWith("poke", true, true);  // mid stops it
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf<leaf", "mid<leaf"}));
    seen.clear();
    leaf->dispatchEventWith("poke", false);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf<leaf"}));
}

TEST(DisplayEvents, ListenerIdentityAndRemovalDuringDispatch) {
    auto obj = std::make_shared<Quad>(10, 10);
    int calls = 0, second = 0;
    Listener once([&](Event&) { ++calls; });
    obj->addEventListener("ping", once);
    obj->addEventListener("ping", once);  // the same listener counts once
    Listener remover;
    Listener removed([&](Event&) { ++second; });
    remover.set([&](Event&) { obj->removeEventListener("ping", removed); });
    // Goes in ahead of "removed" so that it runs first. The other way round, "removed" would
    // already have run once by the time it is taken off.
    obj->addEventListener("ping", remover);
    obj->addEventListener("ping", removed);
    obj->dispatchEventWith("ping");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(second, 0);  // removed by an earlier listener of the same dispatch
    // One removal is enough although the listener was added twice, because the second add made no
    // new entry.
    obj->removeEventListener("ping", once);
    obj->dispatchEventWith("ping");
    EXPECT_EQ(calls, 1);
}

// A listener that tears the tree down while an event bubbles through it:
// the rest of the path stays alive until the dispatch ends (ASan checks).
TEST(DisplayEvents, ListenersMayDropTheTreeWhileItBubbles) {
    // The root sits in a shared holder so that a listener can let go of it in the middle of the
    // dispatch.
    auto holder = std::make_shared<std::shared_ptr<Sprite>>(named("root"));
    auto mid = named("mid");
    auto leaf = named("leaf");
    (*holder)->addChild(mid);
    mid->addChild(leaf);
    std::weak_ptr<Sprite> weakRoot = *holder, weakMid = mid;
    Lifetime life;
    int rootCalls = 0;
    // A raw pointer, since a captured shared pointer would keep mid alive and spoil the check that
    // it is freed at the end.
    Sprite* midRaw = mid.get();
    leaf->addEventListener(
        "go",
        [&](Event&) {
            leaf->removeFromParent();
            midRaw->removeFromParent();
        },
        life);
    // By now the leaf's listener has taken mid out of the root, so this drops the root's last
    // owner outside the dispatch. Its own listener must still run after that.
    mid->addEventListener("go", [&](Event&) { holder->reset(); }, life);
    (*holder)->addEventListener("go", [&](Event&) { ++rootCalls; }, life);
    mid.reset();
    leaf->dispatchEventWith("go", true);
    EXPECT_EQ(rootCalls, 1);  // the path was fixed when the dispatch began
    // The dispatch holds its path only while it runs. If it kept the references afterwards, both
    // objects would still be alive here.
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_TRUE(weakMid.expired());
    EXPECT_EQ(leaf->parent(), nullptr);
}

TEST(DisplayEvents, AddedAndRemovedAndStageEvents) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto branch = named("branch"), leaf = named("leaf");
    // Done before the listeners exist, so this "added" is not in the log.
    branch->addChild(leaf);
    std::vector<std::string> log;
    Lifetime life;
    for (auto* o : {static_cast<DisplayObject*>(branch.get()), static_cast<DisplayObject*>(leaf.get())})
        for (const char* type : {"added", "removed", "addedToStage", "removedFromStage"})
            o->addEventListener(type, [&, o, type](Event& e) {
                // Keeps only events aimed at the object itself; one that passes through the branch
                // on its way up from the leaf would otherwise be logged a second time under the
                // branch's name.
                if (e.currentTarget() == e.target()) log.push_back(o->name() + ":" + type);
            }, life);
    // The leaf gets no "added", because its parent did not change; it only learns that it is now
    // on the stage. Parents are told before their children.
    stage->addChild(branch);
    EXPECT_EQ(log, (std::vector<std::string>{"branch:added", "branch:addedToStage", "leaf:addedToStage"}));
    log.clear();

    // Added to an object that is not on the stage: no stage events.
    auto loose = named("loose");
    auto other = named("other");
    loose->addChild(other);
    EXPECT_TRUE(log.empty());
    // Moving is a removal followed by an add. The new parent is not on the stage, so no
    // "addedToStage" follows the last "added".
    other->addChild(leaf);  // moves it off the stage
    EXPECT_EQ(log, (std::vector<std::string>{"leaf:removed", "leaf:removedFromStage", "leaf:added"}));
    log.clear();
    // The leaf has moved away, so only the branch is told.
    stage->removeChild(branch);
    EXPECT_EQ(log, (std::vector<std::string>{"branch:removed", "branch:removedFromStage"}));
    EXPECT_EQ(branch->stage(), nullptr);
}

TEST(DisplayEvents, ListenerOfAddedToStageMayRemoveTheObject) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto parent = named("parent"), child = named("child");
    parent->addChild(child);
    Lifetime life;
    int childSaw = 0;
    // An end of -1 means up to the last child, and true disposes what is removed. The parent hears
    // the event first, so the child is gone before its own turn comes.
    parent->addEventListener("addedToStage", [&](Event&) { parent->removeChildren(0, -1, true); }, life);
    child->addEventListener("addedToStage", [&](Event&) { ++childSaw; }, life);
    stage->addChild(parent);
    // The broadcast reaches every object collected before it started.
    EXPECT_EQ(parent->numChildren(), 0);
    EXPECT_TRUE(child->isDisposed());
    EXPECT_EQ(childSaw, 0);  // disposal dropped its listeners first
}

TEST(DisplayObjectTweens, PropertiesByNameAndDisposalEndsTweens) {
    auto q = std::make_shared<Quad>(20, 10);
    anim::Juggler juggler;
    juggler.tween(q, 1.0, {{"x", 100}, {"scale", 2}, {"alpha", 0}, {"rotation", 1}, {"pivotY", 5}});
    // Half of the one second has passed and the change is linear: x goes from 0 to 100 and stands
    // at 50, and scale goes from 1 to 2 and stands at 1.5 on both axes.
    juggler.advanceTime(0.5);
    EXPECT_DOUBLE_EQ(q->x(), 50);
    EXPECT_DOUBLE_EQ(q->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(q->scaleY(), 1.5);
    EXPECT_DOUBLE_EQ(q->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(q->rotation(), 0.5);
    EXPECT_DOUBLE_EQ(q->pivotY(), 2.5);

    auto w = std::make_shared<Quad>(20, 10);
    juggler.tween(w, 1.0, {{"width", 40}, {"height", 30}});
    juggler.advanceTime(1.0);
    // Size is not stored but reached through the scale: 20 units wide at scale 2 gives 40. The
    // comparison leaves room for rounding on that way.
    EXPECT_NEAR(w->width(), 40, 1e-9);
    EXPECT_NEAR(w->height(), 30, 1e-9);
    EXPECT_NEAR(w->scaleX(), 2, 1e-9);

    double unknown = 0;
    // An unknown name is reported by returning false.
    EXPECT_FALSE(q->getTweenProperty("colour", unknown));
    q->dispose();
    double before = q->x();
    juggler.advanceTime(0.25);
    EXPECT_DOUBLE_EQ(q->x(), before);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(DisplayObjectSize, SettingWidthScalesAndKeepsMirroring) {
    auto q = std::make_shared<Quad>(50, 20);
    q->setScaleX(-1);
    q->setWidth(100);
    // The width stays positive when mirrored, so only the size of the scale is worked out, 100 /
    // 50 = 2, and the minus sign is kept.
    EXPECT_DOUBLE_EQ(q->scaleX(), -2);
    EXPECT_DOUBLE_EQ(q->width(), 100);
    // A container scales too; an empty one has no size to scale and stays.
    auto s = named("s");
    // An empty container is 0 wide, and no factor can turn 0 into 10, so the scale stays 1. With a
    // child 5 wide, the same call below gives 10 / 5 = 2.
    s->setWidth(10);
    EXPECT_DOUBLE_EQ(s->scaleX(), 1);
    s->addChild(std::make_shared<Quad>(5, 5));
    s->setWidth(10);
    EXPECT_DOUBLE_EQ(s->scaleX(), 2);
}

}  // namespace
