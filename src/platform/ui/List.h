// A scrolling list over a collection of data items.
//
// Rows are drawn by item renderers that the list makes with its factory:
// only as many as the visible rows need plus one row, handed other items
// (data and index) as the list scrolls. Rows are of one fixed size (the
// first renderer's, or setItemSize), one under the other (vertical) or in
// tiled rows (as many columns as fit, two for the game's friend lists).
// The list scrolls vertically by touch drag (a move of at least the drag
// threshold turns a touch into a drag; shorter ones stay taps on rows) and
// by its scroll bar, which is always shown at its right edge. Taps on rows
// select them when the list is selectable: one at a time, or several with
// multiple selection (a tap on a selected row then deselects it). The rows
// are clipped to the list's rectangle.
//
// Events: "change" (selection), "scroll" (any change of the scroll
// position), "scrollStart" and "scrollComplete" (a drag), "rendererAdd"
// (a renderer was made; data: Value::ref<ListItemRenderer>).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/display/Touch.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollBar.h"

namespace platform::ui {

// Data items of a list. Raises "change" after every change, and before it
// "addItem" {index}, "removeItem" {index} or "reset" (cleared or replaced).
class ListCollection : public EventDispatcher {
public:
    ListCollection() = default;
    explicit ListCollection(std::vector<Value> items) : _items(std::move(items)) {}

    int length() const { return static_cast<int>(_items.size()); }
    // A null value past the end.
    const Value& getItemAt(int index) const;
    // -1 when absent (objects by identity, scalars by value).
    int getItemIndex(const Value& item) const;
    void add(Value item);
    // Indexes past the end append.
    void addAt(Value item, int index);
    // Removes the first item that is the same as `item`; returns its index or -1.
    int remove(const Value& item);
    Value removeAt(int index);
    void clear();
    void setItems(std::vector<Value> items);
    const std::vector<Value>& items() const { return _items; }

private:
    void announce(const char* what, int index);
    std::vector<Value> _items;
};

using ListCollectionPtr = std::shared_ptr<ListCollection>;

class List;

// The base of row renderers: a layout group that is given a data item and
// its index, and is told whether its row is selected.
class ListItemRenderer : public LayoutGroup {
public:
    const Value& data() const { return _data; }
    void setData(const Value& data) {
        _data = data;
        commitData();
    }
    int index() const { return _index; }
    void setIndex(int index) { _index = index; }
    bool isSelected() const { return _selected; }
    void setSelected(bool on) {
        if (on == _selected) return;
        _selected = on;
        commitSelection();
    }
    List* owner() const { return _owner; }

protected:
    // Shows the data (called on every hand-over).
    virtual void commitData() {}
    virtual void commitSelection() {}

private:
    friend class List;
    Value _data;
    int _index = -1;
    bool _selected = false;
    List* _owner = nullptr;
};

using ListItemRendererPtr = std::shared_ptr<ListItemRenderer>;

class List : public Control {
public:
    using RendererFactory = std::function<ListItemRendererPtr()>;
    static constexpr double DEFAULT_DRAG_THRESHOLD = 8;

    List();
    ~List() override;

    const ListCollectionPtr& dataProvider() const { return _data; }
    // Replacing the collection clears the selection and scrolls to the top.
    void setDataProvider(ListCollectionPtr collection);
    void setItemRendererFactory(RendererFactory factory);
    // Fixed row size; without it the first renderer's size is used.
    void setItemSize(double w, double h);

    // Rows one under the other, `gap` apart.
    void setVerticalLayout(double gap);
    // Rows of tiles, as many columns as fit (or `columns`), left and top aligned.
    void setTiledRowsLayout(double horizontalGap, double verticalGap, int columns = 0);
    void setPaddings(double top, double right, double bottom, double left);

    // ---- selection
    bool isSelectable() const { return _selectable; }
    void setSelectable(bool on) { _selectable = on; }
    bool allowMultipleSelection() const { return _multiple; }
    void setAllowMultipleSelection(bool on) { _multiple = on; }
    int selectedIndex() const { return _selection.empty() ? -1 : _selection.front(); }
    // -1 clears the selection.
    void setSelectedIndex(int index);
    // In the order the rows were selected.
    const std::vector<int>& selectedIndices() const { return _selection; }
    void setSelectedIndices(const std::vector<int>& indices);
    void clearSelection() { setSelectedIndices({}); }
    bool isSelectedIndex(int index) const;
    std::vector<Value> selectedItems() const;

    // ---- scrolling
    double verticalScrollPosition() const { return _scroll; }
    // Clamped to 0..maxVerticalScrollPosition(); raises "scroll" when it moves.
    void setVerticalScrollPosition(double offset);
    double maxVerticalScrollPosition() const;
    void scrollToTop() { setVerticalScrollPosition(0); }
    void setDragThreshold(double units) { _dragThreshold = units; }
    bool isDragging() const { return _dragging; }

    ScrollBar& scrollBar() { return *_scrollBar; }
    // Skins the scroll bar with a named scroll-bar style of the theme.
    void setScrollBarStyleName(const std::string& name);

    // The renderers showing rows now, in index order (after validation).
    std::vector<ListItemRendererPtr> renderers() const;
    // The renderer showing that row, or nullptr when it is out of view.
    ListItemRendererPtr rendererForIndex(int index) const;
    // How many renderers the list has made so far.
    int renderersMade() const { return _made; }

    display::DisplayObject* hitTest(const display::Point& localPoint) override;
    void render(display::RenderSupport& support) override;
    void dispose() override;

protected:
    void update() override;

private:
    struct Geometry {
        double viewW = 0, viewH = 0, itemW = 0, itemH = 0;
        int columns = 1, rows = 0;
        double contentH = 0;
    };
    Geometry geometry(double w, double h);
    void handleTouch(display::TouchEvent& event);
    void collectionChanged(const char* what, int index);
    void changeSelection(std::vector<int> indices);
    ListItemRendererPtr makeRenderer();
    void hideRenderer(const ListItemRendererPtr& r);

    ListCollectionPtr _data;
    RendererFactory _factory;
    std::shared_ptr<display::Sprite> _content;
    ScrollBarPtr _scrollBar;
    std::map<int, ListItemRendererPtr> _active;  // by row index
    std::vector<ListItemRendererPtr> _pool;
    int _made = 0;
    bool _fixedItemSize = false;
    double _itemW = 0, _itemH = 0;
    bool _tiled = false;
    int _requestedColumns = 0;
    double _gap = 0, _hGap = 0, _vGap = 0;
    Paddings _paddings;
    Geometry _geometry;

    bool _selectable = true, _multiple = false;
    std::vector<int> _selection;

    double _scroll = 0;
    double _dragThreshold = DEFAULT_DRAG_THRESHOLD;
    int _touchId = -1;
    bool _dragging = false;
    double _dragStartY = 0, _dragStartScroll = 0;
    std::weak_ptr<ListItemRenderer> _tapRow;

    Listener _touchListener;
    Lifetime _dataLifetime;
    Lifetime _lifetime;
};

using ListPtr = std::shared_ptr<List>;

}  // namespace platform::ui
