// The scrolling list: renderer reuse, selection, drag scrolling, the scroll
// bar and the collection.
#include "platform/ui/List.h"

#include "platform/display/Quad.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"
#include "UiTestSupport.h"

using namespace platform;
using namespace platform::ui;

namespace {

// A row that shows its item's "name" and counts the hand-overs.
class Row : public ListItemRenderer {
public:
    Row() {
        setSize(200, 50);
        button = std::make_shared<Button>();
        button->setDefaultSkin(std::make_shared<display::Quad>(60, 30));
        button->setPosition(130, 10);
        addChild(std::make_shared<display::Quad>(200, 50, 0x8080FF));
        addChild(button);
    }
    std::string shown;
    int handOvers = 0;
    std::shared_ptr<Button> button;

protected:
    void commitData() override {
        shown = data().get("name").asString();
        ++handOvers;
    }
};

ListCollectionPtr rows(int n) {
    auto c = std::make_shared<ListCollection>();
    for (int i = 0; i < n; ++i) c->add(Value::object({{"name", "row " + std::to_string(i)}}));
    return c;
}

class ListTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        list = std::make_shared<List>();
        list->setItemRendererFactory([] { return std::make_shared<Row>(); });
        list->setVerticalLayout(0);
        list->setSize(220, 120);  // rows of 50: 2.4 rows visible
        list->setPosition(100, 100);
        list->scrollBar().setWidth(20);
        stage->addChild(list);
        list->setDataProvider(rows(60));
        list->validate();
    }
    std::shared_ptr<Row> rowFor(int index) { return std::dynamic_pointer_cast<Row>(list->rendererForIndex(index)); }

    ListPtr list;
};

TEST_F(ListTest, MakesRenderersForTheVisibleRowsPlusOneAndReusesThemWithTheRightData) {
    // 120 / 50 -> 3 rows in view, plus one.
    EXPECT_EQ(list->renderers().size(), 4u);
    EXPECT_EQ(list->renderersMade(), 4);
    EXPECT_EQ(rowFor(0)->shown, "row 0");
    EXPECT_EQ(rowFor(3)->shown, "row 3");
    EXPECT_EQ(list->maxVerticalScrollPosition(), 60 * 50 - 120);

    Row* first = rowFor(0).get();
    list->setVerticalScrollPosition(50 * 10 + 20);  // row 10 partly out at the top
    list->validate();
    EXPECT_EQ(list->renderersMade(), 4);  // no new renderer
    EXPECT_EQ(rowFor(0), nullptr);
    for (int i = 10; i <= 13; ++i) {
        ASSERT_NE(rowFor(i), nullptr) << i;
        EXPECT_EQ(rowFor(i)->shown, "row " + std::to_string(i));
        EXPECT_EQ(rowFor(i)->index(), i);
        EXPECT_DOUBLE_EQ(rowFor(i)->y(), (i - 10) * 50 - 20);
    }
    bool reused = false;
    for (auto& r : list->renderers()) reused |= r.get() == first;
    EXPECT_TRUE(reused);

    // Items removed above the view: the rows shown move up and show their new items.
    list->dataProvider()->removeAt(0);
    list->validate();
    EXPECT_EQ(rowFor(10)->shown, "row 11");

    list->scrollToTop();
    list->validate();
    EXPECT_EQ(rowFor(0)->shown, "row 1");
    EXPECT_EQ(list->renderersMade(), 4);
}

TEST_F(ListTest, TwoColumnTiledRows) {
    list->setTiledRowsLayout(6, 4);
    list->setSize(20 + 2 * 200 + 6, 100);
    list->validate();
    // Rows of 50 with gaps of 4: two rows in view, plus one, two columns each.
    EXPECT_EQ(list->renderers().size(), 6u);
    EXPECT_DOUBLE_EQ(rowFor(1)->x(), 206);
    EXPECT_DOUBLE_EQ(rowFor(2)->y(), 54);
    EXPECT_DOUBLE_EQ(list->maxVerticalScrollPosition(), 30 * 50 + 29 * 4 - 100);
}

TEST_F(ListTest, MultipleSelectionBySetAndByTaps) {
    list->setAllowMultipleSelection(true);
    int changes = 0;
    Lifetime owner;
    list->addEventListener(UiEvents::CHANGE, [&](Event&) { ++changes; }, owner);

    list->setSelectedIndices({5, 2, 40, 2, 99});  // out-of-range and repeated ones are dropped
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{5, 2, 40}));
    tap(150, 125);  // row 0
    tap(150, 175);  // row 1
    tap(150, 125);  // row 0 again: deselected
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{5, 2, 40, 1}));
    EXPECT_TRUE(rowFor(1)->isSelected());
    EXPECT_FALSE(rowFor(0)->isSelected());
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(list->selectedItems()[3].get("name").asString(), "row 1");

    // Removing a row shifts the selection with the items.
    list->dataProvider()->removeAt(2);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{4, 39, 1}));
    list->clearSelection();
    EXPECT_TRUE(list->selectedIndices().empty());

    list->setAllowMultipleSelection(false);
    tap(150, 125);
    tap(150, 175);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{1}));
    list->setSelectable(false);
    tap(150, 125);
    EXPECT_EQ(list->selectedIndex(), 1);
}

TEST_F(ListTest, DragScrollsPastTheThresholdAndCancelsTheRowTap) {
    uitest::EventLog log;
    log.listen(*list, UiEvents::SCROLL_START);
    log.listen(*list, UiEvents::SCROLL_COMPLETE);
    int scrolls = 0, buttonTaps = 0;
    Lifetime owner;
    list->addEventListener(UiEvents::SCROLL, [&](Event&) { ++scrolls; }, owner);
    rowFor(0)->button->addEventListener(UiEvents::TRIGGERED, [&](Event&) { ++buttonTaps; }, owner);

    // A small move stays a tap: the row's button triggers (and the row is
    // selected), nothing scrolls.
    down(250, 125);
    move(250, 121);
    up(250, 121);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{0}));

    // A drag starting on the button scrolls and the button lets go.
    down(250, 125);
    move(250, 110);  // 15 past the threshold of 8: the drag starts and moves by 7
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 7);
    move(250, 80);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 37);
    up(250, 80);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(list->selectedIndices(), (std::vector<int>{0}));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"scrollStart", "scrollComplete"}));
    EXPECT_EQ(scrolls, 2);

    // Dragging never goes past the ends.
    down(200, 200);
    move(200, 600);
    up(200, 600);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
}

TEST_F(ListTest, ScrollBarFollowsAndScrollsTheList) {
    ScrollBar& bar = list->scrollBar();
    EXPECT_DOUBLE_EQ(bar.maximum(), 2880);
    EXPECT_DOUBLE_EQ(bar.page(), 120);
    list->setVerticalScrollPosition(1440);
    list->validate();
    EXPECT_DOUBLE_EQ(bar.value(), 1440);
    bar.setValue(100);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 100);
    // A touch on the track below the thumb pages down.
    display::Rectangle thumb = bar.thumbRect();
    tap(100 + 200 + 10, 100 + thumb.bottom() + 5);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 220);
    // Rows are not hit beside the view, the bar is.
    EXPECT_EQ(list->hitTest({210, 60}), &bar);
    EXPECT_EQ(list->hitTest({150, 130}), nullptr);
}

}  // namespace
