/*
 * Checks how a single JSON value turns into a text and a 64-bit integer, and how a configuration
 * answers for its keys. The conversion tests build a variant straight from a JSON value. The
 * configuration tests first make parameters, either by resolving a small document or from its
 * elements, and move them into a PrismConfig. A parameter without a value and a key that does not
 * exist give different texts, which callers can tell apart with HasValue.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/prism/document_element.h"
#include "sdk/prism/document_error.h"
#include "sdk/prism/document_resolution.h"
#include "sdk/prism/prism_config.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"
#include "sdk/prism/parameters/parameter_variant.h"
#include "prism_documents.h"

namespace {

using KestrelSdk::Prism::Json;
using KestrelSdk::Prism::PrismConfig;
using KestrelSdk::Prism::Parameters::ParameterVariant;

// One input with both of its expected conversions; the name serves only to identify a failing
// case.
struct ConversionCase {
  const char* name;
  Json value;
  std::string stringValue;
  int64_t longValue;
};

TEST(ParameterVariantTest, ConvertsEveryKindOfValueToTextAndInteger) {
  // A text gives an integer only if all of it is one number within 64 signed bits, with white
  // space around it and one sign allowed; otherwise the integer is 0. Fractions round to the
  // nearest integer and halves to the even one, so 2.5 gives 2 and 3.5 gives 4. Numbers out of
  // range give 0, while their text is still printed.
  const std::vector<ConversionCase> cases = {
      {"text", "hello", "hello", 0},
      {"text of an integer", "30", "30", 30},
      {"integer text with white space and sign", " \t+42\n", " \t+42\n", 42},
      {"negative integer text", "-7", "-7", -7},
      {"text of a fraction", "3.5", "3.5", 0},
      {"text beyond 64 bits", "9223372036854775808", "9223372036854775808", 0},
      {"text of the smallest integer", "-9223372036854775808", "-9223372036854775808", INT64_MIN},
      {"sign without digits", "+", "+", 0},
      {"two signs", "+-5", "+-5", 0},
      {"empty text", "", "", 0},
      {"integer", 45, "45", 45},
      {"negative integer", -12, "-12", -12},
      {"unsigned integer beyond 64 bits", 18446744073709551615ull, "18446744073709551615", 0},
      {"fraction rounding half down to even", 2.5, "2.5", 2},
      {"fraction rounding half up to even", 3.5, "3.5", 4},
      {"negative half", -2.5, "-2.5", -2},
      {"fraction below a half", 7.49, "7.49", 7},
      {"fraction out of range", 1e19, "1e+19", 0},
      {"true", true, "True", 1},
      {"false", false, "False", 0},
      {"null", nullptr, "", 0},
      {"array", Json::array({1, "a"}), "[\n  1,\n  \"a\"\n]", 0},
      {"object keeps member order", Json::parse(R"({"b":1,"a":{"c":[]}})"), "{\n  \"b\": 1,\n  \"a\": {\n    \"c\": []\n  }\n}", 0},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParameterVariant variant(c.value);
    EXPECT_EQ(variant.StringValue(), c.stringValue);
    EXPECT_EQ(variant.LongValue(), c.longValue);
  }
}

TEST(ParameterVariantTest, NoValueIsTheEmptyTextAndZero) {
  const ParameterVariant variant;
  EXPECT_EQ(variant.Value(), nullptr);
  EXPECT_EQ(variant.StringValue(), "");
  EXPECT_EQ(variant.LongValue(), 0);
}

TEST(ParameterVariantTest, APlainTextThatIsNoValidUtf8IsKeptAsItIs) {
  // These bytes would make nlohmann's dump throw under its default error handling, so a plain text
  // has to be returned without being printed as JSON.
  const ParameterVariant variant(Json(std::string("\xff\xfe")));
  EXPECT_EQ(variant.StringValue(), "\xff\xfe");
  EXPECT_EQ(variant.LongValue(), 0);
}

TEST(ParameterVariantTest, AnArrayHoldingTextThatIsNoValidUtf8GivesTheEmptyText) {
  // An array has to be printed to become a text, and the invalid byte inside it cannot be. The
  // result is the empty text and no exception reaches the caller.
  const ParameterVariant variant(Json::array({std::string("\xff")}));
  EXPECT_EQ(variant.StringValue(), "");
}

TEST(PrismConfigTest, AnswersSelectedValuesAndZeroForUnknownKeys) {
  KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments storage(false);
  // The second parameter has no "value" member at all, yet it must still become a parameter of the
  // configuration.
  auto resolution = KestrelSdk::Prism::ResolveDocument(
      PrismTest::DocumentData({PrismTest::ParameterData("offers", Json::array({{{"id", 1}}})),
                           Json{{"id", 2}, {"key", "absent"}, {"description", nullptr}, {"conditions", Json::array()}}}),
      PrismTest::PhoneFacts(), storage);
  const PrismConfig config(std::move(resolution.parameters));

  EXPECT_TRUE(config.HasValue("offers"));
  EXPECT_EQ(config.GetValue("offers").StringValue(), "[\n  {\n    \"id\": 1\n  }\n]");
  EXPECT_TRUE(config.HasValue("absent"));
  EXPECT_EQ(config.GetValue("absent").Value(), nullptr);
  EXPECT_EQ(config.GetValue("absent").StringValue(), "");
  EXPECT_EQ(config.GetValue("absent").LongValue(), 0);

  // Keys are matched with their case.
  EXPECT_FALSE(config.HasValue("Offers"));
  // An unknown key reads as the text "0", unlike the parameter without a value above, which reads
  // as "".
  EXPECT_EQ(config.GetValue("missing").StringValue(), "0");
  EXPECT_EQ(config.GetValue("missing").LongValue(), 0);
}

TEST(PrismConfigTest, TwoParametersOfOneKeyCannotMakeAConfiguration) {
  std::vector<KestrelSdk::Prism::Parameters::Parameter> parameters;
  for (const Json& data : {PrismTest::ParameterData("k", 1), PrismTest::ParameterData("k", 2)}) {
    parameters.emplace_back(KestrelSdk::Prism::DocumentElement(data));
  }
  // Each parameter is valid by itself; the repeated key is refused when the configuration is
  // constructed from both.
  EXPECT_THROW(PrismConfig{std::move(parameters)}, KestrelSdk::Prism::PrismDocumentError);
}

}  // namespace
