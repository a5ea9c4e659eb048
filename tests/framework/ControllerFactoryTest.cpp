/*
 * Pins down the life of a controller inside the factory: registered as a maker, made by the first
 * lookup, reused by later ones and forgotten after cleaning. The fake controllers count their
 * constructions and cleans in counters owned by the fixture, so the numbers remain readable after
 * a controller is gone. One test also calls back into the factory from within a clean.
 */
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "quarryDeal/controller/ControllerFactory.h"

using platform::Value;
using quarryDeal::controller::ControllerFactory;
using quarryDeal::interfaces::IController;

namespace {

// Shared by the successive controllers of one name, so made adds up over instances.
struct Counters {
    int made = 0, cleaned = 0;
};

class FakeController : public IController {
public:
    explicit FakeController(Counters& c) : counters(c) { ++counters.made; }
    void init(const Value& data) override { lastInit = data; }
    std::shared_ptr<platform::display::DisplayObject> currentView() override { return nullptr; }
    void clean() override {
        ++counters.cleaned;
        // Lets a test act in the middle of a clean; the count above has already been raised by
        // then.
        if (onClean) onClean();
    }
    Counters& counters;
    Value lastInit;
    std::function<void()> onClean;
};

class Controllers : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Registering only stores the maker. The counter stays at 0 until a lookup without the
        // only-existing flag runs it.
        factory.registerController("map", [this] { return std::make_shared<FakeController>(map); });
        factory.registerController("hud", [this] { return std::make_shared<FakeController>(hud); });
    }
    ControllerFactory factory;
    Counters map, hud;
};

}  // namespace

TEST_F(Controllers, MadeOnFirstLookupAndKeptUntilCleaned) {
    EXPECT_EQ(factory.getControllerByID("map", true), nullptr) << "the only-existing flag never makes one";
    EXPECT_EQ(map.made, 0);

    auto first = factory.getControllerByID("map");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(factory.getControllerByID("map"), first);
    EXPECT_EQ(factory.getControllerByID("map", true), first);
    EXPECT_EQ(map.made, 1);
    // The typed lookup finds the same entry and casts it; made is checked before this line, so it
    // is not part of that count.
    EXPECT_NE(factory.getController<FakeController>("map"), nullptr);
    EXPECT_EQ(factory.getControllerByID("neverRegistered"), nullptr);

    factory.cleanControllerByName("map");
    EXPECT_EQ(map.cleaned, 1);
    EXPECT_EQ(factory.getControllerByID("map", true), nullptr) << "a cleaned controller is forgotten";
    // Cleaning a name that is registered but has no live instance does nothing, and in particular
    // does not make one just to clean it.
    factory.cleanControllerByName("map");
    EXPECT_EQ(map.cleaned, 1) << "nothing live, nothing cleaned";

    auto second = factory.getControllerByID("map");
    // first is still held, so its address cannot have been reused and the comparison proves a new
    // object.
    EXPECT_NE(second, first);
    EXPECT_EQ(map.made, 2);
}

TEST_F(Controllers, RegisteringAgainForgetsTheLiveInstanceWithoutCleaningIt) {
    auto live = factory.getControllerByID("hud");
    factory.registerController("hud", [this] { return std::make_shared<FakeController>(hud); });
    EXPECT_EQ(hud.cleaned, 0);
    EXPECT_EQ(factory.getControllerByID("hud", true), nullptr);
    EXPECT_NE(factory.getControllerByID("hud"), live);
}

TEST_F(Controllers, CurrentControllersAndLookupsDuringClean) {
    auto mapController = factory.getController<FakeController>("map");
    // Made beforehand, so the lookup inside the clean finds an existing controller and the final
    // count of one is this one.
    factory.getControllerByID("hud");
    EXPECT_EQ(factory.getCurrentControllers().size(), 2u);

    // A clean that looks up other controllers, and even its own name, leaves
    // the factory consistent: the cleaned instance is forgotten.
    std::shared_ptr<IController> seenDuringClean;
    // Captures by reference, so the callback stored in the controller does not own that controller
    // and no cycle keeps it alive.
    mapController->onClean = [&] {
        factory.getControllerByID("hud");
        seenDuringClean = factory.getControllerByID("map", true);
    };
    factory.cleanControllerByName("map");
    // During its own clean the controller is still found under its name; the factory drops the
    // entry only once clean has returned.
    EXPECT_EQ(seenDuringClean, mapController);
    EXPECT_EQ(factory.getControllerByID("map", true), nullptr);
    EXPECT_EQ(factory.getCurrentControllers().size(), 1u);
}
