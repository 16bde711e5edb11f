// The JSON writer behind `qelhost info --json`: structure and the escaping
// of texts that plug-ins hand out in no particular encoding.
#include "tools/qelhost/Json.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(JsonTest, EscapesEveryTextIntoValidJson)
{
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"", "\"\""},
        {" Drive ", "\" Drive \""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\tline\nend\r", "\"tab\\tline\\nend\\r\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},             // UTF-8 stays
        {"\xe2\x82\xac", "\"\xe2\x82\xac\""},           // a three-byte sequence
        {"caf\xe9", "\"caf\\u00e9\""},                  // Latin-1 byte
        {"\xc3", "\"\\u00c3\""},                        // a sequence cut short
        {"\xc0\xaf", "\"\\u00c0\\u00af\""},             // overlong
        {"\xed\xa0\x80", "\"\\u00ed\\u00a0\\u0080\""},  // a surrogate
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Json::quote(entry.text), entry.quoted) << entry.text;
}

// Each writer call returns the Json, so calls chain. Keyed calls go inside objects and unkeyed
// ones inside arrays. The text indents two spaces per level, writes empty containers as [] or {}
// on one line, writes NaN as null and ends with a newline.
TEST(JsonTest, WritesNestedObjectsAndArrays)
{
    Json json;
    json.beginObject();
    json.string("name", "x");
    json.integer("count", -3);
    json.number("ratio", 0.5);
    json.number("broken", std::numeric_limits<double>::quiet_NaN());
    json.boolean("on", true);
    json.null("nothing");
    json.beginArray("empty").endArray();
    json.beginArray("list");
    json.integer(1).string("two");
    json.beginObject().endObject();
    json.endArray();
    json.endObject();
    EXPECT_EQ(json.text(), "{\n"
                           "  \"name\": \"x\",\n"
                           "  \"count\": -3,\n"
                           "  \"ratio\": 0.5,\n"
                           "  \"broken\": null,\n"
                           "  \"on\": true,\n"
                           "  \"nothing\": null,\n"
                           "  \"empty\": [],\n"
                           "  \"list\": [\n"
                           "    1,\n"
                           "    \"two\",\n"
                           "    {}\n"
                           "  ]\n"
                           "}\n");
}

}  // namespace
}  // namespace qel
