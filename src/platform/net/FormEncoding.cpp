/*
 * Turns script values into form bodies in two steps: formFieldsFromValue() flattens an object into
 * an ordered list of name and text pairs, and encodeForm() escapes and joins them. An object {a:
 * [1, 2], b: true} becomes the fields a[], a[] and b, then "a%5B%5D=1&a%5B%5D=2&b=true".
 */
#include "platform/net/FormEncoding.h"

#include "platform/core/Log.h"

namespace platform::net {

namespace {

const char* const CHANNEL = "net";

bool keptAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
           c == '.' || c == '_';
}

}  // namespace

std::string formEncodeComponent(std::string_view text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and `c
        // >> 4` would index outside HEX. As unsigned it gives "%C3".
        auto c = static_cast<unsigned char>(ch);
        if (keptAsIs(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string encodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& f : fields) {
        // `out` is empty only before the first field, since even a field with an empty name and
        // value adds "=".
        if (!out.empty()) out += '&';
        out += formEncodeComponent(f.name);
        out += '=';
        out += formEncodeComponent(f.value);
    }
    return out;
}

bool formValueText(const Value& v, std::string& out) {
    switch (v.type()) {
        case Value::Type::Null: out.clear(); return true;
        case Value::Type::Bool: out = v.asBool() ? std::string("true") : std::string("0"); return true;
        case Value::Type::Int:
        case Value::Type::Double:
        case Value::Type::String: out = v.asString(); return true;
        default: return false;
    }
}

FormFields formFieldsFromValue(const Value& object) {
    FormFields fields;
    auto obj = object.objectPtr();
    if (!obj) return fields;
    std::string text;
    for (const auto& [name, value] : *obj) {
        if (auto list = value.arrayPtr()) {
            for (const auto& item : *list) {
                // `text` is reused between entries; this works because formValueText() replaces
                // its whole content whenever it returns true, and push_back stores a copy.
                if (formValueText(item, text))
                    fields.push_back({name + "[]", text});
                else
                    Log::warn(CHANNEL, "form field \"" + name + "[]\": a list element that is not a scalar is left out");
            }
        } else if (formValueText(value, text)) {
            fields.push_back({name, text});
        } else {
            Log::warn(CHANNEL, "form field \"" + name + "\": a value that is not a scalar is left out");
        }
    }
    return fields;
}

}  // namespace platform::net
