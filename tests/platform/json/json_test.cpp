/*
 * Runs a shared list of texts through Kiln's read, write and copy helpers and takes nlohmann's own
 * results as the expected ones, for ordered and for sorted objects. Further tests pin the depth
 * count, the exception types for bad text and the handling of invalid UTF-8. Values nested 200000
 * deep have no nlohmann result to compare with, so there the input text itself is the expected
 * output.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "platform/json/json_tree.h"
#include "platform/json/json_writer.h"

namespace {

using Ordered = nlohmann::ordered_json;
using Sorted = nlohmann::json;

// Texts whose values nlohmann's own parser and printer handle: the helpers must agree with them.
const std::vector<std::string> kTexts = {
    "null", "true", "0", "-12", "18446744073709551615", "2.5", "1e300", "\"caf\\u00e9 \\\"x\\\"\\n\"", "[]", "{}",
    R"({"b":1,"a":[1,2.25,{"c":null,"d":[]}],"e":{},"f":"t\u00e9xt"})",
    R"([[[]],[{}],[1,[2,[3]]],{"k":{"l":{"m":"n"}}}])",
    R"({"a":1,"b":2,"a":3})",
    " \t\n[ 1 , 2 ]\n",
    // As deep as nlohmann's own recursion goes safely.
    "{\"a\":" + std::string(1000, '[') + "{\"b\":[1,2]}" + std::string(1000, ']') + ",\"c\":0}",
};

template <class BasicJson>
void ExpectSameAsNlohmann() {
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    const BasicJson expected = BasicJson::parse(text);
    const BasicJson read = Kiln::ParseJson<BasicJson>(text);
    // For ordered objects equality also depends on member order: the text with "a" twice must give
    // a = 3 in first place, followed by b = 2.
    EXPECT_EQ(read, expected);
    for (int indent : {-1, 0, 2, 4}) EXPECT_EQ(Kiln::WriteJson(read, {.indent = indent}), expected.dump(indent));
    EXPECT_EQ(Kiln::CopyJson(read), expected);
  }
}

TEST(JsonHelpers, ReadWriteAndCopyAsNlohmannDoes) {
  ExpectSameAsNlohmann<Ordered>();
  ExpectSameAsNlohmann<Sorted>();
}

// A scalar counts 0 and a container one more than its deepest child: in [1,[2,[3]],{}] the {} ends
// at level 2, but [3] makes it 3.
TEST(JsonHelpers, DepthCountsNestedContainers) {
  const std::vector<std::pair<std::string, size_t>> cases = {
      {"\"text\"", 0}, {"[]", 1}, {"{\"a\":1}", 1}, {"[[]]", 2}, {"[1,[2,[3]],{}]", 3}, {R"({"a":{"b":[{}]},"c":[]})", 4},
  };
  for (const auto& [text, depth] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Kiln::JsonDepth(Kiln::ParseJson<Ordered>(text)), depth);
  }
}

TEST(JsonHelpers, TextThatIsNotOneValueIsRefusedAsNlohmannRefusesIt) {
  for (const std::string text : {"", "[1,", "{\"a\" 1}", "[1] 2", "\"\xff\"", "nul"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Kiln::ParseJson<Ordered>(text), Ordered::parse_error);
  }
  // Well formed, but too large for a double, hence a range error instead of a parse error.
  EXPECT_THROW(Kiln::ParseJson<Ordered>("[1e999]"), Ordered::out_of_range);
}

TEST(JsonHelpers, InvalidUtf8InABuiltTextIsReplacedOrRefused) {
  const Ordered value = {{"na\xffme", "va\xfe"}};
  // Each bad byte becomes U+FFFD, in the member's name as well as in its value.
  EXPECT_EQ(Kiln::WriteJson(value), "{\"na\xEF\xBF\xBDme\":\"va\xEF\xBF\xBD\"}");
  EXPECT_THROW(Kiln::WriteJson(value, {.replaceInvalidUtf8 = false}), Ordered::type_error);
}

// A deep member followed by another: nlohmann's own parser overflows the stack on this, as do its
// printer and copy on any value this deep.
TEST(JsonHelpers, AnyDepthIsReadWrittenCopiedAndMeasured) {
  constexpr size_t kDepth = 200000;
  for (const auto& [open, close] : {std::pair<std::string, std::string>{"[", "]"}, {"{\"a\":", "}"}}) {
    std::string deep;
    for (size_t i = 0; i < kDepth; ++i) deep += open;
    deep += "1";
    for (size_t i = 0; i < kDepth; ++i) deep += close;
    const std::string text = "{\"deep\":" + deep + ",\"after\":true}";
    SCOPED_TRACE(open);

    const Ordered read = Kiln::ParseJson<Ordered>(text);
    EXPECT_EQ(read["after"], true);
    EXPECT_EQ(Kiln::JsonDepth(read), kDepth + 1);
    EXPECT_EQ(Kiln::WriteJson(read), text);
    // Indented, this value would take some 40 GB: the bound stops the writer early.
    EXPECT_THROW(Kiln::WriteJson(read, {.indent = 2, .maxSize = 1 << 20}), std::length_error);
    const Ordered copy = Kiln::CopyJson(read);
    EXPECT_EQ(Kiln::WriteJson(copy), text);
    // Sorted members would print "after" before "deep" and not match the text, so the depth alone
    // is compared.
    EXPECT_EQ(Kiln::JsonDepth(Kiln::ParseJson<Sorted>(text)), kDepth + 1);
  }
}

}  // namespace
