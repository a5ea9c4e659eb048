// Layout groups: anchors (to the parent and to named siblings), vertical
// and horizontal lines, tiled rows and columns, and when they lay out again.
#include "platform/ui/LayoutGroup.h"

#include "platform/display/Quad.h"
#include "platform/ui/LayoutImage.h"
#include "platform/ui/Scale9Image.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;
using display::Quad;

namespace {

// A quad that can carry layout data.
class Box : public Quad, public LayoutItem {
public:
    Box(double w, double h, std::string name = "") : Quad(w, h) { setName(std::move(name)); }
};

std::shared_ptr<AnchorLayoutData> anchors(std::initializer_list<std::tuple<AnchorEdge, double, const char*>> list) {
    auto data = std::make_shared<AnchorLayoutData>();
    for (auto [edge, d, rel] : list) data->setAnchor(edge, d, rel);
    return data;
}

TEST(AnchorLayoutTest, MeasuresFromTheParentOrFromANamedSibling) {
    auto group = std::make_shared<LayoutGroup>(std::make_shared<AnchorLayout>());
    group->setSize(400, 300);
    auto title = std::make_shared<Box>(100, 40, "title");
    title->setLayoutData(anchors({{AnchorEdge::Top, 10, ""}, {AnchorEdge::HorizontalCenter, 0, ""}}));
    // Anchored to "title" before it in child order: placed after it all the same.
    auto below = std::make_shared<Box>(50, 20, "below");
    below->setLayoutData(anchors({{AnchorEdge::Top, 5, "title"}, {AnchorEdge::Left, 8, "title"}}));
    auto corner = std::make_shared<Box>(30, 30, "corner");
    corner->setLayoutData(anchors({{AnchorEdge::Right, 10, ""}, {AnchorEdge::Bottom, 20, ""}}));
    auto stretched = std::make_shared<Box>(10, 10, "stretched");
    stretched->setLayoutData(anchors({{AnchorEdge::Left, 20, ""}, {AnchorEdge::Right, 20, ""}, {AnchorEdge::Bottom, 4, "corner"}}));
    auto unknown = std::make_shared<Box>(40, 40, "unknown");
    unknown->setLayoutData(anchors({{AnchorEdge::Left, 15, "noSuchSibling"}, {AnchorEdge::Top, 25, "noSuchSibling"}}));
    auto picture = std::make_shared<LayoutImage>(display::Texture::solid(16, 16, 0xFFFFFFFF));
    picture->setLayoutData(anchors({{AnchorEdge::VerticalCenter, 0, "title"}, {AnchorEdge::Right, 2, "title"}}));
    auto free = std::make_shared<Box>(10, 10, "free");
    free->setPosition(7, 9);
    group->addChild(below);
    group->addChild(title);
    group->addChild(corner);
    group->addChild(stretched);
    group->addChild(unknown);
    group->addChild(picture);
    group->addChild(free);
    group->validate();

    EXPECT_DOUBLE_EQ(title->x(), 150);
    EXPECT_DOUBLE_EQ(title->y(), 10);
    EXPECT_DOUBLE_EQ(below->x(), 150 + 100 + 8);  // from the sibling's right edge
    EXPECT_DOUBLE_EQ(below->y(), 10 + 40 + 5);    // from its bottom edge
    EXPECT_DOUBLE_EQ(corner->x(), 400 - 10 - 30);
    EXPECT_DOUBLE_EQ(corner->y(), 300 - 20 - 30);
    EXPECT_DOUBLE_EQ(stretched->x(), 20);
    EXPECT_DOUBLE_EQ(stretched->width(), 360);
    EXPECT_DOUBLE_EQ(stretched->y(), 250 - 4 - 10);  // bottom measured from the sibling's top edge
    EXPECT_DOUBLE_EQ(unknown->x(), 15);  // from the parent
    EXPECT_DOUBLE_EQ(unknown->y(), 25);
    EXPECT_DOUBLE_EQ(picture->x(), 150 - 2 - 16);  // right edge from the sibling's left edge
    EXPECT_DOUBLE_EQ(picture->y(), 10 + 20 - 8);   // centred on the sibling
    EXPECT_DOUBLE_EQ(free->x(), 7);                // no anchors: left alone
    EXPECT_DOUBLE_EQ(group->width(), 400);

    // The sibling moves: the anchored child follows on the next validation.
    title->setLayoutData(anchors({{AnchorEdge::Top, 60, ""}, {AnchorEdge::Left, 0, ""}}));
    group->validate();
    EXPECT_DOUBLE_EQ(below->x(), 108);
    EXPECT_DOUBLE_EQ(below->y(), 105);

    // An object reference wins over the name.
    auto data = anchors({{AnchorEdge::Left, 1, "title"}});
    data->setRelativeObject(AnchorEdge::Left, corner);
    unknown->setLayoutData(data);
    group->validate();
    EXPECT_DOUBLE_EQ(unknown->x(), 400 - 10 + 1);
}

TEST(LineLayoutTest, VerticalGapFirstGapAndAlignment) {
    auto layout = std::make_shared<VerticalLayout>();
    layout->padding = {5, 0, 7, 10};
    layout->gap = 4;
    layout->horizontalAlign = HorizontalAlign::Center;
    auto group = std::make_shared<LayoutGroup>(layout);
    std::vector<std::shared_ptr<Box>> boxes{std::make_shared<Box>(40, 10), std::make_shared<Box>(60, 20),
                                            std::make_shared<Box>(20, 30)};
    for (auto& b : boxes) group->addChild(b);
    group->validate();
    // No firstGap: the gap serves between the first two as well.
    EXPECT_DOUBLE_EQ(boxes[0]->y(), 5);
    EXPECT_DOUBLE_EQ(boxes[1]->y(), 5 + 10 + 4);
    EXPECT_DOUBLE_EQ(boxes[2]->y(), 19 + 20 + 4);
    EXPECT_DOUBLE_EQ(boxes[0]->x(), 10 + 10);  // centred on the widest (60)
    EXPECT_DOUBLE_EQ(boxes[1]->x(), 10);
    EXPECT_DOUBLE_EQ(group->height(), 5 + 10 + 4 + 20 + 4 + 30 + 7);
    EXPECT_DOUBLE_EQ(group->width(), 10 + 60);

    layout->firstGap = 12;
    group->invalidate();
    group->validate();
    EXPECT_DOUBLE_EQ(boxes[1]->y(), 5 + 10 + 12);
    EXPECT_DOUBLE_EQ(boxes[2]->y(), 27 + 20 + 4);

    // In a taller group the line as a whole goes to the bottom.
    layout->verticalAlign = VerticalAlign::Bottom;
    group->setSize(100, 200);
    group->validate();
    EXPECT_DOUBLE_EQ(boxes[2]->y(), 200 - 7 - 30);
    EXPECT_DOUBLE_EQ(boxes[1]->x(), 10 + (90 - 60) / 2.0);
}

TEST(LineLayoutTest, HorizontalSkipsChildrenLeftOutOfLayouts) {
    auto layout = std::make_shared<HorizontalLayout>();
    layout->gap = 3;
    layout->verticalAlign = VerticalAlign::Middle;
    auto group = std::make_shared<LayoutGroup>(layout);
    auto a = std::make_shared<Box>(10, 10), skipped = std::make_shared<Box>(50, 50), b = std::make_shared<Box>(20, 30);
    skipped->setIncludeInLayout(false);
    skipped->setPosition(-5, -5);
    group->addChild(a);
    group->addChild(skipped);
    group->addChild(b);
    group->validate();
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_DOUBLE_EQ(a->y(), 10);
    EXPECT_DOUBLE_EQ(b->x(), 13);
    EXPECT_DOUBLE_EQ(skipped->x(), -5);
    EXPECT_DOUBLE_EQ(group->width(), 33);
}

TEST(TiledLayoutTest, RowsWithGapsAlignedRowByRow) {
    auto layout = std::make_shared<TiledRowsLayout>();
    layout->padding = {6, 0, 0, 4};
    layout->horizontalGap = 10;
    layout->verticalGap = 5;
    auto group = std::make_shared<LayoutGroup>(layout);
    group->setSize(4 + 3 * 50 + 2 * 10 + 26, 400);  // three tiles fit, 26 spare
    std::vector<std::shared_ptr<Box>> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(std::make_shared<Box>(i == 1 ? 50 : 30, i == 3 ? 40 : 20));  // tiles 50 x 40, not square
        group->addChild(boxes.back());
    }
    group->validate();
    // Row 1: three tiles, centred (13 of spare on each side); children centred in their tiles.
    EXPECT_DOUBLE_EQ(boxes[0]->x(), 4 + 13 + 10);
    EXPECT_DOUBLE_EQ(boxes[0]->y(), 6 + 10);
    EXPECT_DOUBLE_EQ(boxes[1]->x(), 4 + 13 + 60);
    EXPECT_DOUBLE_EQ(boxes[2]->x(), 4 + 13 + 120 + 10);
    // Row 2: two tiles, centred on their own.
    const double row2 = 4 + (196 - 110) / 2.0;
    EXPECT_DOUBLE_EQ(boxes[3]->x(), row2 + 10);
    EXPECT_DOUBLE_EQ(boxes[3]->y(), 6 + 40 + 5);
    EXPECT_DOUBLE_EQ(boxes[4]->x(), row2 + 60 + 10);

    layout->horizontalAlign = HorizontalAlign::Left;
    layout->tileHorizontalAlign = HorizontalAlign::Left;
    layout->tileVerticalAlign = VerticalAlign::Top;
    group->invalidate();
    group->validate();
    EXPECT_DOUBLE_EQ(boxes[3]->x(), 4);
    EXPECT_DOUBLE_EQ(boxes[4]->x(), 64);
    EXPECT_DOUBLE_EQ(boxes[4]->y(), 51);
}

TEST(TiledLayoutTest, ColumnsFillTopToBottom) {
    auto layout = std::make_shared<TiledColumnsLayout>();
    layout->verticalGap = 2;
    layout->horizontalGap = 8;
    layout->verticalAlign = VerticalAlign::Top;
    layout->horizontalAlign = HorizontalAlign::Left;
    auto group = std::make_shared<LayoutGroup>(layout);
    group->setSize(500, 65);  // three tiles of 20 and two gaps fit
    std::vector<std::shared_ptr<Box>> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(std::make_shared<Box>(30, 20));
        group->addChild(boxes.back());
    }
    group->validate();
    EXPECT_DOUBLE_EQ(boxes[2]->y(), 44);
    EXPECT_DOUBLE_EQ(boxes[3]->x(), 38);
    EXPECT_DOUBLE_EQ(boxes[3]->y(), 0);
}

TEST(LayoutGroupTest, LaysOutAgainOnlyWhenChildrenOrTheirSizesChange) {
    auto layout = std::make_shared<VerticalLayout>();
    auto group = std::make_shared<LayoutGroup>(layout);
    auto a = std::make_shared<Box>(10, 10), b = std::make_shared<Box>(10, 10);
    auto slice = std::make_shared<Scale9Image>(display::Texture::solid(30, 30, 0xFFFFFFFF), display::Rectangle(10, 10, 10, 10));
    group->addChild(a);
    group->addChild(slice);
    group->validate();
    const int first = group->layoutCount();
    group->validate();
    EXPECT_EQ(group->layoutCount(), first);

    group->addChild(b);  // a new child
    group->validate();
    EXPECT_DOUBLE_EQ(b->y(), 40);
    slice->setHeight(50);  // a child's size
    group->validate();
    EXPECT_DOUBLE_EQ(b->y(), 60);
    a->setVisible(false);
    a->setX(99);  // a move by hand is no reason to lay out
    group->validate();
    EXPECT_EQ(group->layoutCount(), first + 2);
    slice->setLayoutData(std::make_shared<AnchorLayoutData>());  // layout data
    group->validate();
    EXPECT_EQ(group->layoutCount(), first + 3);
    group->removeChild(a);
    group->validate();
    EXPECT_DOUBLE_EQ(slice->y(), 0);
    // A group without explicit size does not clip and reports its children's size.
    EXPECT_DOUBLE_EQ(group->height(), 60);
}

TEST(LayoutGroupTest, ZeroSizedGroupStillHoldsChildrenOutsideIt) {
    auto group = std::make_shared<LayoutGroup>();
    group->setSize(0, 0);
    auto child = std::make_shared<Box>(50, 50);
    child->setPosition(100, 100);
    group->addChild(child);
    EXPECT_DOUBLE_EQ(group->width(), 0);
    EXPECT_EQ(group->hitTest({120, 120}), child.get());
    EXPECT_DOUBLE_EQ(group->getBounds(group.get()).right(), 150);
}

}  // namespace
