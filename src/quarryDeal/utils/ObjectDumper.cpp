/*
 * Turns values into indented text by recursion. objectToString numbers the top-level values and
 * calls dump for each; dump calls itself for items and fields with a deeper indent, and leaves the
 * rest to the two helpers for text and type name.
 */
#include "quarryDeal/utils/ObjectDumper.h"

namespace quarryDeal::utils {

using platform::Value;

namespace {

const char* typeName(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return "null";
        case Value::Type::Bool: return "Boolean";
        case Value::Type::Int: return "int";
        case Value::Type::Double: return "Number";
        case Value::Type::String: return "String";
        case Value::Type::Array: return "Array";
        case Value::Type::Object: return "Object";
        case Value::Type::Ref: return "Object";
        case Value::Type::Function: return "Function";
    }
    // Reached only for a type value outside the cases above. Leaving out a default lets the
    // compiler warn when a new type is added.
    return "Object";
}

std::string scalarText(const Value& v) {
    switch (v.type()) {
        case Value::Type::Null: return "null";
        // References and functions get a fixed marker, as their contents are not expanded.
        case Value::Type::Ref: return "[object]";
        case Value::Type::Function: return "[function]";
        default: return v.asString();
    }
}

}  // namespace

// The caller writes the key and this adds what follows it, so `indent` applies only to the closing
// bracket. A list holding 7 gives " (Array) [ ", then "    0: 7 (int)", then "]".
std::string ObjectDumper::dump(const Value& value, const std::string& indent) {
    const std::string inner = indent + "    ";
    std::string out;
    if (auto list = value.arrayPtr()) {
        out += " (Array) [ \n";
        for (std::size_t i = 0; i < list->size(); ++i)
            out += inner + std::to_string(i) + ": " + dump(list->at(i), inner);
        out += indent + "]\n";
    } else if (auto object = value.objectPtr()) {
        out += " (Object) { \n";
        for (const auto& [key, field] : *object) out += inner + key + " => " + dump(field, inner);
        out += indent + "}\n";
    } else {
        out += scalarText(value) + " (" + typeName(value) + ")\n";
    }
    return out;
}

std::string ObjectDumper::objectToString(const platform::ValueList& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += std::to_string(i) + ": " + dump(values[i]);
    return out;
}

}  // namespace quarryDeal::utils
