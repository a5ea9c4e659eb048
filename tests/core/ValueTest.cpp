#include <gtest/gtest.h>

#include "platform/core/Value.h"

using platform::Value;

TEST(Value, ObjectsAreSharedByReference) {
    Value a = Value::object({{"n", 1}});
    Value b = a;
    b["n"] = 2;
    EXPECT_EQ(a.get("n").asInt(), 2);
    Value c = a.clone();
    c["n"] = 3;
    EXPECT_EQ(a.get("n").asInt(), 2);
}
