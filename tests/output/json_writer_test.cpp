// The JSON writer places the commas, colons and brackets of nested scopes,
// and hands on all it was given, in order, whatever the size of its pieces.
#include "output/json_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace cfgtest {
namespace {

TEST(JsonWriter, ScopesPlaceEveryCommaAndBracket) {
  const std::string longName(3000, 'n');  // longer than the writer's room
  std::string out;
  {
    JsonWriter json(out);
    json.Object([&] {
      json.Attribute("name", [&] { json.String("a \"b\"\n"); });
      json.Attribute("empty", [&] { json.Array([] {}); });
      json.Attribute("list", [&] {
        json.Array([&] {
          json.Number(-3);
          json.Object([&] { json.Attribute("x", [&] { json.Null(); }); });
          json.Array([&] {
            json.Bool(true);
            json.NumberOrNull(7, 7);
          });
          json.RawValue("[1.5]");
          for (const double value : {2.5, 2.5, -0.0, 0.0, 1e21}) json.Shortest(value);
        });
      });
      const char* name = "label";  // a name that is not a literal
      json.Attribute(name, [&] { json.String1252("K\xFC"); });
      json.Attribute(longName.c_str(), [&] { json.Bool(false); });
      json.Attribute("members", [&] {
        json.Object([&] {
          char* at = json.ValueRoom(11);  // members written in place
          std::memcpy(at, "\"a\":1,\"b\":2", 11);
          json.Wrote(at + 11);
          json.Attribute("c", [&] { json.Number(INT64_MIN); });
        });
      });
    });
  }
  EXPECT_EQ(out,
            "{\"name\":\"a \\\"b\\\"\\n\",\"empty\":[],\"list\":[-3,{\"x\":null},[true,null],"
            "[1.5],2.5,2.5,-0,0,1e+21],\"label\":\"K\xC3\xBC\",\"" +
                longName + "\":false,\"members\":{\"a\":1,\"b\":2,\"c\":-9223372036854775808}}");
}

// Far more than the writer buffers at once, in values of every size: the
// text arrives whole and in order, and what is written counts at once
// (the text handed on plus what waits in the buffer), as the listing's
// bound needs it.
TEST(JsonWriter, HandsOnEverythingInOrderAndCountsItAsWritten) {
  const std::string longText(5000, 'x');
  std::string longLabel;  // Windows-1252 bytes that widen, and escapes
  for (int i = 0; i < 3000; ++i) longLabel += i % 3 == 0 ? "\x80" : i % 3 == 1 ? "\"" : "\xE9";
  std::string longLabelJson = "\"";
  for (int i = 0; i < 3000; ++i) {
    longLabelJson += i % 3 == 0 ? "\xE2\x82\xAC" : i % 3 == 1 ? "\\\"" : "\xC3\xA9";
  }
  longLabelJson += '"';

  std::string out;
  std::string expected = "[";
  JsonWriter json(out);
  json.ArrayBegin();
  for (int i = 0; i < 20000; ++i) {
    if (i > 0) expected += ',';
    if (i % 1000 == 7) {
      json.String(longText);
      expected += '"' + longText + '"';
    } else if (i % 1000 == 8) {
      json.String1252(longLabel);
      expected += longLabelJson;
    } else if (i % 1000 == 9) {
      json.RawValue(longText);
      expected += longText;
    } else {
      json.Number(i);
      expected += std::to_string(i);
    }
    ASSERT_EQ(out.size() + json.Buffered(), expected.size()) << i;
  }
  json.ArrayEnd();
  expected += ']';
  json.Flush();
  EXPECT_EQ(json.Buffered(), 0u);
  EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace cfgtest
