/*
 * Checks when a Prism condition fits a user, both through whole documents and by direct calls to
 * the comparison functions. Fits wraps the given rules in a small document, resolves it and reads
 * the answer from the value that the parameter ends up with. UserFacts supplies the user for the
 * table tests, whose rows each hold one rule and the expected answer. The last tests call
 * BaseConditionChecker itself, for texts and empty value lists whose handling a resolved document
 * would not show as directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/prism/conditions/checkers/base_condition_checker.h"
#include "sdk/prism/document_resolution.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"
#include "support/log_capture.h"
#include "prism_documents.h"

namespace {

using KestrelSdk::Prism::Json;
using KestrelSdk::Prism::Conditions::ConditionFacts;
using KestrelSdk::Prism::Conditions::Checkers::BaseConditionChecker;
using KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments;
using namespace PrismTest;

// Whether a condition with these rules fits: the parameter takes the condition's value only then.
bool Fits(const ConditionFacts& facts, std::vector<Json> segments, std::vector<Json> performedEvents = {}) {
  // The document has no experiments; the storage is here because ResolveDocument takes one.
  ExperimentAssignments storage(false);
  const auto resolution = KestrelSdk::Prism::ResolveDocument(
      DocumentData({ParameterData("p", "default", {{1, "fit"}})},
                   {ConditionData(1, 0, std::move(segments), std::move(performedEvents))}),
      facts, storage);
  // Condition 1 carries the value "fit" for the parameter. If any of its rules fails, the
  // parameter stays on "default".
  return resolution.parameters.at(0).SelectedVariant().StringValue() == "fit";
}

// The phone of PhoneFacts with a few user properties and event counters.
ConditionFacts UserFacts() {
  // The values are picked for their edges: level and level_text hold the same number in two types,
  // nothing exists but is null, os replaces the phone's own value, huge_version has a component
  // beyond 32 bits, and never_zero is a counter that exists with 0.
  ConditionFacts facts = PhoneFacts();
  facts.SetUserProperty("level", 12);
  facts.SetUserProperty("ratio", 0.5);
  facts.SetUserProperty("level_text", "12");
  facts.SetUserProperty("payer", true);
  facts.SetUserProperty("nothing", nullptr);
  facts.SetUserProperty("cohort", Json::array({"a", "b"}));
  facts.SetUserProperty("client_version", "2 beta");
  facts.SetUserProperty("huge_version", "99999999999.1");
  facts.SetUserProperty("os", "ios");
  facts.SetEventCounter("level_won", 3);
  facts.SetEventCounter("never_zero", 0);
  return facts;
}

// One segment or performed event and whether it fits the user of UserFacts.
struct RuleCase {
  const char* name;
  // A segment or a performed event, depending on the table; each test passes it in the matching
  // argument of Fits.
  Json rule;
  bool fits;
};

// set and not_set are decided first, before the type is looked at, so even the unknown type "bool"
// works with them. Other operators need a non-empty operator, at least one value and a property
// that has a value. When one of these is lacking, the segment does not fit, even with "!=", so
// "!=" is not simply the opposite of "=".
TEST(ConditionCheckingTest, SegmentsCompareThePropertyWithTheirValues) {
  // In the numeric rows text is converted on both sides, so " 12.0 " equals 12, while booleans and
  // other texts fit nothing. Ordering operators look at the first value: level 12 against {5, 100}
  // is above 5, so ">" fits and "<" does not. "=" needs one equal value, "!=" needs none.
  // 0.50000001 equals 0.5 because the nearest 32-bit float to it is 0.5.
  const ConditionFacts facts = UserFacts();
  // In the string rows both sides become text and letter case is ignored, so true matches "true"
  // through "True". Each text contains the empty text, which makes "contains" fit and
  // "not_contains" fail. In the version rows components compare as integers: 1.10 is above 1.2
  // because 10 is above 2, though as text it would sort before it. Missing components count as 0,
  // so "2 beta" equals 2.0.0.
  const std::vector<RuleCase> cases = {
      // set and not_set ask only whether the property exists.
      {"set on a device property without value", SegmentData("string", "geo_city", "set", nullptr), true},
      {"not_set on a device property without value", SegmentData("string", "geo_city", "not_set", nullptr), false},
      {"set on an unknown property", SegmentData("string", "unknown", "set", {"x"}), false},
      {"not_set on an unknown property", SegmentData("string", "unknown", "not_set", std::vector<Json>{}), true},
      {"set on a user property holding null", SegmentData("numeric", "nothing", "set", nullptr), true},
      {"set with an unknown type", SegmentData("bool", "payer", "set", nullptr), true},
      {"not_set with an unknown type", SegmentData("bool", "unknown", "not_set", nullptr), true},
      // What makes a comparison fail before it starts.
      {"empty operator", SegmentData("string", "os", "", {"ios"}), false},
      {"values null", SegmentData("string", "os", "=", nullptr), false},
      {"values empty", SegmentData("string", "os", "!=", std::vector<Json>{}), false},
      {"missing property", SegmentData("string", "unknown", "!=", {"x"}), false},
      {"property without value", SegmentData("string", "geo_country", "!=", {"x"}), false},
      {"user property holding null", SegmentData("string", "nothing", "!=", {"x"}), false},
      {"unknown type", SegmentData("bool", "payer", "=", {true}), false},
      {"unknown operator", SegmentData("string", "os", "like", {"ios"}), false},
      // numeric
      {"numeric <", SegmentData("numeric", "level", "<", {13}), true},
      {"numeric < equal", SegmentData("numeric", "level", "<", {12}), false},
      {"numeric <=", SegmentData("numeric", "level", "<=", {12}), true},
      {"numeric >", SegmentData("numeric", "level", ">", {11.5}), true},
      {"numeric > looks at the first value only", SegmentData("numeric", "level", ">", {5, 100}), true},
      {"numeric < looks at the first value only", SegmentData("numeric", "level", "<", {5, 100}), false},
      {"numeric >= equal", SegmentData("numeric", "level", ">=", {12}), true},
      {"numeric >= above", SegmentData("numeric", "level", ">=", {12.01}), false},
      {"numeric = some value", SegmentData("numeric", "level", "=", {1, 12}), true},
      {"numeric = no value", SegmentData("numeric", "level", "=", {1, 2}), false},
      {"numeric != no value equal", SegmentData("numeric", "level", "!=", {1, 2}), true},
      {"numeric != a value equal", SegmentData("numeric", "level", "!=", {2, 12}), false},
      {"numeric fraction property", SegmentData("numeric", "ratio", "<", {0.75}), true},
      {"numeric compares as 32-bit floats", SegmentData("numeric", "ratio", "=", {0.50000001}), true},
      {"numeric text property", SegmentData("numeric", "level_text", "=", {12}), true},
      {"numeric text value", SegmentData("numeric", "level", "=", {" 12.0 "}), true},
      {"numeric device text", SegmentData("numeric", "os_version", ">=", {13}), true},
      {"numeric property that is no number", SegmentData("numeric", "device_type", "!=", {1}), false},
      {"numeric boolean property", SegmentData("numeric", "payer", "!=", {5}), false},
      {"numeric value that is no number", SegmentData("numeric", "level", "!=", {"many"}), false},
      {"numeric contains is no operator", SegmentData("numeric", "level", "contains", {1}), false},
      // string
      {"string = ignores letter case", SegmentData("string", "device_vendor", "=", {"samsung"}), true},
      {"string = value in capitals", SegmentData("string", "device_locale", "=", {"EN"}), true},
      {"string = none equal", SegmentData("string", "device_vendor", "=", {"xiaomi", "sam"}), false},
      {"string != none equal", SegmentData("string", "device_vendor", "!=", {"xiaomi"}), true},
      {"string != one equal", SegmentData("string", "device_vendor", "!=", {"xiaomi", "SAMSUNG"}), false},
      {"string contains", SegmentData("string", "device_vendor", "contains", {"xx", "SUN"}), true},
      {"string contains none", SegmentData("string", "device_vendor", "contains", {"xx"}), false},
      {"string contains the empty text", SegmentData("string", "device_vendor", "contains", {""}), true},
      {"string not_contains the empty text", SegmentData("string", "device_vendor", "not_contains", {""}), false},
      {"string not_contains", SegmentData("string", "device_vendor", "not_contains", {"apple"}), true},
      {"string empty device value equals the empty text", SegmentData("string", "idfa", "=", {""}), true},
      {"string integer property in digits", SegmentData("string", "level", "=", {"12"}), true},
      {"string integer value in digits", SegmentData("string", "level_text", "=", {12}), true},
      {"string boolean property as True", SegmentData("string", "payer", "=", {"true"}), true},
      {"string boolean value as True", SegmentData("string", "payer", "=", {true}), true},
      {"string array property as its JSON text", SegmentData("string", "cohort", "contains", {"\"b\""}), true},
      {"string < is no string operator", SegmentData("string", "device_vendor", "<", {"z"}), false},
      {"user property replaces the device property", SegmentData("string", "os", "=", {"android"}), false},
      {"user property replaces the device property, its value", SegmentData("string", "os", "=", {"IOS"}), true},
      // version
      {"version components compare as integers", SegmentData("version", "app_version", ">=", {"1.2"}), true},
      {"version > first value only", SegmentData("version", "app_version", ">", {"1.9.9", "2.0"}), true},
      {"version <", SegmentData("version", "app_version", "<", {"1.10.1"}), true},
      {"version < equal", SegmentData("version", "app_version", "<", {"1.10"}), false},
      {"version <=", SegmentData("version", "app_version", "<=", {"1.10"}), true},
      {"version = normalised", SegmentData("version", "app_version", "=", {"0.1", "v1.10"}), true},
      {"version = whole number", SegmentData("version", "client_version", "=", {"2"}), true},
      {"version = integer value", SegmentData("version", "client_version", "=", {2}), true},
      {"version !=", SegmentData("version", "client_version", "!=", {"2.0.1"}), true},
      {"version != equal", SegmentData("version", "client_version", "!=", {"2.0.1", "2.0.0"}), false},
      {"version contains is no version operator", SegmentData("version", "app_version", "contains", {"1"}), false},
      {"version component beyond 32 bits", SegmentData("version", "huge_version", "!=", {"1"}), false},
      {"version value component beyond 32 bits", SegmentData("version", "app_version", "!=", {"4294967296"}), false},
  };
  for (const RuleCase& c : cases) {
    // One rule per run, because a condition needs all of its rules to fit and a second one could
    // hide the result of the first.
    EXPECT_EQ(Fits(facts, {c.rule}), c.fits) << c.name;
  }
}

TEST(ConditionCheckingTest, PerformedEventsCompareTheEventCounter) {
  const ConditionFacts facts = UserFacts();
  // An event without a counter is not treated as a count of 0: "<" 100 fails for level_lost, and
  // only not_set fits it. The other way round, a counter that exists with 0 counts as tracked, so
  // not_set fails. Unlike segments, performed events have no set operator.
  const std::vector<RuleCase> cases = {
      {"not_set for an event never tracked", PerformedEventData("level_lost", "not_set", 0), true},
      {"not_set for a tracked event", PerformedEventData("level_won", "not_set", 0), false},
      {"not_set for a counter of 0", PerformedEventData("never_zero", "not_set", 0), false},
      {"set is no operator", PerformedEventData("level_won", "set", 0), false},
      {">= reached", PerformedEventData("level_won", ">=", 3), true},
      {">= not reached", PerformedEventData("level_won", ">=", 4), false},
      {"<", PerformedEventData("level_won", "<", 4), true},
      {"<=", PerformedEventData("level_won", "<=", 2), false},
      {">", PerformedEventData("level_won", ">", 2), true},
      {"=", PerformedEventData("level_won", "=", 3), true},
      {"!=", PerformedEventData("level_won", "!=", 3), false},
      {"operator for an event never tracked", PerformedEventData("level_lost", "<", 100), false},
      {"empty operator", PerformedEventData("level_won", "", 3), false},
      {"unknown operator", PerformedEventData("level_won", "==", 3), false},
  };
  for (const RuleCase& c : cases) {
    // The segments stay empty, which fits everybody, so the event alone decides.
    EXPECT_EQ(Fits(facts, {}, {c.rule}), c.fits) << c.name;
  }
}

TEST(ConditionCheckingTest, APerformedEventFitsFromTheThirdTracking) {
  ConditionFacts facts = PhoneFacts();
  const Json event = PerformedEventData("level_won", ">=", 3);
  for (int count = 1; count <= 4; ++count) {
    // Replaces the earlier count. Fits makes a new storage on each call, so no result carries over
    // from the round before: 1 and 2 do not fit, 3 and 4 do.
    facts.SetEventCounter("level_won", count);
    EXPECT_EQ(Fits(facts, {}, {event}), count >= 3) << count;
  }
}

TEST(ConditionCheckingTest, AllRulesMustFitAndNoRulesFitEverybody) {
  const ConditionFacts facts = UserFacts();
  // Fits because the user property "ios" hides the phone's own os; the same rule with "android"
  // therefore fails.
  const Json yes = SegmentData("string", "os", "=", {"ios"});
  const Json no = SegmentData("string", "os", "=", {"android"});
  const Json eventYes = PerformedEventData("level_won", "=", 3);
  const Json eventNo = PerformedEventData("level_won", "=", 4);
  EXPECT_TRUE(Fits(facts, {}, {}));
  // Even a user about whom nothing is known fits a condition without rules.
  EXPECT_TRUE(Fits(ConditionFacts(), {}, {}));
  EXPECT_TRUE(Fits(facts, {yes, yes}, {eventYes}));
  // The failing segment stands last here and first in the next line, so a check that looked at one
  // end only would be noticed.
  EXPECT_FALSE(Fits(facts, {yes, no}, {eventYes}));
  EXPECT_FALSE(Fits(facts, {no, yes}, {eventYes}));
  EXPECT_FALSE(Fits(facts, {yes}, {eventYes, eventNo}));
}

// The first match of "(\d+(\.\d+(\.\d+)?)?)" anywhere in the text, however long.
TEST(ConditionCheckingTest, TheVersionTextIsTheFirstRunOfUpToThreeNumbers) {
  // A matcher that recurses once per character, as some std::regex implementations do, can run out
  // of stack on a text this long.
  const std::string digits(200000, '7');
  // Absent components are filled with 0, and a dot counts only if a digit follows it: "1..2" ends
  // after the 1 and gives 1.0.0. The first number wins even if a fuller version comes later, so
  // "build 12 (1.4)" gives 12.0.0. Digits are copied and not converted, which keeps the zeros of
  // "007.08" and lets a component be of any length.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1.2", "1.2.0"},
      {"beta3", "3.0.0"},
      {"1.2.3.4", "1.2.3"},
      {"", "0.0.0"},
      {"build 12 (1.4)", "12.0.0"},
      {"v2.10.3-rc1", "2.10.3"},
      {"no digits", "0.0.0"},
      {"1.", "1.0.0"},
      {"1..2", "1.0.0"},
      {"1.2.", "1.2.0"},
      {"1.2..3", "1.2.0"},
      {"007.08", "007.08.0"},
      {".5", "5.0.0"},
      {"1.x.2", "1.0.0"},
      {std::string(300, ' ') + "1.4", "1.4.0"},
      {std::string(254, 'x') + "12.34.5", "12.34.5"},
      {std::string(1000000, 'x') + "2.3", "2.3.0"},
      {digits + "." + digits, digits + "." + digits + ".0"},
  };
  for (const auto& [text, expected] : cases) {
    // The failure message shows the first 40 characters, as some texts have up to a million.
    EXPECT_EQ(BaseConditionChecker::GetCorrectVersionString(text), expected) << text.substr(0, 40);
  }
}

TEST(ConditionCheckingTest, AVersionComponentBeyond32BitsFitsNoComparisonAndLogsNothing) {
  // Has to exist before the calls so that it catches what they log.
  TestSupport::LogCapture log;
  // "!=" would fit if the long number were merely taken as different from 1. A component that does
  // not fit 32 bits makes the whole comparison fail, on the property's side here and on the
  // value's side in the next line.
  EXPECT_FALSE(BaseConditionChecker::TestVersion(std::string(200000, '7'), "!=", {"1"}));
  EXPECT_FALSE(BaseConditionChecker::TestVersion("1", "=", {std::string(11, '9')}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ConditionCheckingTest, ComparisonsWithoutValuesFitOnlyWhereTheirOperatorAsksForNone) {
  // The comparisons differ on an empty list when called directly. TestNumeric refuses it even for
  // "!=", while TestString and TestVersion accept "!=" because no value is equal. "contains" needs
  // a match and "<" needs a first value, so both fail. In a document none of this shows, since a
  // segment with an empty list fails before its comparison.
  EXPECT_FALSE(BaseConditionChecker::TestNumeric(1, "!=", {}));
  EXPECT_FALSE(BaseConditionChecker::TestNumeric(1, "", {1}));
  EXPECT_TRUE(BaseConditionChecker::TestString("a", "!=", {}));
  EXPECT_FALSE(BaseConditionChecker::TestString("a", "contains", {}));
  EXPECT_FALSE(BaseConditionChecker::TestVersion("1", "<", {}));
  EXPECT_TRUE(BaseConditionChecker::TestVersion("1", "!=", {}));
  EXPECT_FALSE(BaseConditionChecker::TestVersion("1", "", {"1"}));
}

}  // namespace
