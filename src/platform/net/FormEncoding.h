// Form bodies in the application/x-www-form-urlencoded format, built from an
// ordered list of fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace platform::net {

struct FormField {
    std::string name;
    std::string value;
    bool operator==(const FormField&) const = default;
};
using FormFields = std::vector<FormField>;

// Percent-encodes one name or value by the form rules: letters, digits and
// "*-._" stay, a space becomes "+", every other byte (each byte of a UTF-8
// sequence included) becomes "%XX" with upper-case hex digits.
std::string formEncodeComponent(std::string_view text);

// "name=value&name=value..." in the order of the fields.
std::string encodeForm(const FormFields& fields);

// The text a scalar value travels as in a form field:
// - strings as they are;
// - numbers as integers when they are whole ("3", not "3.0"), otherwise in
//   the shortest text that reads back as the same number ("0.25");
// - true as "true", the text the server receives for its flags (mobile,
//   silent); false as "0": a PHP-style server reads "0" as false both by
//   plain truthiness and by boolean validation, where the text "false" would
//   read as true by truthiness;
// - null as an empty text.
// False (and `out` untouched) for objects, arrays, refs and functions.
bool formValueText(const Value& v, std::string& out);

// Fields from the entries of an object, in its key order. A list becomes one
// "name[]" field per element, in order (an empty list sends nothing). Fields
// whose value is an object, and list elements that are not scalars, are left
// out with a warning: the caller sends such values itself, as JSON text.
// A value that is not an object gives no fields.
FormFields formFieldsFromValue(const Value& object);

}  // namespace platform::net
