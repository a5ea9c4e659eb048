/*
 * Checks how form bodies are built, from one percent-encoded component up to a whole object.
 * formFieldsFromValue flattens a Value object into an ordered list of name and value pairs, and
 * encodeForm joins such a list into one string. The two stages are mostly compared separately, so
 * a failure shows which of them went wrong.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/net/FormEncoding.h"

using platform::Value;
using namespace platform::net;

namespace {

TEST(FormEncoding, ComponentsArePercentEncodedByTheFormRules) {
    // A space becomes a plus sign, so a literal plus has to become %2B or the two would decode
    // alike. The explicit length 7 keeps the text after the NUL, where a plain literal would stop
    // at "nul".
    const std::pair<std::string, std::string> cases[] = {
        {"plain09", "plain09"},
        {"a b", "a+b"},
        {"x&y=z", "x%26y%3Dz"},
        {"1+1", "1%2B1"},
        {"100%", "100%25"},
        {"*-._~", "*-._%7E"},
        {"name[]", "name%5B%5D"},
        {"h\xc3\xa9 \xe2\x82\xac", "h%C3%A9+%E2%82%AC"},  // UTF-8, byte by byte
        {"line\r\nnext", "line%0D%0Anext"},
        {std::string("nul\0end", 7), "nul%00end"},
        {"", ""},
    };
    for (const auto& [text, coded] : cases) EXPECT_EQ(formEncodeComponent(text), coded) << text;
}

TEST(FormEncoding, FieldsKeepTheirOrderAndEncodeNamesAndValues) {
    // The name b comes twice with another name between, so sorting or merging the fields would
    // change the result. An empty value still keeps its equals sign.
    FormFields fields = {{"b", "2"}, {"a key", "x&y"}, {"b", ""}};
    EXPECT_EQ(encodeForm(fields), "b=2&a+key=x%26y&b=");
    EXPECT_EQ(encodeForm({}), "");
}

TEST(FormEncoding, ValueObjectBecomesFieldsInKeyOrder) {
    Value params = Value::object({
        {"text", "a b&c"},
        {"whole", 3},
        {"wholeDouble", 2.0},
        {"fraction", 0.25},
        {"negative", -1.5},
        {"yes", true},
        {"no", false},
        {"nothing", Value()},
        {"stars", Value::array({1, 0, 1})},
        {"mixed", Value::array({"x y", 4.0, false})},
        {"none", Value::array()},
    });
    // The order is that of the object as written, not alphabetical. True becomes a word but false
    // becomes 0, null keeps its name with an empty value, and an empty array gives no field at
    // all.
    FormFields expected = {
        {"text", "a b&c"},  {"whole", "3"}, {"wholeDouble", "2"},  {"fraction", "0.25"}, {"negative", "-1.5"},
        {"yes", "true"},    {"no", "0"},    {"nothing", ""},       {"stars[]", "1"},     {"stars[]", "0"},
        {"stars[]", "1"},   {"mixed[]", "x y"}, {"mixed[]", "4"}, {"mixed[]", "0"},
    };
    EXPECT_EQ(formFieldsFromValue(params), expected);
    // Field names carry raw brackets until encodeForm escapes them, so stars[] ends up as
    // stars%5B%5D.
    EXPECT_EQ(encodeForm(formFieldsFromValue(Value::object({{"stars", Value::array({1, 0})}, {"mobile", true}}))),
              "stars%5B%5D=1&stars%5B%5D=0&mobile=true");
}

TEST(FormEncoding, ObjectValuesAreLeftToTheCallerWithAWarning) {
    platform::LogCapture log;
    Value params = Value::object({
        {"before", 1},
        {"llm", Value::object({{"k", 1}})},
        {"lBlocking", Value::array({Value::object({{"k", 2}}), 5})},
        {"after", "z"},
    });
    // Only the object inside the array is left out; its neighbour 5 is still sent.
    FormFields expected = {{"before", "1"}, {"lBlocking[]", "5"}, {"after", "z"}};
    EXPECT_EQ(formFieldsFromValue(params), expected);
    EXPECT_TRUE(log.contains("\"llm\""));
    EXPECT_TRUE(log.contains("\"lBlocking[]\""));

    EXPECT_TRUE(formFieldsFromValue(Value("not an object")).empty());
    EXPECT_TRUE(formFieldsFromValue(Value()).empty());
}

}  // namespace
