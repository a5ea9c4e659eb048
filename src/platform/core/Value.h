// The loose data value carried by events, commands, scene data, replies and
// stored records. It behaves like a script-language value: objects and arrays
// are shared by reference (copying a Value copies the reference, never the
// content; use clone() for a deep copy), numbers keep whether they are whole,
// and a value may also hold a reference to any C++ object or a callable.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

class Value;
using ValueList = std::vector<Value>;

// Key-value object that keeps its keys in insertion order (the order in which
// "the data object yields its fields").
class ValueObject {
public:
    using Entry = std::pair<std::string, Value>;

    bool has(std::string_view key) const;
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    // Returns the stored value, or a null value when absent.
    const Value& get(std::string_view key) const;
    // Inserts a null value when absent, keeping insertion order.
    Value& operator[](std::string_view key);
    void set(std::string_view key, Value v);
    bool erase(std::string_view key);
    void clear();
    std::size_t size() const;
    bool empty() const;
    std::vector<std::string> keys() const;

    std::vector<Entry>::iterator begin();
    std::vector<Entry>::iterator end();
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

private:
    std::vector<Entry> entries_;
};

class ValueArray {
public:
    std::vector<Value> items;

    // Defined below Value: a list of an incomplete type cannot be measured.
    std::size_t size() const;
    bool empty() const { return items.empty(); }
    // Out-of-range reads give a null value; they never read past the list.
    const Value& at(std::size_t i) const;
    Value& operator[](std::size_t i);
    void push(Value v);
    std::vector<Value>::iterator begin() { return items.begin(); }
    std::vector<Value>::iterator end() { return items.end(); }
    std::vector<Value>::const_iterator begin() const { return items.begin(); }
    std::vector<Value>::const_iterator end() const { return items.end(); }
};

// A reference to a C++ object held inside a Value. The object is shared, not
// copied; the type is checked on the way out.
struct ValueRef {
    std::shared_ptr<void> ptr;
    std::type_index type{typeid(void)};
};

using ValueFunction = std::function<Value(const ValueList&)>;

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Array, Object, Ref, Function };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float d) : v_(static_cast<double>(d)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(std::shared_ptr<ValueArray> a) : v_(std::move(a)) {}
    Value(std::shared_ptr<ValueObject> o) : v_(std::move(o)) {}
    Value(ValueFunction f) : v_(std::make_shared<ValueFunction>(std::move(f))) {}

    // Builders.
    static Value object();
    static Value object(std::initializer_list<std::pair<const char*, Value>> fields);
    static Value array();
    static Value array(std::initializer_list<Value> items);
    static Value array(ValueList items);
    template <class T>
    static Value ref(std::shared_ptr<T> p) {
        Value v;
        v.v_ = std::make_shared<ValueRef>(ValueRef{std::static_pointer_cast<void>(std::move(p)), typeid(T)});
        return v;
    }
    static Value function(ValueFunction f) { return Value(std::move(f)); }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isRef() const { return type() == Type::Ref; }
    bool isFunction() const { return type() == Type::Function; }

    // Strict-ish readers: they convert numbers and numeric texts, and return
    // the fallback for anything else. They never throw.
    bool asBool(bool fallback = false) const;
    std::int64_t asInt(std::int64_t fallback = 0) const;
    double asNumber(double fallback = 0.0) const;
    std::string asString(const std::string& fallback = "") const;
    // Script truthiness: null, false, 0, NaN and "" are false; everything else true.
    bool truthy() const;

    // Shared containers; null pointers when the value is not of that kind.
    std::shared_ptr<ValueArray> arrayPtr() const;
    std::shared_ptr<ValueObject> objectPtr() const;

    // Object access. get() on a non-object or a missing key gives a null value.
    const Value& get(std::string_view key) const;
    bool has(std::string_view key) const;
    // Turns a null value into an empty object first. Asserts on other kinds.
    Value& operator[](std::string_view key);
    Value& operator[](const char* key) { return (*this)[std::string_view(key)]; }
    void set(std::string_view key, Value v);
    bool erase(std::string_view key);
    std::vector<std::string> keys() const;

    // Array access. at() past the end gives a null value.
    const Value& at(std::size_t i) const;
    Value& operator[](std::size_t i);
    Value& operator[](int i) { return (*this)[static_cast<std::size_t>(i)]; }
    void push(Value v);
    // Number of elements of an array or fields of an object; 0 otherwise.
    std::size_t size() const;

    template <class T>
    std::shared_ptr<T> as() const {
        if (!isRef()) return nullptr;
        const auto& r = std::get<std::shared_ptr<ValueRef>>(v_);
        if (!r || r->type != std::type_index(typeid(T))) return nullptr;
        return std::static_pointer_cast<T>(r->ptr);
    }
    Value call(const ValueList& args = {}) const;

    // Identity for objects, arrays, refs and functions; equality of content
    // for scalars (1 == 1.0).
    bool sameAs(const Value& other) const;
    bool operator==(const Value& other) const;  // deep equality of data
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Deep copy of objects and arrays; refs and functions are shared.
    Value clone() const;
    // Shallow copy: a new object or array holding the same elements.
    Value shallowCopy() const;

    // JSON. Refs and functions become null. Whole doubles stay doubles
    // (written as "2.0" by nlohmann); use toJsonText() for compact text.
    static Value fromJson(const nlohmann::json& j);
    nlohmann::json toJson() const;
    // Parses JSON text; gives a null value and sets *ok=false on bad input.
    // Text nested more than 512 levels deep counts as bad input.
    static Value parse(std::string_view text, bool* ok = nullptr);
    std::string toJsonText(int indent = -1) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::shared_ptr<ValueArray>,
                 std::shared_ptr<ValueObject>, std::shared_ptr<ValueRef>, std::shared_ptr<ValueFunction>>
        v_;
};

// The shared null returned by failed lookups.
const Value& nullValue();

inline std::size_t ValueArray::size() const { return items.size(); }
inline Value& ValueArray::operator[](std::size_t i) { return items[i]; }

}  // namespace platform
