/*
 * Converts, compares, copies and serialises a tagged value whose arrays and objects sit behind
 * shared pointers. Lookups of a missing key or on the wrong kind give the shared null, so a chain
 * such as get("a").get("b").asInt() needs no checks in between. Writers turn a null into the
 * container they need and then change it in place, so other Values sharing that container see the
 * change. JSON text comes in through OrderedSax, which builds Values directly, and goes out
 * through writeJson; fromJson() and toJson() pass through nlohmann::json and its sorted keys.
 */
#include "platform/core/Value.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace platform {

// One constant lives for the whole run, so lookups can return it by reference. It is built on
// first use, which also makes it usable during static initialisation.
const Value& nullValue() {
    static const Value n;
    return n;
}

// ---------------------------------------------------------------- ValueObject

bool ValueObject::has(std::string_view key) const { return find(key) != nullptr; }

// A linear scan, so the cost grows with the number of fields. The pointer goes into the entry
// vector: adding or erasing a field may invalidate it.
const Value* ValueObject::find(std::string_view key) const {
    for (const auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

Value* ValueObject::find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

const Value& ValueObject::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

// An existing key keeps its position. A new one is appended, which may move all entries, so
// references taken earlier must not be used after an insertion.
Value& ValueObject::operator[](std::string_view key) {
    if (Value* v = find(key)) return *v;
    entries_.emplace_back(std::string(key), Value());
    return entries_.back().second;
}

// v is taken by value, so a value read from this same object stays intact even if adding the key
// moves the entries.
void ValueObject::set(std::string_view key, Value v) { (*this)[key] = std::move(v); }

bool ValueObject::erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            // Later entries shift down and keep their order. The iterator is invalid after this,
            // hence the immediate return.
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void ValueObject::clear() { entries_.clear(); }
std::size_t ValueObject::size() const { return entries_.size(); }
bool ValueObject::empty() const { return entries_.empty(); }

// The names are copied, so a caller can loop over them while adding or erasing fields.
std::vector<std::string> ValueObject::keys() const {
    std::vector<std::string> k;
    k.reserve(entries_.size());
    for (const auto& e : entries_) k.push_back(e.first);
    return k;
}

std::vector<ValueObject::Entry>::iterator ValueObject::begin() { return entries_.begin(); }
std::vector<ValueObject::Entry>::iterator ValueObject::end() { return entries_.end(); }
std::vector<ValueObject::Entry>::const_iterator ValueObject::begin() const { return entries_.begin(); }
std::vector<ValueObject::Entry>::const_iterator ValueObject::end() const { return entries_.end(); }

// ----------------------------------------------------------------- ValueArray

const Value& ValueArray::at(std::size_t i) const { return i < items.size() ? items[i] : nullValue(); }
void ValueArray::push(Value v) { items.push_back(std::move(v)); }

// ---------------------------------------------------------------------- Value

Value Value::object() { return Value(std::make_shared<ValueObject>()); }

Value Value::object(std::initializer_list<std::pair<const char*, Value>> fields) {
    auto o = std::make_shared<ValueObject>();
    // set() lets a repeated key overwrite: a=1, b=2, a=3 gives a=3, b=2, with a still first.
    for (const auto& f : fields) o->set(f.first, f.second);
    return Value(std::move(o));
}

Value Value::array() { return Value(std::make_shared<ValueArray>()); }

Value Value::array(std::initializer_list<Value> items) {
    auto a = std::make_shared<ValueArray>();
    // Elements of an initializer_list are const, so they are copied here, while the ValueList
    // overload can move its whole list in.
    a->items.assign(items.begin(), items.end());
    return Value(std::move(a));
}

Value Value::array(ValueList items) {
    auto a = std::make_shared<ValueArray>();
    a->items = std::move(items);
    return Value(std::move(a));
}

namespace {
// Accepts a text only if the number fills it, apart from leading white space and trailing spaces:
// "12 " gives 12, "12px" is refused. On refusal out is left untouched, so callers must check the
// result before using it.
bool parseNumberText(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.c_str();
    char* e = nullptr;
    double d = std::strtod(b, &e);
    while (e && *e == ' ') ++e;
    if (e == b || (e && *e != '\0')) return false;
    out = d;
    return true;
}
}  // namespace

// Texts are matched exactly, so "yes" or "2" gives the fallback. This differs from truthy(), where
// any non-empty text counts as true, even "false" and "0".
bool Value::asBool(bool fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<std::int64_t>(v_) != 0;
        case Type::Double: return std::get<double>(v_) != 0.0;
        case Type::String: {
            const auto& s = std::get<std::string>(v_);
            if (s == "true" || s == "1") return true;
            if (s == "false" || s == "0" || s.empty()) return false;
            return fallback;
        }
        default: return fallback;
    }
}

// Doubles and numeric texts lose their fraction, so 2.9 and "2.9" both give 2, and -2.9 gives -2.
// Null, containers, refs and functions give the fallback.
std::int64_t Value::asInt(std::int64_t fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1 : 0;
        case Type::Int: return std::get<std::int64_t>(v_);
        case Type::Double: {
            double d = std::get<double>(v_);
            if (!std::isfinite(d)) return fallback;
            // The int64 range ends near 9.223e18, and casting a double outside it is undefined.
            // The slightly smaller bound keeps every cast below it valid.
            if (d >= 9.2e18 || d <= -9.2e18) return fallback;
            return static_cast<std::int64_t>(d);  // towards zero
        }
        case Type::String: {
            double d;
            // strtod also reads "inf" and "nan", so a successful parse still needs the finite
            // check.
            if (!parseNumberText(std::get<std::string>(v_), d) || !std::isfinite(d)) return fallback;
            if (d >= 9.2e18 || d <= -9.2e18) return fallback;
            return static_cast<std::int64_t>(d);
        }
        default: return fallback;
    }
}

double Value::asNumber(double fallback) const {
    switch (type()) {
        case Type::Bool: return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::Int: return static_cast<double>(std::get<std::int64_t>(v_));
        case Type::Double: return std::get<double>(v_);
        case Type::String: {
            double d;
            return parseNumberText(std::get<std::string>(v_), d) ? d : fallback;
        }
        default: return fallback;
    }
}

std::string Value::asString(const std::string& fallback) const {
    switch (type()) {
        case Type::String: return std::get<std::string>(v_);
        case Type::Bool: return std::get<bool>(v_) ? "true" : "false";
        case Type::Int: return std::to_string(std::get<std::int64_t>(v_));
        case Type::Double: {
            double d = std::get<double>(v_);
            // Whole doubles are written without a fraction, so 2.0 gives "2" just as the integer 2
            // does, while 2.5 gives "2.5". The 1e15 limit keeps the cast well inside int64; larger
            // values go to the JSON writer, which gives "null" for NaN and infinity.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return std::to_string(static_cast<std::int64_t>(d));
            return nlohmann::json(d).dump();
        }
        default: return fallback;
    }
}

bool Value::truthy() const {
    switch (type()) {
        case Type::Null: return false;
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<std::int64_t>(v_) != 0;
        case Type::Double: {
            double d = std::get<double>(v_);
            return d != 0.0 && !std::isnan(d);
        }
        case Type::String: return !std::get<std::string>(v_).empty();
        // Arrays and objects count as true even when empty; so do refs and functions.
        default: return true;
    }
}

// The pointer shares the container rather than copying it, so writes through it show in every
// Value that holds the same array, even though this method is const.
std::shared_ptr<ValueArray> Value::arrayPtr() const {
    return isArray() ? std::get<std::shared_ptr<ValueArray>>(v_) : nullptr;
}

std::shared_ptr<ValueObject> Value::objectPtr() const {
    return isObject() ? std::get<std::shared_ptr<ValueObject>>(v_) : nullptr;
}

// The reference points into the shared object. It does not keep that object alive, and adding or
// erasing a field may invalidate it.
const Value& Value::get(std::string_view key) const {
    if (!isObject()) return nullValue();
    return std::get<std::shared_ptr<ValueObject>>(v_)->get(key);
}

bool Value::has(std::string_view key) const {
    return isObject() && std::get<std::shared_ptr<ValueObject>>(v_)->has(key);
}

Value& Value::operator[](std::string_view key) {
    // The new object belongs to this Value alone; copies made while it was still null stay null.
    if (isNull()) v_ = std::make_shared<ValueObject>();
    assert(isObject());
    if (!isObject()) {
        // With asserts compiled out, a write to a scalar or an array lands in this throwaway
        // value. It is cleared on each such call, so nothing written earlier can be read back, and
        // each thread has its own.
        static thread_local Value sink;
        sink = Value();
        return sink;
    }
    return (*std::get<std::shared_ptr<ValueObject>>(v_))[key];
}

void Value::set(std::string_view key, Value v) { (*this)[key] = std::move(v); }

bool Value::erase(std::string_view key) {
    return isObject() && std::get<std::shared_ptr<ValueObject>>(v_)->erase(key);
}

std::vector<std::string> Value::keys() const {
    return isObject() ? std::get<std::shared_ptr<ValueObject>>(v_)->keys() : std::vector<std::string>{};
}

const Value& Value::at(std::size_t i) const {
    if (!isArray()) return nullValue();
    return std::get<std::shared_ptr<ValueArray>>(v_)->at(i);
}

Value& Value::operator[](std::size_t i) {
    if (isNull()) v_ = std::make_shared<ValueArray>();
    assert(isArray());
    auto& a = *std::get<std::shared_ptr<ValueArray>>(v_);
    // Writing past the end grows the array and fills the gap with nulls: index 5 on a size of 2
    // gives size 6, with 2 to 5 null until assigned. Growth may invalidate references to elements.
    if (i >= a.items.size()) a.items.resize(i + 1);
    return a.items[i];
}

void Value::push(Value v) {
    if (isNull()) v_ = std::make_shared<ValueArray>();
    // Unlike operator[], a push onto a scalar or an object is silently dropped, with no assert.
    if (!isArray()) return;
    std::get<std::shared_ptr<ValueArray>>(v_)->push(std::move(v));
}

std::size_t Value::size() const {
    if (isArray()) return std::get<std::shared_ptr<ValueArray>>(v_)->size();
    if (isObject()) return std::get<std::shared_ptr<ValueObject>>(v_)->size();
    return 0;
}

// Anything that is not a function, and an empty function, gives null instead of throwing.
// Exceptions from the callable itself pass through to the caller.
Value Value::call(const ValueList& args) const {
    if (!isFunction()) return Value();
    const auto& f = std::get<std::shared_ptr<ValueFunction>>(v_);
    if (!f || !*f) return Value();
    return (*f)(args);
}

bool Value::sameAs(const Value& other) const {
    if (type() != other.type()) {
        // Int and Double are the only two kinds compared across types; the text "1" is not the
        // same as 1.
        if (isNumber() && other.isNumber()) return asNumber() == other.asNumber();
        return false;
    }
    switch (type()) {
        case Type::Null: return true;
        case Type::Bool: return std::get<bool>(v_) == std::get<bool>(other.v_);
        case Type::Int: return std::get<std::int64_t>(v_) == std::get<std::int64_t>(other.v_);
        case Type::Double: return std::get<double>(v_) == std::get<double>(other.v_);
        case Type::String: return std::get<std::string>(v_) == std::get<std::string>(other.v_);
        case Type::Array: return arrayPtr() == other.arrayPtr();
        case Type::Object: return objectPtr() == other.objectPtr();
        case Type::Ref:
            // Compares the objects referred to, not the holders, because each Value::ref() call
            // makes a new holder. Two refs to one object are therefore the same.
            return std::get<std::shared_ptr<ValueRef>>(v_)->ptr == std::get<std::shared_ptr<ValueRef>>(other.v_)->ptr;
        case Type::Function:
            // Functions have no content to compare, so only copies of one Value match; wrapping
            // the same callable twice gives two different values.
            return std::get<std::shared_ptr<ValueFunction>>(v_) == std::get<std::shared_ptr<ValueFunction>>(other.v_);
    }
    return false;
}

// Mixed kinds, refs and functions go to sameAs(), so [1] equals [1.0]. Containers are compared
// recursively, which requires data that does not contain itself.
bool Value::operator==(const Value& other) const {
    if (type() != other.type() || isRef() || isFunction()) return sameAs(other);
    if (isArray()) {
        auto a = arrayPtr(), b = other.arrayPtr();
        // The same container equals itself without a walk, even if it holds a NaN, which would
        // fail an element comparison.
        if (a == b) return true;
        if (a->size() != b->size()) return false;
        for (std::size_t i = 0; i < a->size(); ++i)
            if (!(a->items[i] == b->items[i])) return false;
        return true;
    }
    if (isObject()) {
        auto a = objectPtr(), b = other.objectPtr();
        if (a == b) return true;
        if (a->size() != b->size()) return false;
        // Field order does not matter. Keys are unique within an object, so equal sizes plus every
        // key of a found in b with an equal value prove that the two match.
        for (const auto& [k, v] : *a) {
            const Value* w = b->find(k);
            if (!w || !(v == *w)) return false;
        }
        return true;
    }
    return sameAs(other);
}

// Rebuilds each container level by level. An array reachable by two paths comes out as two
// separate copies, and the data must not contain itself or the recursion would not end.
Value Value::clone() const {
    if (isArray()) {
        auto a = std::make_shared<ValueArray>();
        for (const auto& it : *arrayPtr()) a->push(it.clone());
        return Value(std::move(a));
    }
    if (isObject()) {
        auto o = std::make_shared<ValueObject>();
        for (const auto& [k, v] : *objectPtr()) o->set(k, v.clone());
        return Value(std::move(o));
    }
    return *this;
}

// Only the outer list or object is new. Nested arrays and objects are still shared, so a change
// inside one shows in both copies.
Value Value::shallowCopy() const {
    if (isArray()) {
        auto a = std::make_shared<ValueArray>(*arrayPtr());
        return Value(std::move(a));
    }
    if (isObject()) {
        auto o = std::make_shared<ValueObject>(*objectPtr());
        return Value(std::move(o));
    }
    return *this;
}

Value Value::fromJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return Value();
        case nlohmann::json::value_t::boolean: return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer: return Value(j.get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned: {
            auto u = j.get<std::uint64_t>();
            // Values above INT64_MAX do not fit the Int kind and become doubles, which may round
            // them. Casting them directly would turn them negative.
            if (u > static_cast<std::uint64_t>(INT64_MAX)) return Value(static_cast<double>(u));
            return Value(static_cast<std::int64_t>(u));
        }
        case nlohmann::json::value_t::number_float: return Value(j.get<double>());
        case nlohmann::json::value_t::string: return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            auto a = std::make_shared<ValueArray>();
            a->items.reserve(j.size());
            for (const auto& e : j) a->push(fromJson(e));
            return Value(std::move(a));
        }
        case nlohmann::json::value_t::object: {
            auto o = std::make_shared<ValueObject>();
            // Keys arrive in the sorted order of nlohmann::json, not in the order of the original
            // text; parse() is the way to keep that.
            for (auto it = j.begin(); it != j.end(); ++it) o->set(it.key(), fromJson(it.value()));
            return Value(std::move(o));
        }
        default: return Value();
    }
}

nlohmann::json Value::toJson() const {
    switch (type()) {
        case Type::Null: return nullptr;
        case Type::Bool: return std::get<bool>(v_);
        case Type::Int: return std::get<std::int64_t>(v_);
        case Type::Double: {
            double d = std::get<double>(v_);
            // JSON has no NaN or infinity, so both become null.
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case Type::String: return std::get<std::string>(v_);
        case Type::Array: {
            nlohmann::json j = nlohmann::json::array();
            for (const auto& e : *arrayPtr()) j.push_back(e.toJson());
            return j;
        }
        case Type::Object: {
            // nlohmann::json sorts keys; toJsonText() keeps insertion order.
            nlohmann::json j = nlohmann::json::object();
            for (const auto& [k, v] : *objectPtr()) j[k] = v.toJson();
            return j;
        }
        default: return nullptr;
    }
}

namespace {
void writeJson(const Value& v, std::string& out, int indent, int depth);

// The replace handler puts the Unicode replacement character in place of invalid UTF-8. The
// default handler would throw, and one bad text would stop the whole write.
void writeString(const std::string& s, std::string& out) { out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// A negative indent means compact text with no line breaks; 0 still breaks lines but adds no
// spaces. With an indent of 2, depth 3 starts after 6 spaces.
void newline(std::string& out, int indent, int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent * depth), ' ');
}

void writeJson(const Value& v, std::string& out, int indent, int depth) {
    switch (v.type()) {
        case Value::Type::Null:
        case Value::Type::Ref:
        case Value::Type::Function: out += "null"; break;
        case Value::Type::Bool: out += v.asBool() ? "true" : "false"; break;
        case Value::Type::Int: out += std::to_string(v.asInt()); break;
        case Value::Type::Double: {
            double d = v.asNumber();
            // Whole doubles lose their fraction here, so 2.0 is written as 2 and comes back from
            // parse() as an Int. It still compares equal to the original.
            if (!std::isfinite(d)) out += "null";
            else if (d == std::floor(d) && std::fabs(d) < 1e15) out += std::to_string(static_cast<std::int64_t>(d));
            else out += nlohmann::json(d).dump();
            break;
        }
        case Value::Type::String: writeString(v.asString(), out); break;
        case Value::Type::Array: {
            auto a = v.arrayPtr();
            out += '[';
            bool first = true;
            for (const auto& e : *a) {
                if (!first) out += ',';
                first = false;
                newline(out, indent, depth + 1);
                writeJson(e, out, indent, depth + 1);
            }
            // The closing bracket gets its own line only when there were elements, so an empty
            // array stays "[]" at any indent.
            if (!a->empty()) newline(out, indent, depth);
            out += ']';
            break;
        }
        case Value::Type::Object: {
            auto o = v.objectPtr();
            out += '{';
            bool first = true;
            for (const auto& [k, e] : *o) {
                if (!first) out += ',';
                first = false;
                newline(out, indent, depth + 1);
                writeString(k, out);
                out += indent < 0 ? ":" : ": ";
                writeJson(e, out, indent, depth + 1);
            }
            if (!o->empty()) newline(out, indent, depth);
            out += '}';
            break;
        }
    }
}

// Parses straight into Values so that object keys keep the order of the text.
// Nesting is bounded: copying, writing and freeing a Value recurse once per
// level, so text nested deeper than this is refused as bad input rather than
// left to exhaust the stack later.
constexpr std::size_t MAX_JSON_DEPTH = 512;

// Receives parser events and keeps the open containers on a stack, innermost last. keys runs
// parallel to it, with one slot per container, arrays included, so keys.back() belongs to
// stack.back(). For {"a":[1]}, the object opens, "a" fills its slot, the array opens and takes the
// 1; closing the array stores it under "a", and closing the object makes it the root.
struct OrderedSax {
    std::vector<Value> stack;
    std::vector<std::string> keys;
    Value root;
    bool haveRoot = false;

    void put(Value v) {
        // With no container open, the value is the whole document, whether a bare scalar or the
        // outermost container just closed.
        if (stack.empty()) {
            root = std::move(v);
            haveRoot = true;
            return;
        }
        Value& top = stack.back();
        if (top.isArray()) {
            top.push(std::move(v));
        } else {
            // The key event always comes before its value, so the slot already holds the right
            // name. A repeated key replaces the earlier value but keeps its first position.
            top.set(keys.back(), std::move(v));
        }
    }
    bool null() { put(Value()); return true; }
    bool boolean(bool b) { put(Value(b)); return true; }
    bool number_integer(std::int64_t i) { put(Value(i)); return true; }
    bool number_unsigned(std::uint64_t u) {
        if (u > static_cast<std::uint64_t>(INT64_MAX)) put(Value(static_cast<double>(u)));
        else put(Value(static_cast<std::int64_t>(u)));
        return true;
    }
    bool number_float(double d, const std::string&) { put(Value(d)); return true; }
    bool string(std::string& s) { put(Value(std::move(s))); return true; }
    bool binary(nlohmann::json::binary_t&) { put(Value()); return true; }
    bool start_object(std::size_t) {
        // Up to 512 containers may be open at once. Opening one more returns false, which stops
        // the parser and makes parse() report bad input.
        if (stack.size() >= MAX_JSON_DEPTH) return false;
        stack.push_back(Value::object());
        keys.emplace_back();
        return true;
    }
    bool key(std::string& k) { keys.back() = k; return true; }
    // The finished container and its key slot must be popped before put() runs, so that put() sees
    // the parent and the parent's pending key. With the order reversed, the container would be
    // added to itself.
    bool end_object() {
        Value v = std::move(stack.back());
        stack.pop_back();
        keys.pop_back();
        put(std::move(v));
        return true;
    }
    bool start_array(std::size_t) {
        if (stack.size() >= MAX_JSON_DEPTH) return false;
        stack.push_back(Value::array());
        keys.emplace_back();
        return true;
    }
    // Arrays push a key slot too, so closing one takes the same steps as closing an object.
    bool end_array() { return end_object(); }
    // Returning false makes sax_parse() report failure instead of throwing.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};
}  // namespace

// Valid text "null" and bad input both return a null value, so a caller that must tell them apart
// has to pass ok. Text left over after the first complete value counts as bad input.
Value Value::parse(std::string_view text, bool* ok) {
    OrderedSax sax;
    bool good = false;
    try {
        good = nlohmann::json::sax_parse(text.begin(), text.end(), &sax) && sax.haveRoot;
    } catch (...) {
        // An exception thrown while the values are built is also reported as bad input, and the
        // partly built tree is dropped.
        good = false;
    }
    if (ok) *ok = good;
    return good ? sax.root : Value();
}

std::string Value::toJsonText(int indent) const {
    std::string out;
    writeJson(*this, out, indent, 0);
    return out;
}

}  // namespace platform
