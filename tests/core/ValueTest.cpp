/*
 * Pins down how the dynamic Value type shares, converts, looks up and serialises data. Objects and
 * arrays behave as handles to shared content, so the cases change one handle and look through
 * another. Reads of the wrong kind yield a fallback or null instead of throwing, and parsing
 * reports failure through an optional flag. The JSON cases write text and parse it back to show
 * which details survive the trip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Value.h"

using platform::Value;

namespace {

// Copying a Value copies the handle, so writes through b show in a and in inner. clone() also
// copies the nested list, whereas shallowCopy() gives new top-level keys but keeps the same list,
// which is why inner grows from 3 to 4 after the last push.
TEST(Value, ObjectsAndArraysAreSharedByReferenceAndCloneIsDeep) {
    Value inner = Value::array({1, 2});
    Value a = Value::object({{"n", 1}, {"list", inner}});
    Value b = a;
    b["n"] = 2;
    b["list"].push(3);
    EXPECT_EQ(a.get("n").asInt(), 2);
    EXPECT_EQ(inner.size(), 3u);
    EXPECT_TRUE(a.sameAs(b));

    Value deep = a.clone();
    deep["n"] = 3;
    deep["list"].push(4);
    EXPECT_EQ(a.get("n").asInt(), 2);
    EXPECT_EQ(inner.size(), 3u);
    EXPECT_FALSE(deep.sameAs(a));
    EXPECT_FALSE(deep == a);

    Value shallow = a.shallowCopy();
    shallow["n"] = 9;
    shallow["list"].push(5);  // the same inner list
    EXPECT_EQ(a.get("n").asInt(), 2);
    EXPECT_EQ(inner.size(), 4u);

    // Equal content is == but not sameAs.
    Value x = Value::parse(R"({"k":[1,{"z":null}]})"), y = Value::parse(R"({"k":[1.0,{"z":null}]})");
    EXPECT_TRUE(x == y);
    EXPECT_FALSE(x.sameAs(y));
}

// Even the deep clone keeps pointing at the same native object and a callable function. Neither
// has a JSON form, so both are written as null while their keys remain.
TEST(Value, RefsAndFunctionsAreSharedNotCopied) {
    auto obj = std::make_shared<int>(7);
    Value r = Value::ref(obj);
    Value data = Value::object({{"r", r}, {"f", Value::function([](const platform::ValueList& args) {
                                                return Value(args.at(0).asInt() * 2);
                                            })}});
    Value copy = data.clone();
    EXPECT_EQ(copy.get("r").as<int>(), obj);
    EXPECT_EQ(copy.get("r").as<double>(), nullptr);  // wrong type
    EXPECT_EQ(copy.get("f").call({Value(21)}).asInt(), 42);
    // Calling something that is not a function gives null instead of failing.
    EXPECT_TRUE(Value(5).call().isNull());
    EXPECT_EQ(data.toJsonText(), R"({"r":null,"f":null})");
}

// One input with the result expected from each reader; asInt, asNumber and asString hold the
// fallback where the value cannot be converted.
struct ReaderCase {
    const char* label;
    Value v;
    std::int64_t asInt;
    double asNumber;
    std::string asString;
    bool asBool;
    bool truthy;
};

TEST(Value, LenientReadersNeverThrowAndFallBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The fallbacks -1, -1.5 and "fb" differ, so a result shows which reader fell back. Fractions
    // are cut toward zero (-2.75 gives -2), and 1e300 falls back as an integer because it does not
    // fit in 64 bits. The text "false" reads as false through asBool but is truthy.
    const ReaderCase cases[] = {
        {"null", Value(), -1, -1.5, "fb", true, false},
        {"true", Value(true), 1, 1, "true", true, true},
        {"int", Value(42), 42, 42, "42", true, true},
        {"zero", Value(0), 0, 0, "0", false, false},
        {"whole double", Value(3.0), 3, 3, "3", true, true},
        {"fraction", Value(-2.75), -2, -2.75, "-2.75", true, true},
        {"NaN", Value(nan), -1, nan, "NaN", true, false},
        {"digits", Value("120"), 120, 120, "120", true, true},
        {"decimal text", Value("2.5"), 2, 2.5, "2.5", true, true},
        {"text", Value("abc"), -1, -1.5, "abc", true, true},
        {"number then text", Value("12abc"), -1, -1.5, "12abc", true, true},
        {"empty text", Value(""), -1, -1.5, "", false, false},
        {"false text", Value("false"), -1, -1.5, "false", false, true},
        {"huge", Value(1e300), -1, 1e300, "1e+300", true, true},
        {"object", Value::object(), -1, -1.5, "fb", true, true},
        {"array", Value::array(), -1, -1.5, "fb", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.v.asInt(-1), c.asInt);
        // NaN is unequal to itself, so a plain comparison would fail even on the right result.
        if (std::isnan(c.asNumber)) {
            EXPECT_TRUE(std::isnan(c.v.asNumber(-1.5)));
        } else {
            EXPECT_DOUBLE_EQ(c.v.asNumber(-1.5), c.asNumber);
        }
        if (std::string(c.label) != "NaN") {
            EXPECT_EQ(c.v.asString("fb"), c.asString);
        }
        EXPECT_EQ(c.v.asBool(true), c.asBool);
        EXPECT_EQ(c.v.truthy(), c.truthy);
    }
}

// Reading through get or at never creates anything, so chains over missing keys end in null.
// Writing with [] or push on a null value does create: the first turns it into an object, the
// second into an array.
TEST(Value, LookupsOnMissingOrWrongKindsGiveNull) {
    Value obj = Value::object({{"a", 1}});
    Value arr = Value::array({1});
    EXPECT_TRUE(obj.get("missing").isNull());
    EXPECT_TRUE(obj.get("a").get("deeper").get("still").isNull());
    EXPECT_TRUE(arr.at(5).isNull());
    EXPECT_TRUE(obj.at(0).isNull());
    EXPECT_TRUE(arr.get("a").isNull());
    EXPECT_EQ(Value("text").size(), 0u);
    EXPECT_FALSE(obj.erase("missing"));
    Value fresh;
    fresh["made"] = 1;  // null becomes an object
    EXPECT_TRUE(fresh.isObject());
    Value list;
    list.push(1);
    EXPECT_TRUE(list.isArray());
}

TEST(Value, JsonRoundTripKeepsKeyOrderAndWritesWholeNumbersAsIntegers) {
    const std::string text =
        R"({"zeta":1,"alpha":{"y":2,"b":[3,4.5,-0.25,"s\"q\n",true,null]},"mid":{},"list":[],"big":9007199254740993,)"
        R"("neg":-12})";
    bool ok = false;
    Value v = Value::parse(text, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(v.keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "list", "big", "neg"}));
    EXPECT_EQ(v.toJsonText(), text);
    // This number is 2^53 + 1, which a double cannot hold; passing through one would change its
    // last digit.
    EXPECT_EQ(v.get("big").asInt(), 9007199254740993LL);  // integers are not squeezed through a double

    Value built = Value::object();
    // Whole doubles are written without a decimal point, so 2.0 becomes 2 and comes back as an
    // integer. NaN has no JSON form and is written as null.
    built["b"] = 2.0;
    built["a"] = 1700000000.0;
    built["c"] = 0.5;
    built["nan"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(built.toJsonText(), R"({"b":2,"a":1700000000,"c":0.5,"nan":null})");
    Value back = Value::parse(built.toJsonText());
    EXPECT_TRUE(back.get("b").isInt());
    EXPECT_EQ(back.keys(), built.keys());

    // Indented text parses back to the same value.
    EXPECT_EQ(Value::parse(v.toJsonText(2)), v);
}

TEST(Value, BadJsonGivesNullAndReportsIt) {
    for (const char* bad : {"", "   ", "{", R"({"a":})", "[1,2", "{'a':1}", "{} trailing", "nul", R"({"a" 1})",
                            "[1,]", "\"unterminated"}) {
        // Starts as true so that the parser must actually write false; the valid case below starts
        // from false for the same reason.
        bool ok = true;
        Value v = Value::parse(bad, &ok);
        EXPECT_FALSE(ok) << bad;
        EXPECT_TRUE(v.isNull()) << bad;
    }
    bool ok = false;
    EXPECT_EQ(Value::parse(" 12 ", &ok).asInt(), 12);
    EXPECT_TRUE(ok);
}

// The brackets balance, so the depth alone is the reason for refusal. A parser that recursed
// 200000 levels could overflow the stack, which would end the process instead of failing one case.
TEST(Value, DeeplyNestedTextIsRefusedInsteadOfExhaustingTheStack) {
    const std::size_t depth = 200000;
    std::string text(depth, '[');
    text.append(depth, ']');
    bool ok = true;
    Value v = Value::parse(text, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(v.isNull());

    // Ordinary nesting is fine.
    std::string modest = std::string(500, '[') + std::string(500, ']');
    EXPECT_EQ(Value::parse(modest).toJsonText(), modest);
}

}  // namespace
