// Builds display trees from layout JSON (the format is written down in
// docs/LAYOUT_FORMAT.md) and puts objects in the place of built ones.
//
// Node kinds: "movie clip" (a group container; with a "scalingGridRect" a
// nine-slice image; with a "layoutData" layout type a laid-out group),
// "button" (a plain group container), "bitmap" (an image) and "text" (a
// text field that shrinks its text to fit its box). Any other node, and its
// subtree, is skipped. Positions and sizes are truncated to whole design
// units (text nodes then move 2 units up and left) and multiplied by
// GlobalConfig::SCALE_FACTOR; anchor distances, paddings and gaps are used
// as they stand.
//
// A node naming a texture that no loaded group holds gets a magenta quad of
// the node's size in its place (logged), so the screen still works.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"
#include "platform/ui/LayoutData.h"

namespace quarryDeal::view {

// What a layout shows for a texture that is not loaded.
class MissingTexturePlaceholder : public platform::display::Quad, public platform::ui::LayoutItem {
public:
    static constexpr std::uint32_t COLOR = 0xFF00FF;
    MissingTexturePlaceholder(double width, double height, std::string textureName);
    const std::string& textureName() const { return _textureName; }

private:
    std::string _textureName;
};

class LayoutTool {
public:
    LayoutTool() = delete;

    // The display tree of a layout's root node; for the layouts of popups
    // and scenes a group container. Null (and an error line) when the node
    // is not an object of a known kind.
    static platform::display::DisplayObjectPtr prepareLayoutObject(const platform::Value& node);
    // The same for the layout JSON of that name in the loaded asset groups;
    // null (and an error line) when no group holds it.
    static platform::display::DisplayObjectPtr prepareLayoutByName(const std::string& layoutName);
    // The root as a container (the usual case); null when it is not one.
    static std::shared_ptr<platform::display::DisplayObjectContainer> prepareContainer(const platform::Value& node);

    // Puts `replacement` in the place of `placeholder`: same parent, same
    // place in the drawing order, position, size, name, layout data and
    // include-in-layout flag (when both take part in layouts), and siblings
    // anchored to the placeholder are anchored to the replacement. The
    // placeholder leaves its parent and is disposed when `dispose` is set.
    // Without a parent nothing changes: false and the error "Parent is null".
    static bool replaceLayoutedObject(const platform::display::DisplayObjectPtr& placeholder,
                                      const platform::display::DisplayObjectPtr& replacement, bool dispose = true);

    // The node each object of the last build came from (null for others).
    static platform::Value nodeOf(const platform::display::DisplayObject* object);

    static constexpr const char* PARENT_IS_NULL = "Parent is null";

private:
    static platform::display::DisplayObjectPtr build(const platform::Value& node);
    static void anchorPass(platform::display::DisplayObjectContainer& container);

    // Every built object to its node, for one build; replaced by the next.
    static std::map<const platform::display::DisplayObject*, platform::Value> _parsedDataDictionary;
};

}  // namespace quarryDeal::view
