// The JSON writer places the commas, colons and brackets of nested scopes.
#include "output/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace cfgtest {
namespace {

TEST(JsonWriter, ScopesPlaceEveryCommaAndBracket) {
  std::string out;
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
        json.RawValue() += "[1.5]";
      });
    });
    json.Attribute("label", [&] { json.String1252("K\xFC"); });
  });
  EXPECT_EQ(out,
            "{\"name\":\"a \\\"b\\\"\\n\",\"empty\":[],\"list\":[-3,{\"x\":null},[true,null],"
            "[1.5]],\"label\":\"K\xC3\xBC\"}");
}

}  // namespace
}  // namespace cfgtest
