// Recipe expansion, done before any recipe kind reads its fields:
//  - "${name}" in a text is replaced by the variable's value; a text that
//    is nothing but one "${name}" takes the value with its JSON type. A
//    variable may be followed by one operation on a number ("${i+1}",
//    "${i-1}", "${i*12}", "${i/2}") and a zero-padded width ("${i:02}").
//  - an element of a list that holds "foreach" is replaced by one copy of
//    the element (without "foreach") per set of variables: "foreach" is a
//    list of objects of variables, or an object whose keys each name a
//    list of values or a range {"from": a, "to": b}, expanded as their
//    product in key order.
//  - an object holding "style" takes the fields of that named entry of the
//    recipe's "styles" first; its own fields win.
// Variables come from the generator (the shared asset constants), the
// recipe's "vars" and the enclosing "foreach" sets, inner ones winning.
#pragma once

#include <map>
#include <string>

#include "Common.h"

namespace assetgen {

using Vars = std::map<std::string, Json>;

// The constants shared with the game, by name.
Vars builtinVars();

// Expands a whole recipe (see above). "vars" and "styles" are consumed.
Json expandRecipe(const Json& recipe, const Vars& outer);

// Replaces the variables in one text.
Json substitute(const std::string& text, const Vars& vars);

}  // namespace assetgen
