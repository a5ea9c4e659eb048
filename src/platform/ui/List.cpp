/*
 * Keeps an observable item collection and shows a scrolling window of it through a small set of
 * recycled row renderers. Setters and collection events only store state and call invalidate();
 * update() then derives the sizes, the row range and each row's position. Readers that need
 * current results, such as renderers() and maxVerticalScrollPosition(), call validate() first.
 * Touches and the scroll bar both move the list through setVerticalScrollPosition(), and selection
 * changes go through changeSelection(), so events are raised in one place for each.
 */
#include "platform/ui/List.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/display/RenderSupport.h"
#include "platform/display/Stage.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"

namespace platform::ui {

using display::DisplayObject;
using display::Rectangle;
using display::TouchPhase;

// ------------------------------------------------------------------ collection

const Value& ListCollection::getItemAt(int index) const {
    // Negative indexes give the null value too. The result is a reference into the vector, so copy
    // it before changing the collection.
    return index >= 0 && index < length() ? _items[static_cast<std::size_t>(index)] : nullValue();
}

int ListCollection::getItemIndex(const Value& item) const {
    for (int i = 0; i < length(); ++i)
        if (_items[static_cast<std::size_t>(i)].sameAs(item)) return i;
    return -1;
}

void ListCollection::add(Value item) { addAt(std::move(item), length()); }

void ListCollection::addAt(Value item, int index) {
    // Listeners get the clamped index, the place the item really took: with 3 items, 10 becomes 3
    // and -2 becomes 0.
    index = std::clamp(index, 0, length());
    _items.insert(_items.begin() + index, std::move(item));
    announce(UiEvents::ADD_ITEM, index);
}

int ListCollection::remove(const Value& item) {
    int index = getItemIndex(item);
    if (index >= 0) removeAt(index);
    return index;
}

Value ListCollection::removeAt(int index) {
    if (index < 0 || index >= length()) return {};
    // Copied before erase() destroys the slot, so the item can still be returned after the
    // listeners have run.
    Value item = _items[static_cast<std::size_t>(index)];
    _items.erase(_items.begin() + index);
    announce(UiEvents::REMOVE_ITEM, index);
    return item;
}

// Raises RESET and CHANGE even when the collection is already empty.
void ListCollection::clear() { setItems({}); }

void ListCollection::setItems(std::vector<Value> items) {
    _items = std::move(items);
    // The -1 makes announce() send no index, as a reset concerns the whole collection.
    announce(UiEvents::RESET, -1);
}

void ListCollection::announce(const char* what, int index) {
    // The specific event goes first: a list shifts its selected indexes on it before CHANGE makes
    // it lay out again.
    dispatchEventWith(what, false, index >= 0 ? Value::object({{"index", index}}) : Value());
    dispatchEventWith(UiEvents::CHANGE);
}

// ------------------------------------------------------------------ list

List::List() : _content(std::make_shared<display::Sprite>()), _scrollBar(std::make_shared<ScrollBar>()) {
    addChild(_content);
    addChild(_scrollBar);
    _scrollBar->addEventListener(
        UiEvents::CHANGE, [this](Event&) { setVerticalScrollPosition(_scrollBar->value()); }, _lifetime);
    _touchListener.set([this](Event& e) {
        if (auto* te = dynamic_cast<display::TouchEvent*>(&e)) handleTouch(*te);
    });
    addEventListener(display::DisplayEvents::TOUCH, _touchListener);
}

List::~List() = default;

void List::setDataProvider(ListCollectionPtr collection) {
    // Listeners on the collection have their own lifetime, apart from _lifetime, so replacing the
    // collection leaves the scroll bar's listener in place.
    _dataLifetime.reset();
    _data = std::move(collection);
    if (_data) {
        for (const char* what : {UiEvents::ADD_ITEM, UiEvents::REMOVE_ITEM, UiEvents::RESET})
            _data->addEventListener(
                what, [this, what](Event& e) { collectionChanged(what, int(e.data().get("index").asInt(-1))); },
                _dataLifetime);
        _data->addEventListener(UiEvents::CHANGE, [this](Event&) { invalidate(); }, _dataLifetime);
    }
    changeSelection({});
    _scroll = 0;
    invalidate();
}

void List::setItemRendererFactory(RendererFactory factory) {
    _factory = std::move(factory);
    // Active and pooled renderers both come from the old factory, so neither set may be reused.
    for (auto& [index, r] : _active) r->removeFromParent(true);
    for (auto& r : _pool) r->removeFromParent(true);
    _active.clear();
    _pool.clear();
    // A zero size makes update() measure again with a renderer of the new factory; a size given by
    // setItemSize() stays.
    if (!_fixedItemSize) _itemW = _itemH = 0;
    invalidate();
}

void List::setItemSize(double w, double h) {
    _fixedItemSize = true;
    _itemW = w;
    _itemH = h;
    invalidate();
}

void List::setVerticalLayout(double gap) {
    _tiled = false;
    _gap = gap;
    invalidate();
}

void List::setTiledRowsLayout(double horizontalGap, double verticalGap, int columns) {
    _tiled = true;
    _hGap = horizontalGap;
    _vGap = verticalGap;
    _requestedColumns = columns;
    invalidate();
}

void List::setPaddings(double top, double right, double bottom, double left) {
    _paddings = {top, right, bottom, left};
    invalidate();
}

void List::setScrollBarStyleName(const std::string& name) {
    _scrollBar->setStyleName(name);
    invalidate();
}

// ------------------------------------------------------------------ selection

bool List::isSelectedIndex(int index) const {
    return std::find(_selection.begin(), _selection.end(), index) != _selection.end();
}

void List::setSelectedIndex(int index) {
    if (index < 0) changeSelection({});
    else changeSelection({index});
}

void List::setSelectedIndices(const std::vector<int>& indices) {
    std::vector<int> clean;
    const int n = _data ? _data->length() : 0;
    // Drops indexes out of range and repeats, keeping the order of first mention: with 3 items,
    // {2, 5, 2, 0} becomes {2, 0}, or just {2} in single selection.
    for (int i : indices)
        if (i >= 0 && i < n && std::find(clean.begin(), clean.end(), i) == clean.end()) clean.push_back(i);
    if (!_multiple && clean.size() > 1) clean.resize(1);
    changeSelection(std::move(clean));
}

void List::changeSelection(std::vector<int> indices) {
    // The comparison includes order, so {1, 2} and {2, 1} count as different. Setting the same
    // selection again raises no event.
    if (indices == _selection) return;
    _selection = std::move(indices);
    // Only rows on show are told here; the others get their state from update() when they come
    // into view.
    for (auto& [index, r] : _active) r->setSelected(isSelectedIndex(index));
    dispatchEventWith(UiEvents::CHANGE);
}

std::vector<Value> List::selectedItems() const {
    std::vector<Value> out;
    if (!_data) return out;
    for (int i : _selection) out.push_back(_data->getItemAt(i));
    return out;
}

// Keeps the selection on the same items while their indexes move. With {1, 3} selected, adding at
// 1 gives {2, 4} and removing 1 gives {2}. A reset matches neither branch, so `next` stays empty
// and the selection is cleared.
void List::collectionChanged(const char* what, int index) {
    std::vector<int> next;
    if (what == std::string(UiEvents::ADD_ITEM)) {
        for (int i : _selection) next.push_back(i >= index ? i + 1 : i);
    } else if (what == std::string(UiEvents::REMOVE_ITEM)) {
        for (int i : _selection)
            if (i != index) next.push_back(i > index ? i - 1 : i);
    }
    changeSelection(std::move(next));
}

// ------------------------------------------------------------------ scrolling

double List::maxVerticalScrollPosition() const {
    // _geometry is only current after validation, which may run update(); hence the cast in a
    // const method.
    const_cast<List*>(this)->validate();
    return std::max(0.0, _geometry.contentH - _geometry.viewH);
}

void List::setVerticalScrollPosition(double offset) {
    offset = std::clamp(offset, 0.0, maxVerticalScrollPosition());
    // Also ends the echo when the scroll bar reports a value the list already has.
    if (offset == _scroll) return;
    _scroll = offset;
    invalidate();
    dispatchEventWith(UiEvents::SCROLL);
}

void List::handleTouch(display::TouchEvent& event) {
    if (_touchId >= 0 && event.getTouch(this, display::TouchPhase::Began, _touchId)) {
        _touchId = -1;  // its end never came here: a new touch
        _dragging = false;
    }
    if (_touchId < 0) {
        const display::Touch* t = event.getTouch(this, TouchPhase::Began);
        if (!t || t->isTouching(_scrollBar.get())) return;
        _touchId = t->id;
        _dragging = false;
        _dragStartY = t->getLocation(this).y;
        _dragStartScroll = _scroll;
        _tapRow.reset();
        // Climbs from the touched object to the list to find the row. The owner test skips rows of
        // another list nested inside this one. The row is held weakly, so a pending tap does not
        // keep it alive.
        for (DisplayObject* o = t->target.get(); o && o != this; o = o->parent())
            if (auto* row = dynamic_cast<ListItemRenderer*>(o); row && row->owner() == this)
                _tapRow = std::static_pointer_cast<ListItemRenderer>(row->shared_from_this());
        return;
    }
    // Follows only the touch that began the gesture; other fingers are ignored until it ends.
    const display::Touch* t = event.getTouch(this, std::nullopt, _touchId);
    if (!t) return;
    const double y = t->getLocation(this).y;
    if (t->phase == TouchPhase::Moved) {
        // A list whose content fits never starts a drag, so a long move there can still end as a
        // tap. With threshold 8, a touch from y 100 to 88 moves the start to 92, and the list
        // scrolls by 4 instead of jumping by 12.
        if (!_dragging && std::abs(y - _dragStartY) >= _dragThreshold && maxVerticalScrollPosition() > 0) {
            _dragging = true;
            // The drag moves the list by what the touch moved past the threshold.
            _dragStartY += y > _dragStartY ? _dragThreshold : -_dragThreshold;
            // Buttons of the row under the finger let go of the touch: it scrolls now.
            for (DisplayObject* o = t->target.get(); o && o != this; o = o->parent())
                if (auto* b = dynamic_cast<Button*>(o)) b->cancelTouch();
            dispatchEventWith(UiEvents::SCROLL_START);
        }
        // Computed from the start of the drag, not added up step by step, so a finger that went
        // past the end must come back that far before the list moves again.
        if (_dragging) setVerticalScrollPosition(_dragStartScroll - (y - _dragStartY));
    } else if (t->phase == TouchPhase::Ended) {
        // Freed before any event goes out, so listeners find the list ready for a new touch.
        _touchId = -1;
        if (_dragging) {
            _dragging = false;
            dispatchEventWith(UiEvents::SCROLL_COMPLETE);
            return;
        }
        // The row may have been dropped or put in the pool since the touch began; pooled rows are
        // invisible and have index -1, so they must not select.
        auto row = _tapRow.lock();
        _tapRow.reset();
        if (!row || !_selectable || row->owner() != this || !row->visible()) return;
        // The finger must also lift over the same row: what lies under it now has to be the row or
        // something inside it.
        display::Stage* s = stage();
        DisplayObject* hit = s ? s->hitTest({t->globalX, t->globalY}) : nullptr;
        if (hit != row.get() && !row->contains(hit)) return;
        const int index = row->index();
        // In single selection a tap on the selected row changes nothing, as changeSelection() sees
        // an equal list.
        if (!_multiple) {
            changeSelection({index});
        } else if (isSelectedIndex(index)) {
            std::vector<int> next = _selection;
            next.erase(std::find(next.begin(), next.end(), index));
            changeSelection(std::move(next));
        } else {
            std::vector<int> next = _selection;
            next.push_back(index);
            changeSelection(std::move(next));
        }
    }
}

// ------------------------------------------------------------------ renderers and layout

ListItemRendererPtr List::makeRenderer() {
    if (!_factory) return nullptr;
    ListItemRendererPtr r = _factory();
    if (!r) {
        Log::error("ui", "list: the item renderer factory gave no renderer");
        return nullptr;
    }
    // Set before the renderer is announced, so listeners of RENDERER_ADD can already ask for its
    // owner.
    r->_owner = this;
    ++_made;
    _content->addChild(r);
    dispatchEventWith(UiEvents::RENDERER_ADD, false, Value::ref(r));
    return r;
}

// The renderer stays a child of _content and is only hidden. Index -1 matches no row, so update()
// hands it index and data again on reuse, even for the item it showed last.
void List::hideRenderer(const ListItemRendererPtr& r) {
    r->setVisible(false);
    r->setIndex(-1);
    r->setSelected(false);
    _pool.push_back(r);
}

List::Geometry List::geometry(double w, double h) {
    Geometry g;
    g.viewW = std::max(0.0, w - (_scrollBar->visible() ? _scrollBar->width() : 0.0));
    g.viewH = h;
    g.itemW = _itemW;
    g.itemH = _itemH;
    const int n = _data ? _data->length() : 0;
    if (_tiled) {
        // N columns need only N - 1 gaps, so one gap is added to the room before dividing: 300
        // wide without paddings, tiles of 140 and gap 10 give floor(310 / 150) = 2. At least one
        // column is kept, as the row count divides by it.
        if (_requestedColumns > 0) g.columns = _requestedColumns;
        else if (g.itemW + _hGap > 0)
            g.columns = std::max(
                1, static_cast<int>(std::floor((g.viewW - _paddings.left - _paddings.right + _hGap) / (g.itemW + _hGap))));
    }
    // Rounds up, so 5 items in 2 columns take 3 rows; no items give 0 rows.
    g.rows = (n + g.columns - 1) / g.columns;
    const double gap = _tiled ? _vGap : _gap;
    g.contentH = _paddings.top + _paddings.bottom + (g.rows > 0 ? g.rows * g.itemH + (g.rows - 1) * gap : 0.0);
    return g;
}

void List::update() {
    const int n = _data ? _data->length() : 0;
    // The row size: the first renderer's, when not given.
    if (!_fixedItemSize && _itemH <= 0 && n > 0) {
        // The measuring renderer is borrowed from the pool, or made and put there, so the row loop
        // below can take it up. Its size for item 0 then holds for all rows.
        ListItemRendererPtr r = _pool.empty() ? makeRenderer() : _pool.back();
        if (r) {
            if (_pool.empty()) hideRenderer(r);
            r->setIndex(0);
            r->setData(_data->getItemAt(0));
            Rectangle b = layoutRect(*r);
            _itemW = b.width;
            _itemH = b.height;
            // Back to -1, so the row that takes this renderer next gets its data handed over
            // afresh.
            r->setIndex(-1);
        }
    }
    const double w = explicitWidthOr(_itemW + _scrollBar->width() + _paddings.left + _paddings.right);
    // The width settles the columns and so the content height, which serves as the list's height
    // when none is set; the second call fills in the view height. Without an explicit height the
    // content always fits and nothing scrolls.
    Geometry g = geometry(w, 0);
    const double h = explicitHeightOr(g.contentH);
    g = geometry(w, h);
    _geometry = g;
    setActualSize(w, h);
    // Content may have shrunk. Clamped directly, because setVerticalScrollPosition() would
    // validate again from inside update(); no SCROLL event is raised.
    _scroll = std::clamp(_scroll, 0.0, std::max(0.0, g.contentH - g.viewH));

    // The rows in view, plus one.
    const double pitch = g.itemH + (_tiled ? _vGap : _gap);
    int first = 0, end = 0;
    if (n > 0 && pitch > 0) {
        // With pitch 50, no paddings, scroll 120 and view height 200, the first row is 2 and five
        // rows (2 to 6) are kept. Four would fill the view exactly, but row 2 is partly scrolled
        // out and row 6 shows at the bottom.
        const int firstRow =
            std::clamp(static_cast<int>(std::floor((_scroll - _paddings.top) / pitch)), 0, std::max(0, g.rows - 1));
        const int visibleRows = static_cast<int>(std::ceil(g.viewH / pitch)) + 1;
        const int lastRow = std::min(g.rows - 1, firstRow + visibleRows - 1);
        first = firstRow * g.columns;
        end = std::min(n, (lastRow + 1) * g.columns);
    }
    // Rows out of range go to the pool before new ones are filled, so the same pass can reuse
    // them.
    for (auto it = _active.begin(); it != _active.end();) {
        if (it->first < first || it->first >= end) {
            hideRenderer(it->second);
            it = _active.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i < end; ++i) {
        ListItemRendererPtr& r = _active[i];
        if (!r) {
            if (!_pool.empty()) {
                r = _pool.back();
                _pool.pop_back();
            } else {
                r = makeRenderer();
            }
            // The lookup above has already made an empty slot; it must go, since other loops over
            // _active use its renderers without a null check.
            if (!r) {
                _active.erase(i);
                break;
            }
        }
        const Value& item = _data->getItemAt(i);
        // Rows that keep their index and item are not handed their data again, so changing an
        // object's contents in place does not refresh its row.
        if (r->index() != i || !r->data().sameAs(item)) {
            r->setIndex(i);
            r->setData(item);
        }
        r->setSelected(isSelectedIndex(i));
        r->setVisible(true);
        if (_fixedItemSize) r->setSize(g.itemW, g.itemH);
        const int col = i % g.columns, row = i / g.columns;
        // Scrolling moves each row, not _content, so the offset is subtracted here. In the
        // vertical layout there is one column, so _hGap has no effect.
        placeLayoutRect(*r, _paddings.left + col * (g.itemW + _hGap), _paddings.top + row * pitch - _scroll);
    }

    _scrollBar->setHeight(h);
    _scrollBar->setRange(0, std::max(0.0, g.contentH - g.viewH), g.viewH);
    _scrollBar->setValue(_scroll);
    placeLayoutRect(*_scrollBar, g.viewW, 0);
}

std::vector<ListItemRendererPtr> List::renderers() const {
    const_cast<List*>(this)->validate();
    std::vector<ListItemRendererPtr> out;
    for (const auto& [index, r] : _active) out.push_back(r);
    return out;
}

ListItemRendererPtr List::rendererForIndex(int index) const {
    const_cast<List*>(this)->validate();
    auto it = _active.find(index);
    return it == _active.end() ? nullptr : it->second;
}

DisplayObject* List::hitTest(const display::Point& p) {
    if (!visible() || !touchable()) return nullptr;
    if (!Rectangle(0, 0, actualWidth(), actualHeight()).contains(p)) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(p)) {
        // Rows wider than the view are clipped when drawn, so their hidden part must not take
        // touches. Any other point in the rectangle hits the list itself, which lets a drag start
        // between rows.
        const bool inView = p.x < _geometry.viewW;
        if (inView || hit == _scrollBar.get() || _scrollBar->contains(hit)) return hit;
    }
    return this;
}

void List::render(display::RenderSupport& support) {
    validate();
    const SDL_Rect* current = support.clipRect();
    const bool hadClip = current != nullptr;
    // Copied by value, as the pointer may refer to state that setClipRect() changes, and the old
    // clip is needed again below.
    const SDL_Rect previous = hadClip ? *current : SDL_Rect{};
    Rectangle box = support.matrix().transformRect({0, 0, _geometry.viewW, actualHeight()});
    // Rounded outwards to whole pixels: an area from 10.4 to 20.2 is clipped from 10 to 21, so
    // partly covered edge pixels are still drawn.
    const int x0 = static_cast<int>(std::floor(box.x)), y0 = static_cast<int>(std::floor(box.y));
    SDL_Rect clip{x0, y0, static_cast<int>(std::ceil(box.right())) - x0, static_cast<int>(std::ceil(box.bottom())) - y0};
    bool visibleArea = clip.w > 0 && clip.h > 0;
    // Narrowed to the clip already in force, so a list inside another clipped area does not draw
    // beyond it.
    if (visibleArea && hadClip) visibleArea = SDL_IntersectRect(&clip, &previous, &clip) == SDL_TRUE;
    if (visibleArea) {
        support.setClipRect(&clip);
        renderChild(support, *_content);
        support.setClipRect(hadClip ? &previous : nullptr);
    }
    renderChild(support, *_scrollBar);
}

void List::dispose() {
    // Both lifetimes end before the renderers are let go and the base class is disposed.
    _dataLifetime.reset();
    _lifetime.reset();
    _active.clear();
    _pool.clear();
    Control::dispose();
}

}  // namespace platform::ui
