// Layouts: a layout file is parsed, built into its display tree (pictures it
// names are missing here and become placeholders), laid out and drawn into a
// small off-screen canvas.
#include "FuzzSupport.h"
#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/RenderTexture.h"
#include "quarryDeal/view/LayoutTool.h"

using platform::Value;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qdfuzz::quietLogs();
    bool ok = false;
    const Value node = Value::parse(qdfuzz::text(data, size), &ok);
    if (!ok) return 0;
    auto root = quarryDeal::view::LayoutTool::prepareLayoutObject(node);
    if (!root) return 0;
    (void)root->getBounds(root.get());
    static auto canvas = platform::display::RenderTexture::create(32, 32);
    canvas->clear();
    canvas->draw(*root);
    return 0;
}
