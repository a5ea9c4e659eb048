/*
 * Rewrites a recipe that uses variables, styles and loops into plain JSON. expandRecipe builds the
 * variable scope, sets the styles aside and passes the rest to expand, which walks the tree
 * together with expandObject. Strings met on the way go through substitute, which leaves the
 * "${...}" parts to evaluate. Scopes are passed by constant reference and copied when a loop adds
 * variables, so loop variables are visible only inside that loop's body.
 */
#include "Expand.h"

#include <cmath>
#include <cstdio>

#include "quarryDeal/config/AssetConstants.h"

namespace assetgen {

Vars builtinVars() {
    return {
        {"CARD_TEXTURE_WIDTH", quarryDeal::config::CARD_TEXTURE_WIDTH},
        {"CARD_TEXTURE_HEIGHT", quarryDeal::config::CARD_TEXTURE_HEIGHT},
    };
}

namespace {

// Whole numbers are written without a decimal point, so 12.0 becomes "12". The limit of 1e15 keeps
// the cast well inside the range of long long. Other values get at most ten significant digits,
// which hides rounding noise: 0.1 + 0.2 gives "0.3".
std::string numberText(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// Evaluates the inside of "${...}".
Json evaluate(const std::string& expr, const Vars& vars) {
    // The form is a name, then optionally an operator with a number, then optionally a colon with
    // a width. With i = 7, "i+1:3" splits into body "i+1" and width "3", and gives the text "008".
    std::string body = expr, width;
    if (auto colon = body.find(':'); colon != std::string::npos) {
        width = body.substr(colon + 1);
        body = body.substr(0, colon);
    }
    // The name ends at the first operator sign, so a variable whose name contains a hyphen cannot
    // be reached.
    size_t op = body.find_first_of("+-*/");
    std::string name = body.substr(0, op);
    auto it = vars.find(name);
    if (it == vars.end()) throw RecipeError("unknown variable \"" + name + "\"");
    Json value = it->second;
    if (op != std::string::npos) {
        if (!value.is_number()) throw RecipeError("variable \"" + name + "\" is not a number");
        double a = value.get<double>();
        double b = 0;
        try {
            b = std::stod(body.substr(op + 1));
        } catch (...) {
            throw RecipeError("bad operation in \"${" + expr + "}\"");
        }
        char o = body[op];
        // The arithmetic is done in doubles, so 7/2 gives 3.5, and dividing by zero gives 0. Whole
        // results return to an integer: 8/2 yields 4, not 4.0.
        double r = o == '+' ? a + b : o == '-' ? a - b : o == '*' ? a * b : (b != 0 ? a / b : 0);
        value = (r == std::floor(r) && std::fabs(r) < 1e15) ? Json(static_cast<long long>(r)) : Json(r);
    }
    if (!width.empty()) {
        if (!value.is_number()) throw RecipeError("width given for non-number \"" + name + "\"");
        std::string digits = numberText(value.get<double>());
        size_t n = static_cast<size_t>(std::atoi(width.c_str()));
        // The sign is set aside while padding and does not count towards the width: -5 with width
        // 3 gives "-005". Longer numbers are not cut. The result is a text from here on, no longer
        // a number.
        bool neg = !digits.empty() && digits[0] == '-';
        if (neg) digits.erase(0, 1);
        while (digits.size() < n) digits.insert(0, "0");
        value = (neg ? "-" : "") + digits;
    }
    return value;
}

std::string asText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return numberText(v.get<double>());
    return v.dump();
}

// Gives one set of variables for each pass of a loop. A list names its sets outright; an object
// gives values for each variable and yields every combination of them.
std::vector<Vars> foreachSets(const Json& spec, const Vars& scope) {
    std::vector<Vars> sets;
    if (spec.is_array()) {
        for (const Json& entry : spec) {
            if (!entry.is_object()) throw RecipeError("\"foreach\" list entries must be objects of variables");
            Vars v;
            for (auto it = entry.begin(); it != entry.end(); ++it) v[it.key()] = it.value();
            sets.push_back(std::move(v));
        }
        return sets;
    }
    if (!spec.is_object()) throw RecipeError("\"foreach\" must be a list or an object");
    // The product starts from a single empty set; starting from none would leave nothing to
    // combine. A variable with an empty list of values leaves no sets, so the loop adds nothing.
    sets.emplace_back();
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        std::vector<Json> values;
        const Json& range = it.value();
        if (range.is_array()) {
            for (const Json& v : range) values.push_back(v);
        } else if (range.is_object()) {
            Json from = range.at("from"), to = range.at("to");
            // Bounds may be expressions such as "${n-1}", which must come out as numbers. They see
            // the surrounding scope, not the other variables of the same "foreach".
            if (from.is_string()) from = substitute(from.get<std::string>(), scope);
            if (to.is_string()) to = substitute(to.get<std::string>(), scope);
            long long a = from.get<long long>(), b = to.get<long long>();
            // The step follows the direction of the range unless given, and both ends are
            // included: from 3 to 1 yields 3, 2, 1.
            long long step = range.value("step", a <= b ? 1LL : -1LL);
            if (step == 0) throw RecipeError("\"foreach\" range with step 0");
            for (long long i = a; step > 0 ? i <= b : i >= b; i += step) values.emplace_back(i);
        } else {
            throw RecipeError("\"foreach\" variable \"" + it.key() + "\" must be a list or a range");
        }
        std::vector<Vars> next;
        // The later variable changes fastest: r in [0, 1] and c in [0, 1, 2] give (0,0), (0,1),
        // (0,2), (1,0) and so on, six sets in all.
        for (const Vars& base : sets)
            for (const Json& v : values) {
                Vars n = base;
                n[it.key()] = v;
                next.push_back(std::move(n));
            }
        sets = std::move(next);
    }
    return sets;
}

Json expand(const Json& j, const Vars& scope, const Json& styles);

Json expandObject(const Json& j, const Vars& scope, const Json& styles) {
    Json base = Json::object();
    if (auto st = j.find("style"); st != j.end()) {
        Json name = st->is_string() ? substitute(st->get<std::string>(), scope) : *st;
        if (!name.is_string() || !styles.contains(name.get<std::string>()))
            throw RecipeError("unknown style " + name.dump());
        // The style is expanded at the place of use, so it sees the loop variables there and may
        // itself build on another style.
        base = expand(styles[name.get<std::string>()], scope, styles);
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "style") continue;
        // The object's own fields replace those of the style whole, without merging nested
        // objects. A replaced key keeps the position it had in the style.
        base[it.key()] = expand(it.value(), scope, styles);
    }
    return base;
}

Json expand(const Json& j, const Vars& scope, const Json& styles) {
    if (j.is_string()) return substitute(j.get<std::string>(), scope);
    if (j.is_object()) return expandObject(j, scope, styles);
    if (!j.is_array()) return j;
    Json out = Json::array();
    for (const Json& item : j) {
        // Loops are recognised only on objects that are items of a list, because one item may turn
        // into several or none.
        if (item.is_object() && item.contains("foreach")) {
            Json body = item;
            // Without this the "foreach" key would be copied into each expanded item as an
            // ordinary field.
            body.erase("foreach");
            for (const Vars& set : foreachSets(item["foreach"], scope)) {
                Vars inner = scope;
                // Loop variables hide outer ones of the same name for this pass only.
                for (const auto& [k, v] : set) inner[k] = v;
                Json e = expand(body, inner, styles);
                // A template that expands to a list contributes its items.
                if (e.is_object() && e.size() == 1 && e.contains("items") && e["items"].is_array())
                    for (const Json& x : e["items"]) out.push_back(x);
                else
                    out.push_back(std::move(e));
            }
        } else {
            out.push_back(expand(item, scope, styles));
        }
    }
    return out;
}

}  // namespace

// Returns JSON rather than a text so that a lone expression can keep its type.
Json substitute(const std::string& text, const Vars& vars) {
    size_t start = text.find("${");
    if (start == std::string::npos) return text;
    size_t end = text.find('}', start);
    // A text that is one single expression keeps the type of its value: "${w}" with w = 128 gives
    // the number 128. Mixed text gives a string, so "card_${i:2}" with i = 3 becomes "card_03".
    if (start == 0 && end == text.size() - 1) return evaluate(text.substr(2, end - 2), vars);
    std::string out;
    size_t pos = 0;
    while (start != std::string::npos) {
        end = text.find('}', start);
        if (end == std::string::npos) throw RecipeError("unclosed \"${\" in \"" + text + "\"");
        out += text.substr(pos, start - pos);
        out += asText(evaluate(text.substr(start + 2, end - start - 2), vars));
        // The search goes on after the closing brace in the original text, so inserted values are
        // not searched for further expressions.
        pos = end + 1;
        start = text.find("${", pos);
    }
    return out + text.substr(pos);
}

Json expandRecipe(const Json& recipe, const Vars& outer) {
    if (!recipe.is_object()) throw RecipeError("a recipe is a JSON object");
    Vars scope = outer;
    if (auto v = recipe.find("vars"); v != recipe.end()) {
        if (!v->is_object()) throw RecipeError("\"vars\" must be an object");
        // Variables are resolved in recipe order and override outer ones, so each may use those
        // before it: with w = 10, a following h of "${w*2}" becomes 20.
        for (auto it = v->begin(); it != v->end(); ++it)
            scope[it.key()] = it.value().is_string() ? substitute(it.value().get<std::string>(), scope) : it.value();
    }
    // Styles are kept unexpanded, since their variables may only get values inside a loop.
    Json styles = recipe.value("styles", Json::object());
    Json body = recipe;
    body.erase("vars");
    body.erase("styles");
    return expand(body, scope, styles);
}

}  // namespace assetgen
