/*
 * Turns a tree of layout JSON nodes into display objects by recursion: build makes one object per
 * node, records which node it came from, builds and adds its children, then lets anchorPass tie
 * anchors to named siblings. The prepare functions are the ways in, and prepareLayoutObject
 * empties the shared object-to-node map before each build, so nodeOf answers for the latest build
 * alone. Numbers read from the JSON pass through designNumber, which bounds them before they are
 * scaled or handed to a layout. replaceLayoutedObject works later, on finished trees, and moves an
 * object's place, layout data and anchors over to another.
 */
#include "quarryDeal/view/LayoutTool.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Layouts.h"
#include "quarryDeal/config/GlobalConfig.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/manager/MainAssetManager.h"
#include "quarryDeal/utils/Scale9ToolImage.h"

namespace quarryDeal::view {

using config::ParseHelper;
using platform::Log;
using platform::Value;
using platform::display::DisplayObject;
using platform::display::DisplayObjectContainer;
using platform::display::DisplayObjectPtr;
using platform::ui::AnchorEdge;
using platform::ui::AnchorLayoutData;
using platform::ui::LayoutItem;
using utils::Scale9ToolImage;

// The keys are plain addresses that own nothing: an entry does not keep its object alive. build
// writes the entries, anchorPass reads them back through nodeOf.
std::map<const DisplayObject*, Value> LayoutTool::_parsedDataDictionary;

namespace {

const char* const CHANNEL = "layout";

// The six anchors: distance key, and the key naming the sibling it is measured from.
struct AnchorKey {
    AnchorEdge edge;
    const char* distance;
    const char* instance;
};
// The one table behind reading distances, resolving siblings and moving anchors in a replacement,
// so an edge added here is handled in all three. The keys must match the JSON letter for letter,
// including the mixed case of "instancehorizontalCenter".
constexpr std::array<AnchorKey, 6> ANCHOR_KEYS = {{
    {AnchorEdge::Top, "top", "instancetop"},
    {AnchorEdge::Right, "right", "instanceright"},
    {AnchorEdge::Bottom, "bottom", "instancebottom"},
    {AnchorEdge::Left, "left", "instanceleft"},
    {AnchorEdge::HorizontalCenter, "horizontalCenter", "instancehorizontalCenter"},
    {AnchorEdge::VerticalCenter, "verticalCenter", "instanceverticalCenter"},
}};

// Names a node in log lines: a node called title gives "title" in quotes, a nameless one gives
// (unnamed).
std::string nodeLabel(const Value& node) {
    const std::string name = node.get("attributes").get("name").asString();
    return name.empty() ? std::string("(unnamed)") : "\"" + name + "\"";
}

// Sizes of a layout, in design units, are held to what the stage can show
// (a few times its size), so that no broken layout makes a picture or canvas
// of gigabytes; positions, gaps and distances to a range far off the stage.
// A value that is no finite number reads as 0. Either with a log line.
constexpr double MOST_DESIGN_SIZE = 2048;
// The limits are tested in design units, before the scale: a width of 2048 passes and is then
// multiplied by SCALE_FACTOR.
constexpr double MOST_DESIGN_PLACE = 100000;
constexpr double MOST_FONT_SIZE = 512;

// A number within lo and hi, both included, is returned as it is. NaN fails both comparisons and
// so goes on to boundedNumber, together with numbers out of range and values of another type. The
// field and the node's label are passed along only for the message.
double designNumber(const Value& v, const Value& node, const char* field, double lo = -MOST_DESIGN_PLACE,
                    double hi = MOST_DESIGN_PLACE) {
    if (v.isNumber()) {
        const double d = v.asNumber();
        if (d >= lo && d <= hi) return d;
    }
    // A missing field is ordinary in a layout, so it gives 0 before boundedNumber is reached.
    if (v.isNull()) return 0;
    return ParseHelper::boundedNumber(v, lo, hi, 0, CHANNEL,
                                      "layout node " + nodeLabel(node) + ": \"" + field + "\"");
}

// The lower limit is 0, so a negative size counts as out of range, while a negative position is
// accepted by designNumber's default limits.
double designSize(const Value& v, const Value& node, const char* field) {
    return designNumber(v, node, field, 0, MOST_DESIGN_SIZE);
}

// Design units to stage units: the whole design units, times the scale.
double scaled(double designUnits, double shift = 0) {
    // The fraction is dropped toward zero before the shift is taken off: 10.7 with a shift of 2
    // gives 8 times the scale, and -3.7 without one gives -3 times the scale.
    return (std::trunc(designUnits) - shift) * config::GlobalConfig::SCALE_FACTOR;
}

// The anchor distances of "layoutData"."anchorData"; null when there is none.
std::shared_ptr<AnchorLayoutData> anchorDataOf(const Value& node) {
    const Value& layoutData = node.get("layoutData");
    if (!layoutData.isObject() || !layoutData.get("anchorData").isObject()) return nullptr;
    const Value& anchors = layoutData.get("anchorData");
    auto data = std::make_shared<AnchorLayoutData>();
    // Only distances that are numbers set their edge. An absent key leaves the edge unanchored,
    // which differs from a distance of 0, which pins it.
    for (const auto& key : ANCHOR_KEYS)
        if (anchors.get(key.distance).isNumber())
            data->setAnchor(key.edge, designNumber(anchors.get(key.distance), node, key.distance));
    return data;
}

// Objects that take no part in layouts are passed over. The placeholder for a missing texture is a
// LayoutItem as well, so it keeps the anchors of the nine-slice it stands for.
void giveLayoutData(DisplayObject& object, const Value& node) {
    if (auto* item = dynamic_cast<LayoutItem*>(&object))
        if (auto data = anchorDataOf(node)) item->setLayoutData(data);
}

// A missing or unknown word gives the fallback without a log line. Line layouts fall back to Left
// and tiled ones to Center, so the caller has to choose.
platform::ui::HorizontalAlign horizontalAlignOf(const Value& settings, platform::ui::HorizontalAlign fallback) {
    const std::string a = settings.get("horizontalAlign").asString();
    if (a == "left") return platform::ui::HorizontalAlign::Left;
    if (a == "center") return platform::ui::HorizontalAlign::Center;
    if (a == "right") return platform::ui::HorizontalAlign::Right;
    if (a == "justify") return platform::ui::HorizontalAlign::Justify;
    return fallback;
}

platform::ui::VerticalAlign verticalAlignOf(const Value& settings, platform::ui::VerticalAlign fallback) {
    const std::string a = settings.get("verticalAlign").asString();
    if (a == "top") return platform::ui::VerticalAlign::Top;
    if (a == "middle") return platform::ui::VerticalAlign::Middle;
    if (a == "bottom") return platform::ui::VerticalAlign::Bottom;
    if (a == "justify") return platform::ui::VerticalAlign::Justify;
    return fallback;
}

// The values are given by position, in the order top, right, bottom, left; swapping two lines
// would swap the paddings without any error from the compiler.
platform::ui::Paddings paddingsOf(const Value& settings) {
    return {designNumber(settings.get("paddingTop"), settings, "paddingTop"),
            designNumber(settings.get("paddingRight"), settings, "paddingRight"),
            designNumber(settings.get("paddingBottom"), settings, "paddingBottom"),
            designNumber(settings.get("paddingLeft"), settings, "paddingLeft")};
}

// A line layout (vertical or horizontal) from its settings.
template <class L>
std::shared_ptr<L> lineLayout(const Value& settings) {
    auto layout = std::make_shared<L>();
    layout->padding = paddingsOf(settings);
    layout->gap = designNumber(settings.get("gap"), settings, "gap");
    // firstGap is set only when the layout gives a number. Reading it like gap would turn a
    // missing value into 0 and overwrite the layout class's own default.
    if (settings.get("firstGap").isNumber()) layout->firstGap = designNumber(settings.get("firstGap"), settings, "firstGap");
    layout->horizontalAlign = horizontalAlignOf(settings, platform::ui::HorizontalAlign::Left);
    layout->verticalAlign = verticalAlignOf(settings, platform::ui::VerticalAlign::Top);
    return layout;
}

// The tiled counterpart of lineLayout: two gaps instead of one, no firstGap, and a horizontal
// default of Center.
template <class L>
std::shared_ptr<L> tiledLayout(const Value& settings) {
    auto layout = std::make_shared<L>();
    layout->padding = paddingsOf(settings);
    layout->verticalGap = designNumber(settings.get("verticalGap"), settings, "verticalGap");
    layout->horizontalGap = designNumber(settings.get("horizontalGap"), settings, "horizontalGap");
    layout->horizontalAlign = horizontalAlignOf(settings, platform::ui::HorizontalAlign::Center);
    layout->verticalAlign = verticalAlignOf(settings, platform::ui::VerticalAlign::Top);
    return layout;
}

// The layout named by "layoutType"; null for "none", a missing or an unknown type.
std::shared_ptr<platform::ui::Layout> layoutOf(const std::string& type, const Value& layoutData) {
    // The settings sit under a key equal to the type's own name, so "layoutType": "vertical" reads
    // its gap and paddings from layoutData's "vertical" entry. The anchor layout ignores them,
    // since its distances belong to the children.
    const Value& settings = layoutData.get(type);
    if (type == "anchor") return std::make_shared<platform::ui::AnchorLayout>();
    if (type == "vertical") return lineLayout<platform::ui::VerticalLayout>(settings);
    if (type == "horizontal") return lineLayout<platform::ui::HorizontalLayout>(settings);
    if (type == "tiledRows") return tiledLayout<platform::ui::TiledRowsLayout>(settings);
    if (type == "tiledCols") return tiledLayout<platform::ui::TiledColumnsLayout>(settings);
    // "none" is a deliberate choice and stays silent; any other word that reaches this point is
    // logged.
    if (type != "none") Log::warn(CHANNEL, "unknown layout type \"" + type + "\"; the group gets no layout");
    return nullptr;
}

// The texture of a "bitmap" or nine-slice node, or null (logged).
platform::display::TexturePtr textureOf(const Value& node) {
    const std::string name = node.get("texture").asString();
    auto& assets = manager::MainAssetManager::instance();
    // The name is looked up before the texture is fetched, so the callers get null for an absent
    // one and build a placeholder of the same size.
    if (!name.empty() && assets.hasTexture(name)) return assets.getTexture(name);
    Log::error(CHANNEL, "layout node " + nodeLabel(node) + " names the texture \"" + name +
                            "\", which no loaded asset group holds; a placeholder shows");
    return nullptr;
}

// 0xRRGGBB from "#rrggbb" or "rrggbb"; white when it cannot be read.
std::uint32_t colorOf(const Value& node) {
    // A node without the key gets white silently; only a colour that is present but unreadable is
    // logged.
    if (!node.has("fontColor")) return 0xFFFFFF;
    std::string text = node.get("fontColor").asString();
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(text.c_str(), &end, 16);
    // Parsing must reach the end of the text: "#ff8000" gives 0xFF8000, while "12345g" stops at
    // the g and gives white. Empty text needs its own test, because strtoul then stops at the
    // terminator at once and the result would pass as black.
    if (text.empty() || (end && *end != '\0')) {
        Log::warn(CHANNEL, "layout node " + nodeLabel(node) + " has the colour \"" +
                               node.get("fontColor").asString() + "\"; white is used");
        return 0xFFFFFF;
    }
    // Keeps the low 24 bits, so eight digits such as "80ff0000" give 0xFF0000. Shorter text is not
    // expanded: "fff" gives 0x000FFF.
    return static_cast<std::uint32_t>(rgb) & 0xFFFFFF;
}

// Anything but "center" and "right", including a missing key, aligns left.
platform::display::HAlign alignmentOf(const Value& node) {
    const std::string a = node.get("alignment").asString();
    if (a == "center") return platform::display::HAlign::Center;
    if (a == "right") return platform::display::HAlign::Right;
    return platform::display::HAlign::Left;
}

// A nine-slice image of w by h stage units, or a placeholder of that size. w and h arrive already
// scaled, while the grid is still in design units and is scaled here.
DisplayObjectPtr makeNineSlice(const Value& node, double w, double h) {
    auto texture = textureOf(node);
    if (!texture) return std::make_shared<MissingTexturePlaceholder>(w, h, node.get("texture").asString());
    const Value& g = node.get("scalingGridRect");
    const double s = config::GlobalConfig::SCALE_FACTOR;
    // The four values are the positions of the grid's edges, not margins or sizes. With left 10
    // and right 30 the middle starts at 10 and is 20 wide, both times the scale. Unlike positions,
    // they are not truncated.
    const double left = designSize(g.get("left"), node, "scalingGridRect.left");
    const double top = designSize(g.get("top"), node, "scalingGridRect.top");
    const double right = designSize(g.get("right"), node, "scalingGridRect.right");
    const double bottom = designSize(g.get("bottom"), node, "scalingGridRect.bottom");
    auto image = std::make_shared<Scale9ToolImage>(
        texture, platform::display::Rectangle(left * s, top * s, (right - left) * s, (bottom - top) * s));
    image->setSize(w, h);
    return image;
}

// Makes the container for "button" nodes and for "movie clip" nodes without a scaling grid. Only a
// movie clip gets a layout; a button's layoutData still supplies its anchors, through
// giveLayoutData.
DisplayObjectPtr makeGroup(const Value& node, double w, double h) {
    const Value& layoutData = node.get("layoutData");
    auto group = std::make_shared<platform::ui::LayoutGroup>();
    if (node.get("general").get("type").asString() == "movie clip" && layoutData.isObject()) {
        // An empty type is filtered out here, since layoutOf would log it as unknown.
        const std::string type = layoutData.get("layoutType").asString();
        if (!type.empty()) group->setLayout(layoutOf(type, layoutData));
    }
    group->setSize(w, h);
    return group;
}

DisplayObjectPtr makeImage(const Value& node, double w, double h) {
    auto texture = textureOf(node);
    if (!texture) return std::make_shared<MissingTexturePlaceholder>(w, h, node.get("texture").asString());
    auto image = std::make_shared<platform::display::Image>(texture);
    // The picture is stretched to the node's box, whatever the texture's own size.
    image->setWidth(w);
    image->setHeight(h);
    return image;
}

DisplayObjectPtr makeText(const Value& node, double w, double h) {
    auto text = std::make_shared<platform::display::TextField>(w, h, node.get("text").asString(),
                                                               node.get("fontName").asString(),
                                                               designNumber(node.get("fontSize"), node, "fontSize", 0, MOST_FONT_SIZE),
                                                               colorOf(node));
    text->setHAlign(alignmentOf(node));
    text->setAutoScale(true);
    return text;
}

bool hasChildren(const Value& node) {
    const Value& children = node.get("children");
    if (!children.isArray() || children.size() == 0) return false;
    // A list that starts with an empty string, as in [""], counts as having no children, which
    // also spares the anchor pass.
    const Value& first = children.at(0);
    return !(first.isString() && first.asString().empty());
}

}  // namespace

// The quad takes the size the real picture would have had and keeps the texture's name, so code
// that meets one can tell which texture was wanted.
MissingTexturePlaceholder::MissingTexturePlaceholder(double width, double height, std::string textureName)
    : Quad(width, height, COLOR), _textureName(std::move(textureName)) {}

DisplayObjectPtr LayoutTool::prepareLayoutObject(const Value& node) {
    // Cleared even when the node turns out to be unusable, so after a failed build nodeOf knows no
    // objects of the build before.
    _parsedDataDictionary.clear();
    if (!node.isObject()) {
        Log::error(CHANNEL, "a layout must be a JSON object; nothing is built");
        return nullptr;
    }
    DisplayObjectPtr root = build(node);
    if (!root) Log::error(CHANNEL, "the layout's root node " + nodeLabel(node) + " is of no known kind");
    return root;
}

DisplayObjectPtr LayoutTool::prepareLayoutByName(const std::string& layoutName) {
    // When the name is not loaded, the function returns before prepareLayoutObject, and the nodes
    // of the previous build stay available.
    const Value node = manager::MainAssetManager::instance().getJson(layoutName);
    if (node.isNull()) {
        Log::error(CHANNEL, "the layout \"" + layoutName + "\" is not loaded; nothing is built");
        return nullptr;
    }
    return prepareLayoutObject(node);
}

std::shared_ptr<DisplayObjectContainer> LayoutTool::prepareContainer(const Value& node) {
    auto root = prepareLayoutObject(node);
    auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(root);
    // A null root has been logged by prepareLayoutObject already, so only a root that was built
    // but holds no children is reported here.
    if (root && !container) Log::error(CHANNEL, "the layout's root " + nodeLabel(node) + " is not a container");
    return container;
}

// Builds one node and its subtree, with positions relative to the parent. An unknown kind gives
// null before anything is created or recorded; the caller then leaves out that child, and only a
// failed root is logged.
DisplayObjectPtr LayoutTool::build(const Value& node) {
    if (!node.isObject()) return nullptr;
    const std::string type = node.get("general").get("type").asString();
    const bool isText = type == "text";
    if (type != "movie clip" && type != "button" && type != "bitmap" && !isText) return nullptr;

    const Value& a = node.get("attributes");
    // Text nodes sit 2 design units further up and left: x 50 becomes 48 times the scale. Width
    // and height are not shifted.
    const double shift = isText ? 2 : 0;
    const double x = scaled(designNumber(a.get("x"), node, "x"), shift);
    const double y = scaled(designNumber(a.get("y"), node, "y"), shift);
    const double w = scaled(designSize(a.get("width"), node, "width"));
    const double h = scaled(designSize(a.get("height"), node, "height"));

    DisplayObjectPtr object;
    if (type == "movie clip" && node.get("scalingGridRect").isObject()) object = makeNineSlice(node, w, h);
    else if (type == "bitmap") object = makeImage(node, w, h);
    else if (isText) object = makeText(node, w, h);
    else object = makeGroup(node, w, h);
    // Each maker returns an object, a placeholder at worst, so object is set here. Bitmap and text
    // nodes get no layout data, whatever their JSON says.
    if (type == "movie clip" || type == "button") giveLayoutData(*object, node);

    object->setPosition(x, y);
    const std::string name = a.get("name").asString();
    if (!name.empty()) object->setName(name);
    // Recorded before the parent's anchor pass, which looks up each child's node to find the names
    // of its siblings.
    _parsedDataDictionary[object.get()] = node;

    // An object that cannot hold children has the node's "children" ignored.
    auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(object);
    if (container && hasChildren(node)) {
        const Value& children = node.get("children");
        for (std::size_t i = 0; i < children.size(); ++i)
            if (auto child = build(children.at(i))) container->addChild(child);
        // Runs once all children are in place, because an anchor may name a sibling that comes
        // later in the list. Deeper containers have had their own pass inside the recursion.
        anchorPass(*container);
    }
    return object;
}

// Adds the sibling references that anchorDataOf could not set, as the siblings did not exist yet.
// With "top": 8 and "instancetop": "title", the top edge ends up 8 from the object named title. It
// changes the child's existing layout data in place, and names are searched only within this
// container.
void LayoutTool::anchorPass(DisplayObjectContainer& container) {
    for (const auto& child : container.children()) {
        auto* item = dynamic_cast<LayoutItem*>(child.get());
        if (!item || !item->includeInLayout()) continue;
        auto data = std::dynamic_pointer_cast<AnchorLayoutData>(item->layoutData());
        if (!data) continue;
        const Value anchors = nodeOf(child.get()).get("layoutData").get("anchorData");
        for (const auto& key : ANCHOR_KEYS) {
            const std::string sibling = anchors.get(key.instance).asString();
            // A sibling's name counts only beside a distance for the same edge.
            if (!anchors.has(key.distance) || sibling.empty()) continue;
            // An unknown name leaves the edge measured from the parent.
            if (auto relative = container.getChildByName(sibling)) data->setRelativeObject(key.edge, relative);
        }
    }
}

// Compares addresses only and gives a null Value for objects the last build did not make. Returns
// a Value of its own, not a reference into the map.
Value LayoutTool::nodeOf(const DisplayObject* object) {
    auto it = _parsedDataDictionary.find(object);
    return it == _parsedDataDictionary.end() ? Value() : it->second;
}

// Checks everything before the first change, so a false return leaves the tree as it was. The node
// map is not updated: the replacement gets no entry for the placeholder's node.
bool LayoutTool::replaceLayoutedObject(const DisplayObjectPtr& placeholder, const DisplayObjectPtr& replacement,
                                       bool dispose) {
    DisplayObjectContainer* parent = placeholder ? placeholder->parent() : nullptr;
    if (!parent || !replacement) {
        Log::error(CHANNEL, !replacement ? std::string("replaceLayoutedObject: no replacement") : PARENT_IS_NULL);
        return false;
    }
    // The swap needs both objects in the same parent. From A, P, B, adding R gives A, P, B, R; the
    // swap gives A, R, B, P; removing P at the end leaves A, R, B with R at P's old depth.
    parent->addChild(replacement);
    parent->swapChildren(placeholder.get(), replacement.get());
    replacement->setPosition(placeholder->x(), placeholder->y());
    replacement->setWidth(placeholder->width());
    replacement->setHeight(placeholder->height());

    auto* from = dynamic_cast<LayoutItem*>(placeholder.get());
    auto* to = dynamic_cast<LayoutItem*>(replacement.get());
    if (from && to) {
        // Both objects share one layout data object from here on, so the sibling references
        // resolved by anchorPass come along.
        to->setLayoutData(from->layoutData());
        to->setIncludeInLayout(from->includeInLayout());
    }
    // Must run while the placeholder is still alive, as the siblings hold it weakly and are
    // matched by comparing the locked pointer. Without this step their edges would still refer to
    // the removed object.
    for (const auto& sibling : parent->children()) {
        auto* item = dynamic_cast<LayoutItem*>(sibling.get());
        auto data = item ? std::dynamic_pointer_cast<AnchorLayoutData>(item->layoutData()) : nullptr;
        if (!data) continue;
        for (const auto& key : ANCHOR_KEYS)
            if (data->anchor(key.edge).relativeObject.lock() == placeholder) data->setRelativeObject(key.edge, replacement);
    }
    // The name goes over before the removal, so later lookups by name in the parent find the
    // replacement.
    replacement->setName(placeholder->name());
    parent->removeChild(placeholder.get(), dispose);
    return true;
}

}  // namespace quarryDeal::view
