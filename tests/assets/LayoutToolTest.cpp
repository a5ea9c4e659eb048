// The layout builder over small layout trees: node kinds, geometry, texts,
// layouts and anchors, missing textures and layouts, and the replacement of
// a built object.
#include <string>

#include "AssetTestSupport.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/LayoutGroup.h"
#include "quarryDeal/utils/LayoutTool.h"
#include "quarryDeal/utils/Scale9ToolImage.h"

using platform::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::TextField;
using platform::ui::AnchorEdge;
using platform::ui::AnchorLayoutData;
using platform::ui::LayoutGroup;
using quarryDeal::utils::LayoutTool;
using quarryDeal::utils::MissingTexturePlaceholder;
using quarryDeal::utils::Scale9ToolImage;

namespace {

// EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile in a
// function that returns one. A text that fails to parse therefore marks the test failed, printing
// the text, and the caller still gets the value.
Value json(const std::string& text) {
    bool ok = true;
    Value v = Value::parse(text, &ok);
    EXPECT_TRUE(ok) << text;
    return v;
}

// Writes one layout node as JSON text. The name and type go in unescaped, so a quote in them
// breaks the text, and std::to_string keeps six decimals: 10.9 becomes 10.900000. `extra` is
// finished member text set beside "general" and "attributes"; the comma before it is added here,
// and only when there is something to add.
std::string node(const std::string& type, const std::string& name, double x, double y, double w, double h,
                 const std::string& extra = "") {
    return R"({"general": {"type": ")" + type + R"("}, "attributes": {"name": ")" + name + R"(", "x": )" +
           std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"width\": " + std::to_string(w) +
           ", \"height\": " + std::to_string(h) + "}" + (extra.empty() ? "" : ", " + extra) + "}";
}

std::shared_ptr<LayoutGroup> asGroup(const platform::display::DisplayObjectPtr& o) {
    return std::dynamic_pointer_cast<LayoutGroup>(o);
}

// Loads two pictures as the "common" group, then builds nodes from JSON text against them. The
// builder finds textures by name, so the load is pumped to its end before a test body runs;
// otherwise these textures would count as missing.
class Layouts : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        writePng("./assets/tile.png", 20, 10, 0xFF3080F0);
        writePng("./assets/frame.png", 60, 60, 0xFFF0D0A0);
        assets().initWithList(listOf({{"common", {"./assets/tile.png", "./assets/frame.png"}}}));
        assets().preloadAssetsBySceneName("common");
        pump();
    }

    // `children` is a comma-separated run of nodes without brackets and `layoutData` is JSON text,
    // "null" meaning none. The root is a 0 x 0 movie clip at 0, 0, so a test that wants a line
    // layout to have room sets a size itself.
    std::shared_ptr<DisplayObjectContainer> buildRoot(const std::string& children, const std::string& layoutData = "null") {
        return LayoutTool::prepareContainer(
            json(node("movie clip", "root", 0, 0, 0, 0, "\"layoutData\": " + layoutData + ", \"children\": [" + children + "]")));
    }
};

}  // namespace

TEST_F(Layouts, GeometryIsTruncatedThenScaledTextsMovingTwoUnitsFirst) {
    struct Case {
        const char* label;
        std::string type, extra;
        double x, y, w, h;
        double ex, ey, ew, eh;
    };
    const std::string tex = R"("texture": "tile")";
    // Each number loses its fraction towards zero and is then multiplied by 1.28. For the bitmap,
    // -3.7 becomes -3 and then -3.84, where rounding down would give -5.12. For the text, x 10.9
    // becomes 10, moves back to 8 and ends at 10.24, and y 24.9 ends at 22 * 1.28 = 28.16; its
    // size does not shift, so 100.6 gives 128.
    const std::vector<Case> cases = {
        {"text", "text", R"("text": "Hi", "fontSize": 12)", 10.9, 24.9, 100.6, 30.2, 10.24, 28.16, 128, 38.4},
        {"bitmap", "bitmap", tex, -3.7, 5.5, 50.9, 20, -3.84, 6.4, 64, 25.6},
        {"container", "movie clip", "", 100.99, 0.4, 10, 0, 128, 0, 12.8, 0},
        {"button", "button", "", 2, 3, 4, 5, 2.56, 3.84, 5.12, 6.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto o = LayoutTool::prepareLayoutObject(json(node(c.type, "n", c.x, c.y, c.w, c.h, c.extra)));
        ASSERT_NE(o, nullptr);
        EXPECT_NEAR(o->x(), c.ex, 1e-9);
        EXPECT_NEAR(o->y(), c.ey, 1e-9);
        // A text gets its size as a box for its letters and keeps scale 1, so boxes are compared;
        // the other kinds are compared by their outer width and height.
        if (auto* t = dynamic_cast<TextField*>(o.get())) {
            EXPECT_NEAR(t->boxWidth(), c.ew, 1e-9) << "the box, not a scale";
            EXPECT_NEAR(t->boxHeight(), c.eh, 1e-9);
            EXPECT_EQ(t->scaleX(), 1.0);
        } else {
            EXPECT_NEAR(o->width(), c.ew, 1e-9);
            EXPECT_NEAR(o->height(), c.eh, 1e-9);
        }
        EXPECT_EQ(o->name(), "n");
    }
}

// A broken or hostile layout cannot make a picture of gigabytes: sizes are
// held to a few stage sizes, places far off the stage, and what is no finite
// number reads as 0; each with a log line naming the node.
TEST_F(Layouts, SizesAndPlacesAreHeldAndNonNumbersReadAsZero) {
    // The limits count in layout units and are scaled like other values: 2048 gives 2621.44 and
    // 100000 gives 128000.
    const double most = 2048 * 1.28, far = 100000 * 1.28;
    struct Case {
        const char* label;
        const char* attributes;
        double ex, ew, eh;
    };
    // Places are held on both sides of zero, but a negative size ends at 0. "1e999" is beyond what
    // a double holds, so it is no finite number and reads as 0, whereas 1e308 is finite and is
    // held at the limit. Numbers written as texts count as numbers.
    const Case cases[] = {
        {"huge", R"("x": 1e308, "width": 1e308, "height": 1e9)", far, most, most},
        {"huge below zero", R"("x": -1e308, "width": -1e308, "height": -1e9)", -far, 0, 0},
        {"texts that are no numbers", R"("x": "left", "width": "NaN", "height": "1e999")", 0, 0, 0},
        {"numbers in texts stay", R"("x": "10", "width": "20", "height": "30")", 12.8, 25.6, 38.4},
        {"flags and lists", R"("x": true, "width": [], "height": {})", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* type : {"bitmap", "movie clip"}) {
            SCOPED_TRACE(type);
            platform::LogCapture log;
            // Put together by hand, because node() takes doubles and could not write the texts,
            // flags and lists of these cases.
            auto o = LayoutTool::prepareLayoutObject(json(std::string(R"({"general": {"type": ")") + type +
                                                          R"("}, "texture": "tile", "attributes": {"name": "big", )" +
                                                          c.attributes + "}}"));
            ASSERT_NE(o, nullptr);
            EXPECT_NEAR(o->x(), c.ex, 1e-6);
            EXPECT_NEAR(o->width(), c.ew, 1e-6);
            EXPECT_NEAR(o->height(), c.eh, 1e-6);
            // 25.6 is the width of the one case whose values are all usable, so the other cases
            // must log. A further case with usable values and another width would be asked for a
            // log line too.
            if (c.ew != 25.6) {
                EXPECT_TRUE(log.contains("layout node \"big\"")) << log.joined();
            }
        }
    }
    platform::LogCapture log;
    auto text = std::dynamic_pointer_cast<TextField>(LayoutTool::prepareLayoutObject(
        json(node("text", "t", 0, 0, 10, 10, R"("text": "Hi", "fontSize": 1e9)"))));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fontSize(), 512);
    EXPECT_TRUE(log.contains("\"fontSize\"")) << log.joined();
}

TEST_F(Layouts, TextNodesKeepTheirTextFontSizeColourAndAlignment) {
    struct Case {
        const char* color;
        const char* alignment;
        std::uint32_t rgb;
        platform::display::HAlign align;
    };
    for (const Case& c : {Case{"#FFFFFF", "center", 0xFFFFFF, platform::display::HAlign::Center},
                          Case{"ffffff", "right", 0xFFFFFF, platform::display::HAlign::Right},
                          Case{"#5a3a1e", "left", 0x5A3A1E, platform::display::HAlign::Left},
                          Case{"#nothex", "", 0xFFFFFF, platform::display::HAlign::Left}}) {
        SCOPED_TRACE(c.color);
        auto o = LayoutTool::prepareLayoutObject(json(node(
            "text", "t", 0, 0, 100, 20,
            std::string(R"("text": "Level 5", "fontName": "rundschrift", "fontSize": 18, "bold": true, "fontColor": ")") +
                c.color + R"(", "alignment": ")" + c.alignment + "\"")));
        auto* t = dynamic_cast<TextField*>(o.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text(), "Level 5");
        EXPECT_EQ(t->fontName(), "rundschrift");
        EXPECT_EQ(t->fontSize(), 18) << "font sizes are not scaled";
        EXPECT_EQ(t->color(), c.rgb);
        EXPECT_EQ(t->hAlign(), c.align);
        EXPECT_TRUE(t->autoScale()) << "texts shrink to fit their box";
    }
}

TEST_F(Layouts, ChildrenInOrderAndEmptyListsGiveNone) {
    // Six entries go in: a bitmap, a node of no known kind with a child, a node without "general",
    // a bare text, and two movie clips. The bitmap and the movie clips are built; the others leave
    // no gap in the child order, so "above" gets index 1.
    auto root = buildRoot(node("bitmap", "below", 0, 0, 10, 10, R"("texture": "tile")") + ", " +
                          node("", "skipped", 0, 0, 1, 1, R"("children": [)" + node("bitmap", "deep", 0, 0, 1, 1) + "]") +
                          ", " + R"({"attributes": {"name": "noGeneral"}})" + ", \"\", " +
                          node("movie clip", "above", 0, 0, 0, 0, R"("children": [""])") + ", " +
                          node("movie clip", "empty", 0, 0, 0, 0, R"("children": [])"));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->numChildren(), 3) << "nodes of no known kind are skipped with their subtree";
    EXPECT_EQ(root->getChildAt(0)->name(), "below");
    EXPECT_EQ(root->getChildAt(1)->name(), "above");
    EXPECT_EQ(asGroup(root->getChildByName("above"))->numChildren(), 0);
    EXPECT_EQ(asGroup(root->getChildByName("empty"))->numChildren(), 0);
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    // A popup's root: 0 x 0, and its children still show beyond that size.
    EXPECT_EQ(asGroup(root)->explicitWidth(), 0.0);
    EXPECT_GT(root->getBounds(root.get()).width, 0);
}

TEST_F(Layouts, MovieClipKinds) {
    const std::string grid = R"("scalingGridRect": {"left": 10, "top": 5, "right": 30, "bottom": 25}, "texture": "frame")";
    // A grid wins over a layout type.
    auto nine = LayoutTool::prepareLayoutObject(json(node(
        "movie clip", "frame", 0, 0, 200, 100,
        grid + R"(, "layoutData": {"layoutType": "vertical", "vertical": {"gap": 4}, "anchorData": {"left": 3}})")));
    auto* image = dynamic_cast<Scale9ToolImage*>(nine.get());
    ASSERT_NE(image, nullptr);
    // "right" and "bottom" are edges and not sizes: left 10 and right 30 give x 12.8 and width (30
    // - 10) * 1.28 = 25.6, top 5 and bottom 25 give y 6.4 and height 25.6.
    EXPECT_EQ(image->grid(), platform::display::Rectangle(12.8, 6.4, 25.6, 25.6));
    EXPECT_DOUBLE_EQ(image->width(), 256);
    EXPECT_DOUBLE_EQ(image->height(), 128);
    auto anchors = std::dynamic_pointer_cast<AnchorLayoutData>(image->layoutData());
    ASSERT_NE(anchors, nullptr);
    EXPECT_EQ(anchors->left(), 3.0) << "anchor distances are not scaled";
    EXPECT_TRUE(image->includeInLayout());

    struct Case {
        const char* layoutData;
        bool hasLayout;
        bool hasAnchors;
    };
    // Layout and anchors are decided separately. An unknown type such as "spiral" gives no layout
    // but its anchors stay, even from an empty "anchorData", and a known type works without its
    // settings.
    for (const Case& c : {Case{R"({"layoutType": "none", "anchorData": {"top": 1}})", false, true},
                          Case{R"({"layoutType": "vertical"})", true, false}, Case{"null", false, false},
                          Case{R"({"layoutType": "spiral", "anchorData": {}})", false, true},
                          Case{R"({"layoutType": "tiledRows", "tiledRows": {}})", true, false}}) {
        SCOPED_TRACE(c.layoutData);
        auto g = asGroup(LayoutTool::prepareLayoutObject(
            json(node("movie clip", "g", 0, 0, 10, 10, std::string("\"layoutData\": ") + c.layoutData))));
        ASSERT_NE(g, nullptr) << "a plain group container";
        EXPECT_EQ(g->layout() != nullptr, c.hasLayout);
        EXPECT_EQ(g->layoutData() != nullptr, c.hasAnchors);
    }
}

TEST_F(Layouts, LineLayoutsUsePaddingsAndGapsAsTheyStand) {
    const std::string tile = R"("texture": "tile")";
    auto root = buildRoot(node("bitmap", "a", 0, 0, 20, 10, tile) + "," + node("bitmap", "b", 0, 0, 20, 10, tile) + "," +
                              node("bitmap", "c", 0, 0, 20, 10, tile),
                          R"({"layoutType": "vertical", "vertical": {"paddingTop": 7, "paddingLeft": 3, "gap": 5}})");
    auto g = asGroup(root);
    ASSERT_NE(g, nullptr);
    // The root was built 0 x 0, so it gets a size before validate() runs the layout at once; the
    // children's places are read right after it.
    g->setSize(100, 200);
    g->validate();
    // Each child is 12.8 high; the first gap is the gap when none is given.
    EXPECT_DOUBLE_EQ(g->getChildByName("a")->y(), 7);
    EXPECT_DOUBLE_EQ(g->getChildByName("a")->x(), 3);
    // Child sizes are scaled and paddings and gaps are not: b stands at 7 + 12.8 + 5 = 24.8 and c
    // at 42.6.
    EXPECT_DOUBLE_EQ(g->getChildByName("b")->y(), 7 + 12.8 + 5);
    EXPECT_DOUBLE_EQ(g->getChildByName("c")->y(), 7 + 2 * (12.8 + 5));
}

TEST_F(Layouts, AnchorsAreMeasuredFromNamedSiblingsOrElseTheParent) {
    const std::string anchored = R"("layoutData": {"layoutType": "none", "anchorData": {"left": 10, "instanceleft": "target", "top": 4, "instancetop": "nobody"}})";
    // The follower comes before its target, so the names can be resolved only once all the
    // siblings are built; resolved child by child, "target" would not be found.
    auto root = buildRoot(node("movie clip", "follower", 0, 0, 20, 20, anchored) + "," +
                              node("movie clip", "target", 50, 30, 40, 10) + "," +
                              node("movie clip", "plain", 0, 0, 20, 20, R"("layoutData": {"anchorData": {"left": 2, "instanceleft": ""}})"),
                          R"({"layoutType": "anchor"})");
    auto g = asGroup(root);
    ASSERT_NE(g, nullptr);
    auto follower = root->getChildByName("follower");
    auto target = root->getChildByName("target");
    auto data = std::dynamic_pointer_cast<AnchorLayoutData>(asGroup(follower)->layoutData());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->anchor(AnchorEdge::Left).relativeObject.lock(), target) << "a sibling after the anchored child";
    EXPECT_EQ(data->anchor(AnchorEdge::Top).relativeObject.lock(), nullptr) << "an unknown name: the parent";

    g->validate();
    // The target's 50 and 40 units scale to x 64 and width 51.2, so the follower's left edge lands
    // at 125.2.
    EXPECT_DOUBLE_EQ(follower->x(), 64 + 51.2 + 10) << "right of the sibling, 10 unscaled units on";
    EXPECT_DOUBLE_EQ(follower->y(), 4);
    EXPECT_DOUBLE_EQ(root->getChildByName("plain")->x(), 2);
}

TEST_F(Layouts, MissingTexturesShowAMagentaQuadAndMissingLayoutsBuildNothing) {
    platform::LogCapture log;
    auto root = buildRoot(node("bitmap", "pic", 5, 5, 30, 20, R"("texture": "notLoaded")") + "," +
                          node("movie clip", "frame", 0, 0, 50, 50,
                               R"("texture": "alsoMissing", "scalingGridRect": {"left": 1, "top": 1, "right": 2, "bottom": 2}, "layoutData": {"anchorData": {"left": 1}})"));
    ASSERT_NE(root, nullptr);
    auto* pic = dynamic_cast<MissingTexturePlaceholder*>(root->getChildByName("pic").get());
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->color(), 0xFF00FFu);
    EXPECT_DOUBLE_EQ(pic->width(), 38.4);
    EXPECT_DOUBLE_EQ(pic->x(), 6.4);
    // A node with a scaling grid gets the same placeholder as a bitmap, with its anchors, so a
    // parent's layout can still place it.
    auto* frame = dynamic_cast<MissingTexturePlaceholder*>(root->getChildByName("frame").get());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->layoutData(), nullptr) << "it keeps the node's anchors";
    EXPECT_TRUE(log.contains("notLoaded"));
    EXPECT_TRUE(log.contains("alsoMissing"));

    log.clear();
    EXPECT_EQ(LayoutTool::prepareLayoutByName("noSuchLayout"), nullptr);
    EXPECT_TRUE(log.contains("noSuchLayout"));
    EXPECT_EQ(LayoutTool::prepareLayoutObject(Value()), nullptr);
    EXPECT_EQ(LayoutTool::prepareLayoutObject(json(node("sound", "x", 0, 0, 1, 1))), nullptr);
}

TEST_F(Layouts, ReplacingTakesThePlaceholdersPlaceAndAnchors) {
    // "below" names "slot" in its layout but holds the built object from then on, so a replacement
    // has to be put into that link too, or it would go on pointing at the removed object.
    const std::string anchoredTo = R"("layoutData": {"anchorData": {"top": 2, "instancetop": "slot"}})";
    auto root = buildRoot(node("bitmap", "first", 0, 0, 10, 10, R"("texture": "tile")") + "," +
                              node("movie clip", "slot", 10, 20, 30, 40, R"("layoutData": {"anchorData": {"left": 5}})") + "," +
                              node("movie clip", "below", 0, 0, 10, 10, anchoredTo),
                          R"({"layoutType": "anchor"})");
    auto slot = root->getChildByName("slot");
    auto replacement = std::make_shared<LayoutGroup>();
    replacement->setName("button");

    ASSERT_TRUE(LayoutTool::replaceLayoutedObject(slot, replacement));
    EXPECT_EQ(root->getChildIndex(replacement.get()), 1) << "the two swap places";
    EXPECT_EQ(root->numChildren(), 3);
    // The replacement gives up its own name "button", so later lookups by "slot" find the new
    // object.
    EXPECT_EQ(replacement->name(), "slot");
    EXPECT_DOUBLE_EQ(replacement->x(), slot->x());
    // The size is taken over as already scaled: 30 * 1.28 = 38.4. Scaling it a second time would
    // give 49.152.
    EXPECT_DOUBLE_EQ(replacement->width(), 38.4);
    EXPECT_DOUBLE_EQ(replacement->height(), 51.2);
    EXPECT_EQ(replacement->layoutData(), asGroup(slot)->layoutData());
    EXPECT_EQ(slot->parent(), nullptr);
    EXPECT_TRUE(slot->isDisposed());
    auto below = std::dynamic_pointer_cast<AnchorLayoutData>(asGroup(root->getChildByName("below"))->layoutData());
    EXPECT_EQ(below->anchor(AnchorEdge::Top).relativeObject.lock(), replacement);

    // Kept when asked not to dispose.
    auto again = std::make_shared<LayoutGroup>();
    ASSERT_TRUE(LayoutTool::replaceLayoutedObject(replacement, again, false));
    EXPECT_FALSE(replacement->isDisposed());

    // Without a parent nothing changes.
    platform::LogCapture log;
    auto loose = std::make_shared<LayoutGroup>();
    auto other = std::make_shared<LayoutGroup>();
    other->setName("other");
    // The refusal comes before any change, so both objects are left as they were: the name, the
    // parent and the disposal that a replacement would touch are unchanged.
    EXPECT_FALSE(LayoutTool::replaceLayoutedObject(loose, other));
    EXPECT_TRUE(log.contains(LayoutTool::PARENT_IS_NULL));
    EXPECT_EQ(other->name(), "other");
    EXPECT_EQ(other->parent(), nullptr);
    EXPECT_FALSE(loose->isDisposed());
}
