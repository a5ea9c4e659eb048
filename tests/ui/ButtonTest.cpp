// Buttons: when they trigger, their states, long press, toggles and groups.
#include "platform/ui/Button.h"

#include "platform/display/Quad.h"
#include "platform/sound/SoundManager.h"
#include "platform/ui/UiEvents.h"
#include "UiTestSupport.h"

using namespace platform;
using namespace platform::ui;
using uitest::EventLog;

namespace {

// Sends touches through a stage to real buttons and checks the events, states, skins and sounds
// that follow. The fixture records three kinds of button event in one log, so tests can count them
// or compare their order. Time for long presses comes from a juggler the test advances by hand,
// and sounds go to a mixer that only counts starts. The toggle test builds its own stage, while
// the group test needs none and changes the selection directly.
class ButtonTest : public uitest::UiTest {
protected:
    // The base set-up runs first because it provides the stage used here. The button gets no size
    // of its own: its 100 x 40 area comes from the default skin.
    void SetUp() override {
        UiTest::SetUp();
        button = std::make_shared<Button>();
        button->setDefaultSkin(std::make_shared<display::Quad>(100, 40, 0x00FF00));
        button->setPosition(100, 100);  // covers (100..200, 100..140)
        stage->addChild(button);
        log.listen(*button, UiEvents::TRIGGERED);
        log.listen(*button, UiEvents::STATE_CHANGE);
        log.listen(*button, UiEvents::LONG_PRESS);
    }
    // Counts since the log was last cleared, so later checks in a test see a running total.
    int triggered() const { return log.count(UiEvents::TRIGGERED); }

    std::shared_ptr<Button> button;
    EventLog log;
};

TEST_F(ButtonTest, TriggersOnlyWhenTheTouchEndsOnIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> moves;
        // Where the finger lifts, which may differ from the last move.
        double endX, endY;
        int triggers;
    };
    // Each case presses at (150, 120). The last one lifts at x = 200, exactly 100 + 100: the right
    // edge is already outside, and the position of the lift counts even with no move before it.
    const Case cases[] = {
        {"tap", {}, 150, 120, 1},
        {"slide off and end outside", {{300, 300}}, 300, 300, 0},
        {"slide off and back before the end", {{300, 300}, {160, 125}}, 160, 125, 1},
        {"slide within the button", {{110, 105}, {190, 135}}, 190, 135, 1},
        {"end just past the right edge", {}, 200, 120, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same button serves all cases, so the triggers of the case before must not be counted
        // again.
        log.entries.clear();
        down(150, 120);
        for (auto [x, y] : c.moves) move(x, y);
        up(c.endX, c.endY);
        EXPECT_EQ(triggered(), c.triggers);
        EXPECT_EQ(button->state(), ButtonState::Up);
    }
}

TEST_F(ButtonTest, AnnouncesHoverDownAndUp) {
    hover(150, 120);
    down(150, 120);
    move(400, 400);  // off: up
    move(150, 120);  // back on: down
    up(150, 120);
    hover(600, 600);  // the pointer leaves
    // The state change comes before the trigger. After the lift the state is up, not hover,
    // although the pointer is still over the button, so the pointer leaving adds no further entry.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"stateChange:hover", "stateChange:down", "stateChange:up", "stateChange:down",
                                        "stateChange:up", "triggered"}));
    log.entries.clear();
    hover(150, 120);
    hover(600, 600);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"stateChange:hover", "stateChange:up"}));
}

TEST_F(ButtonTest, APressCutShortByLeavingTheStageDoesNotBlockTheNextOne) {
    down(150, 120);
    // Leaving the stage must drop the tracked touch at once. The lift that follows finds no
    // button, and a press still being tracked would make the button ignore the next tap.
    button->removeFromParent();
    EXPECT_EQ(button->state(), ButtonState::Up);
    up(150, 120);
    stage->addChild(button);
    tap(150, 120);
    EXPECT_EQ(triggered(), 1);
}

TEST_F(ButtonTest, KeepsDownOnRollOutWhenAsked) {
    // The setting affects only the look of the press: a lift outside the button still does not
    // trigger.
    button->setKeepDownStateOnRollOut(true);
    down(150, 120);
    move(400, 400);
    EXPECT_EQ(button->state(), ButtonState::Down);
    up(400, 400);
    EXPECT_EQ(triggered(), 0);
    EXPECT_EQ(button->state(), ButtonState::Up);
}

TEST_F(ButtonTest, LongPressFiresOnTheClockAndSuppressesTheTrigger) {
    auto clock = std::make_shared<anim::Juggler>();
    button->setLongPressClock(clock);
    button->setLongPressEnabled(true);

    down(150, 120);
    // The default duration lies between the two steps: 0.49 s is too short, 0.49 + 0.02 = 0.51 s
    // is enough.
    clock->advanceTime(0.49);
    EXPECT_EQ(log.count(UiEvents::LONG_PRESS), 0);
    clock->advanceTime(0.02);
    EXPECT_EQ(log.count(UiEvents::LONG_PRESS), 1);
    // Holding on does not announce the long press again, and the lift after it is no trigger.
    clock->advanceTime(1.0);
    up(150, 120);
    EXPECT_EQ(log.count(UiEvents::LONG_PRESS), 1);
    EXPECT_EQ(triggered(), 0);

    // A short press still triggers; a press that leaves the button is no long press.
    down(150, 120);
    clock->advanceTime(0.2);
    up(150, 120);
    EXPECT_EQ(triggered(), 1);
    down(150, 120);
    move(400, 400);
    clock->advanceTime(1.0);
    up(400, 400);
    EXPECT_EQ(log.count(UiEvents::LONG_PRESS), 1);

    button->setLongPressDuration(2.0);
    down(150, 120);
    clock->advanceTime(1.5);
    EXPECT_EQ(log.count(UiEvents::LONG_PRESS), 1);
    // 1.5 + 0.6 = 2.1 s passes the new duration of 2 s, and the running total goes from 1 to 2.
    clock->advanceTime(0.6);
    EXPECT_EQ(log.count(UiEvents::LONG_PRESS), 2);
    up(150, 120);
}

TEST_F(ButtonTest, DisabledButtonIgnoresTouchesAndDropsTheTrackedOne) {
    down(150, 120);
    // Disabling in the middle of a press forgets it, so neither that lift nor a whole new tap
    // triggers. Enabling the button again needs a fresh press.
    button->setEnabled(false);
    up(150, 120);
    tap(150, 120);
    EXPECT_EQ(triggered(), 0);
    EXPECT_EQ(button->state(), ButtonState::Disabled);
    button->setEnabled(true);
    tap(150, 120);
    EXPECT_EQ(triggered(), 1);
}

TEST_F(ButtonTest, ShowsTheSkinOfItsStateAtItsSize) {
    auto hoverSkin = std::make_shared<display::Quad>(10, 10, 0xFF0000);
    button->setHoverSkin(hoverSkin);
    button->setSize(160, 50);
    // The skin is chosen and sized during validation, so each state change below is followed by
    // validate before the skin is read.
    button->validate();
    EXPECT_EQ(button->currentSkin(), button->defaultSkin());
    hover(150, 120);
    button->validate();
    EXPECT_EQ(button->currentSkin(), hoverSkin);
    // The skin was made 10 x 10 and is stretched to the button's size when it is shown.
    EXPECT_DOUBLE_EQ(hoverSkin->width(), 160);
    EXPECT_DOUBLE_EQ(hoverSkin->height(), 50);
    // Only the skin in use stays in the display list; the replaced one is taken out but kept for
    // later.
    EXPECT_EQ(button->defaultSkin()->parent(), nullptr);
    // The down state has no skin of its own: the default skin shows.
    down(150, 120);
    button->validate();
    EXPECT_EQ(button->currentSkin(), button->defaultSkin());
}

TEST_F(ButtonTest, IconStandsBesideTheCentredLabelAtItsGap) {
    auto icon = std::make_shared<display::Quad>(20, 10);
    button->setIcon(icon);
    // With no label the gap must not count, or the icon would not be at the centre: (200 - 20) / 2
    // = 90 and (40 - 10) / 2 = 15, the same for both sides.
    button->setGap(6);
    button->setSize(200, 40);
    for (IconPosition pos : {IconPosition::Left, IconPosition::Right}) {
        button->setIconPosition(pos);
        button->validate();
        // Without a label the icon is centred.
        EXPECT_DOUBLE_EQ(icon->x(), 90);
        EXPECT_DOUBLE_EQ(icon->y(), 15);
    }
    button->setIconPosition(IconPosition::Manual);
    // In manual placement the offset is the icon's position inside the button, not a shift from
    // the centre.
    button->setIconOffset(5, 7);
    button->validate();
    EXPECT_DOUBLE_EQ(icon->x(), 5);
    EXPECT_DOUBLE_EQ(icon->y(), 7);
}

// A mixer that counts the sounds started.
class CountingMixer : public sound::MixerBackend {
public:
    // Counts the starts and also supplies the handles: the first sound gets 0, the next 1.
    int started = 0;
    bool open() override {
        _session = nextSession();
        return true;
    }
    void close() override {}
    const std::string& error() const override { return _error; }
    std::uint64_t session() const override { return _session; }
    // Any bytes decode to a non-null dummy, so the tests can use made-up sound data.
    std::shared_ptr<const void> decode(const std::vector<std::uint8_t>&) override { return std::make_shared<int>(0); }
    int start(const std::shared_ptr<const void>&, bool, double, bool) override { return started++; }
    void stop(int) override {}
    void setHeld(int, bool) override {}
    void setVolume(int, double) override {}
    bool isActive(int) const override { return false; }

private:
    std::string _error;
    std::uint64_t _session = 0;
};

TEST_F(ButtonTest, PlaysItsClickSoundFromTheSubgroupItIsGivenAtTheTime) {
    auto mixer = std::make_shared<CountingMixer>();
    sound::SoundManager::resetForTests();
    sound::SoundManager::setBackendForTests(mixer);
    auto& sounds = sound::SoundManager::instance().group("sounds");
    // One sound lies in "common", which the button searches unless told otherwise, and the other
    // in a subgroup it must be given by name.
    sounds.group("common").addSound("popupButton_01", sound::Sound::fromBytes({1, 2, 3}, "click"));
    sounds.group("Minigame").addSound("deckClicked_01", sound::Sound::fromBytes({1, 2, 3}, "deck"));

    tap(150, 120);  // no click sound set
    button->setClickSound("popupButton_01");
    tap(150, 120);
    EXPECT_EQ(mixer->started, 1);
    button->setClickSound("deckClicked_01");
    // A name not found in the current subgroup plays nothing, but the tap still triggers.
    tap(150, 120);  // not in "common"
    EXPECT_EQ(mixer->started, 1);
    // Changing only the subgroup is enough for the name set earlier to be found, because the
    // lookup happens at the tap.
    button->setClickSoundGroup("Minigame");
    tap(150, 120);
    EXPECT_EQ(mixer->started, 2);
    down(150, 120);
    up(400, 400);  // no trigger, no sound
    EXPECT_EQ(mixer->started, 2);
    // The four full taps trigger, including the two that made no sound; the press that slid off
    // does not.
    EXPECT_EQ(triggered(), 4);

    // The manager is shared, so the counting mixer is removed here to keep it out of later tests.
    sound::SoundManager::resetForTests();
    sound::SoundManager::setBackendForTests(nullptr);
}

TEST(ToggleButtonTest, TogglesOnTapOnlyWhenItIsAToggleAndShowsItsLooks) {
    app::Application::resetForTests();
    auto stage = std::make_shared<display::Stage>(400, 300);
    auto toggle = std::make_shared<ToggleButton>();
    auto normal = std::make_shared<display::Quad>(80, 30), hover = std::make_shared<display::Quad>(80, 30),
         selected = std::make_shared<display::Quad>(80, 30), selectedHover = std::make_shared<display::Quad>(80, 30),
         disabled = std::make_shared<display::Quad>(80, 30);
    toggle->setDefaultSkin(normal);
    toggle->setHoverSkin(hover);
    toggle->setSelectedSkin(selected);
    toggle->setSelectedHoverSkin(selectedHover);
    toggle->setDisabledSkin(disabled);
    stage->addChild(toggle);
    int changes = 0;
    Lifetime owner;
    toggle->addEventListener(UiEvents::CHANGE, [&](Event&) { ++changes; }, owner);
    // Validates first, because the skin follows the state only then.
    auto skinNow = [&] {
        toggle->validate();
        return toggle->currentSkin();
    };

    EXPECT_EQ(skinNow(), normal);
    stage->processTouch(0, display::TouchPhase::Hover, 10, 10);
    EXPECT_EQ(skinNow(), hover);
    stage->processTouch(0, display::TouchPhase::Began, 10, 10);
    stage->processTouch(0, display::TouchPhase::Ended, 10, 10);
    EXPECT_TRUE(toggle->isSelected());
    EXPECT_EQ(changes, 1);
    // The lift leaves the state at up, so the plain selected skin shows until the next hover.
    EXPECT_EQ(skinNow(), selected);
    stage->processTouch(0, display::TouchPhase::Hover, 12, 10);
    EXPECT_EQ(skinNow(), selectedHover);

    // Taps no longer change the selection, but the current one is kept and code can still change
    // it, which is the second change counted.
    toggle->setToggle(false);
    stage->processTouch(0, display::TouchPhase::Began, 10, 10);
    stage->processTouch(0, display::TouchPhase::Ended, 10, 10);
    EXPECT_TRUE(toggle->isSelected());
    toggle->setSelected(false);
    EXPECT_EQ(changes, 2);
    toggle->setEnabled(false);
    EXPECT_EQ(skinNow(), disabled);
}

TEST(ToggleGroupTest, KeepsOneSelectedAndAnnouncesChanges) {
    ToggleGroup group;
    std::vector<ToggleButtonPtr> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(std::make_shared<ToggleButton>());
        group.addItem(items.back());
    }
    int changes = 0;
    Lifetime owner;
    // Listens only after the items are added, so the selection of the first item is not counted.
    group.addEventListener(UiEvents::CHANGE, [&](Event&) { ++changes; }, owner);
    EXPECT_EQ(group.selectedIndex(), 0);
    EXPECT_TRUE(items[0]->isSelected());

    items[2]->setSelected(true);  // as a tap does
    EXPECT_EQ(group.selectedIndex(), 2);
    EXPECT_FALSE(items[0]->isSelected());
    EXPECT_EQ(changes, 1);

    // Deselecting the chosen item is undone, so the group is never left without a selection, and
    // no change is announced.
    items[2]->setSelected(false);  // the chosen one stays chosen
    EXPECT_TRUE(items[2]->isSelected());
    EXPECT_EQ(changes, 1);

    group.setSelectedIndex(1);
    EXPECT_TRUE(items[1]->isSelected());
    EXPECT_FALSE(items[2]->isSelected());
    EXPECT_EQ(changes, 2);

    // The removed item is the chosen one, so the selection passes to index 0 and counts as a
    // change.
    group.removeItem(items[1].get());
    EXPECT_EQ(group.selectedIndex(), 0);
    EXPECT_TRUE(items[0]->isSelected());
    EXPECT_EQ(changes, 3);
}

}  // namespace
