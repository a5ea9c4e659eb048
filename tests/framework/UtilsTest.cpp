/*
 * Checks how loosely typed values are read, formatted, dumped and reported, several tests walking
 * a table of inputs and expected results. Analytics keeps a started state that outlives a single
 * call, so its test resets it before and after, and its steps must stay in order: report before
 * init, init, then report again.
 */
#include <cmath>
#include <string>
#include <vector>

#include "FrameworkTest.h"
#include "quarryDeal/config/ParseHelper.h"
#include "quarryDeal/utils/Analytics.h"
#include "quarryDeal/utils/ObjectDumper.h"

using platform::Value;
using quarryDeal::utils::Analytics;
using quarryDeal::utils::ObjectDumper;
using quarryDeal::config::ParseHelper;

TEST(ParseHelper, ReadsWithADefault) {
    // A missing field brings in the default, while a null or 0 that is present is returned as it
    // is. Values with no named fields, such as null or an array, also give the default.
    Value withNull = Value::object({{"a", nullptr}, {"b", 0}});
    EXPECT_TRUE(ParseHelper::parse(withNull, "a", 5).isNull()) << "a present null field is the value";
    EXPECT_EQ(ParseHelper::parse(withNull, "b", 5).asInt(), 0);
    EXPECT_EQ(ParseHelper::parse(Value::object(), "a", 5).asInt(), 5);
    EXPECT_EQ(ParseHelper::parse(Value(), "a", 5).asInt(), 5);
    EXPECT_EQ(ParseHelper::parse(Value::array({1}), "a", 5).asInt(), 5);
    EXPECT_TRUE(ParseHelper::parse(Value::object(), "a").isNull());
}

TEST(ParseHelper, LenientBooleans) {
    // Strings are compared exactly, without trimming or folding case, so "false" and "0" are false
    // while "FALSE" and " 0" count as true.
    const std::vector<std::pair<Value, bool>> cases = {
        {Value("false"), false}, {Value("0"), false},     {Value(""), false},   {Value(0), false},
        {Value(0.0), false},     {Value(NAN), false},     {Value(), false},     {Value(false), false},
        {Value("true"), true},   {Value("1"), true},      {Value("yes"), true}, {Value(2), true},
        {Value("FALSE"), true},  {Value(" 0"), true},     {Value(true), true},  {Value::object(), true},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ParseHelper::parseBoolean(value), expected) << value.toJsonText();

    Value list = Value::array({"1", "0", "true", ""});
    EXPECT_EQ(ParseHelper::parseArrayBoolean(list), (std::vector<bool>{true, false, true, false}));
    // Counts the true entries ("1" and "true"), not the list's length of 4. A value that is not an
    // array has no entries, even "1", which would parse as true by itself.
    EXPECT_EQ(ParseHelper::countBoolean(list), 2u);
    EXPECT_TRUE(ParseHelper::parseArrayBoolean(Value()).empty());
    EXPECT_EQ(ParseHelper::countBoolean(Value("1")), 0u);
}

TEST(ParseHelper, ClockTexts) {
    struct Case {
        double seconds;
        const char* separator;
        bool withHours;
        const char* text;
    };
    // 3725 s is 1 h 2 min 5 s. Without hours, the hour is dropped and not carried into the
    // minutes: 02:05, not 62:05. Negative, NaN and infinite times show as zero.
    const std::vector<Case> cases = {
        {0, ":", false, "00:00"},
        {59.9, ":", false, "00:59"},
        {65, ":", false, "01:05"},
        {3725, ":", false, "02:05"},
        {3725, ":", true, "01:02:05"},
        {3725, "symbols", true, "01h 02m 05s "},
        {3725, "symbols", false, "02m 05s "},
        {65, ".", false, "01.05"},
        {360000, ":", true, "100:00:00"},
        {-30, ":", false, "00:00"},
        {NAN, ":", true, "00:00:00"},
        {INFINITY, ":", false, "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " " + c.separator);
        EXPECT_EQ(ParseHelper::secondsToTime(c.seconds, c.separator, c.withHours), c.text);
        // The same rows hold in milliseconds: 59.9 s is 59900 ms and still shows 59, because part
        // seconds are cut, not rounded.
        EXPECT_EQ(ParseHelper::msToTime(c.seconds * 1000, c.separator, c.withHours), c.text);
    }
    EXPECT_EQ(ParseHelper::msToTime(1999), "00:01");
    EXPECT_EQ(ParseHelper::autoSecondsToTime(3599), "59:59");
    EXPECT_EQ(ParseHelper::autoSecondsToTime(3600), "01:00:00");
    EXPECT_EQ(ParseHelper::autoSecondsToTime(3600, "symbols"), "01h 00m 00s ");
    EXPECT_DOUBLE_EQ(ParseHelper::autoSecondsToDays(129600), 1.5);
}

TEST(ParseHelper, RemoveFromVector) {
    std::vector<int> numbers = {1, 2, 3, 2};
    EXPECT_TRUE(ParseHelper::removeFromVector(numbers, 2));
    // One call removes one match: the 2 at index 1 goes, the 2 at the end stays.
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 2}));
    EXPECT_FALSE(ParseHelper::removeFromVector(numbers, 9));
    EXPECT_EQ(numbers, (std::vector<int>{1, 3, 2}));

    // Objects are removed by identity, not by equal content.
    Value a = Value::object({{"n", 1}}), twin = Value::object({{"n", 1}});
    // The twin stands first, so a search by content would remove it instead of a, and the check on
    // values[0] would fail.
    std::vector<Value> values = {twin, a};
    EXPECT_TRUE(ParseHelper::removeFromVector(values, a));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_TRUE(values[0].sameAs(twin));
}

TEST(ObjectDumper, IndentedDumpOfNestedValues) {
    Value v = Value::object({{"name", "x"}, {"list", Value::array({1, 2.5})}, {"none", nullptr}});
    // Arguments are numbered at the top level, v as 0 and true as 1. The blanks before some line
    // breaks are part of the compared text.
    const std::string expected =
        "0:  (Object) { \n"
        "    name => x (String)\n"
        "    list =>  (Array) [ \n"
        "        0: 1 (int)\n"
        "        1: 2.5 (Number)\n"
        "    ]\n"
        "    none => null (null)\n"
        "}\n"
        "1: true (Boolean)\n";
    EXPECT_EQ(ObjectDumper::objectToString(v, true), expected);
    EXPECT_EQ(ObjectDumper::objectToString(), "");
}

TEST(Analytics, BoosterIdsBecomeDisplayNamesInTheCallersData) {
    struct Case {
        Value item;
        Value after;
    };
    Analytics::resetForTests();
    Value before = Value::object({{"item", "soft_booster_1"}});
    Analytics::reportEvent(Analytics::BUYBOOSTER, before);
    EXPECT_EQ(before.get("item").asString(), "soft_booster_1") << "nothing before init";

    Analytics::init();
    Analytics::init();
    EXPECT_TRUE(Analytics::started());
    // Ids without a display name (booster_4), ids with no number, other items and non-string
    // values must come through unchanged.
    const std::vector<Case> cases = {
        {"soft_booster_1", "Extra Cards"}, {"booster_0", "Crow"},       {"soft_booster_3", "Extra Time"},
        {"booster_4", "booster_4"},        {"boosterX", "boosterX"},    {"shop_item_3", "shop_item_3"},
        {7, 7},
    };
    for (const auto& c : cases) {
        Value data = Value::object({{"item", c.item}, {"amount", 2}});
        Analytics::reportEvent(Analytics::BUYBOOSTER, data);
        EXPECT_EQ(data.get("item"), c.after) << c.item.toJsonText();
        EXPECT_EQ(data.get("amount").asInt(), 2);
    }
    // Neither call has an item to rename; they check that an event without data, or with a bare
    // number, is accepted.
    Analytics::reportEvent(Analytics::LEVELSTARTED);
    Analytics::reportEvent(Analytics::LEVELSTARTED, Value(3));
    Analytics::resetForTests();
}
