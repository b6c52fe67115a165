/*
 * Feeds whole and damaged Prism documents to the model and checks that reading ends either in
 * typed values or in a PrismDocumentError that names the place. CompleteDocument is the valid
 * starting point; the table test damages one member of a fresh copy per row, and ErrorOf turns the
 * outcome into a text to compare. Tests of single fields skip the resolution and build an
 * Experiment or a Parameter straight from a DocumentElement. ExperimentAssignments is passed to
 * each resolution and must hold no exclusion after a failed one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sdk/prism/document_element.h"
#include "sdk/prism/document_error.h"
#include "sdk/prism/document_resolution.h"
#include "sdk/prism/parameters/parameter.h"
#include "sdk/prism/resolvers/experiments/experiment.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"
#include "prism_documents.h"

namespace {

using KestrelSdk::Prism::DocumentElement;
using KestrelSdk::Prism::Json;
using KestrelSdk::Prism::PrismDocumentError;
using KestrelSdk::Prism::ResolveDocument;
using KestrelSdk::Prism::Parameters::Parameter;
using KestrelSdk::Prism::Resolvers::Experiments::Experiment;
using KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments;
using KestrelSdk::Prism::Resolvers::Experiments::ExperimentStatus;
using namespace PrismTest;

// A document that uses every member of the model once.
Json CompleteDocument() {
  return DocumentData(
      {ParameterData("a", 1, {{1, 2}}), ParameterData("b", "text")},
      {ConditionData(1, 0, {SegmentData("string", "os", "=", {"android"}), SegmentData("version", "app_version", ">", {"1.0"})}),
       ConditionData(2, 1, {}, {PerformedEventData("level_won", ">=", 1)})},
      {ExperimentData(10, 50, {VariantData(1, nullptr, {VariantParameterData("a", 5)}), VariantData(2, 50, {})})});
}

std::string ErrorOf(const Json& document) {
  // A new storage per call keeps one document's assignments from affecting the next.
  ExperimentAssignments storage(true);
  try {
    // The draw is replaced by one that returns its lower bound, so the outcome is the same on
    // every run. Only PrismDocumentError is caught below; another exception would escape and fail
    // the test.
    ResolveDocument(document, PhoneFacts(), storage, [](float min, float) { return min; });
  } catch (const PrismDocumentError& error) {
    return error.what();
  }
  return "no error";
}

struct BrokenCase {
  // A JSON pointer into CompleteDocument. A last part of "-" means the place after the end of an
  // array, so the value is appended.
  const char* pointer;
  // The replacement value; a discarded value removes the member.
  Json value;
  // The whole message, not a part of it.
  std::string error;
};

TEST(PrismDocumentTest, ABrokenDocumentFailsWithAnErrorNamingTheMemberAndTheElement) {
  // If the undamaged document had an error of its own, the rows below could report that one in
  // place of theirs.
  ASSERT_EQ(ErrorOf(CompleteDocument()), "no error");
  // Null cannot mark a removal because it is a value to test in its own right: a removed member
  // gives "missing", a null one "found null". A discarded value does not occur in a parsed
  // document.
  const Json kRemove(Json::value_t::discarded);
  // Starts with the quote that closes the rejected text. A null status reads as the empty text, so
  // its message shows two quotes with nothing between them.
  const std::string kNotAStatus = "\" is not one of running, collecting, skipped";
  // A value of the wrong kind is named by its kind, as in "found a boolean". One of a usable kind
  // that does not convert or fit is quoted itself: "x", or 3000000000, which is above the 32-bit
  // limit of 2147483647. 1e300 is a finite double but too large for a 32-bit float.
  // 18446744073709551615 is the largest unsigned 64-bit number and must appear in full, not as a
  // negative one.
  const std::vector<BrokenCase> cases = {
      {"/remote_config", kRemove, "remote_config: missing"},
      {"/remote_config", Json::array(), "remote_config: expected an object, found an array"},
      {"/remote_config/parameters", nullptr, "remote_config.parameters: expected an array, found null"},
      {"/remote_config/parameters/1", 5, "remote_config.parameters[1]: expected an object, found an integer"},
      {"/remote_config/parameters/1/key", kRemove, "remote_config.parameters[1].key: missing"},
      {"/remote_config/parameters/1/key", 5, "remote_config.parameters[1].key: expected a string, found an integer"},
      {"/remote_config/parameters/1/key", "a", "remote_config.parameters[1].key: \"a\" is the key of parameters[0] already"},
      {"/remote_config/parameters/0/id", nullptr, "remote_config.parameters[0].id: expected an integer, found null"},
      {"/remote_config/parameters/0/id", 1.5, "remote_config.parameters[0].id: expected an integer, found a fraction"},
      {"/remote_config/parameters/0/id", true, "remote_config.parameters[0].id: expected an integer, found a boolean"},
      {"/remote_config/parameters/0/id", "x", "remote_config.parameters[0].id: expected a 32-bit integer, found \"x\""},
      {"/remote_config/parameters/0/id", 3000000000ll, "remote_config.parameters[0].id: expected a 32-bit integer, found 3000000000"},
      {"/remote_config/parameters/0/id", 18446744073709551615ull,
       "remote_config.parameters[0].id: expected a 32-bit integer, found 18446744073709551615"},
      {"/remote_config/parameters/0/description", kRemove, "remote_config.parameters[0].description: missing"},
      {"/remote_config/parameters/0/conditions", kRemove, "remote_config.parameters[0].conditions: missing"},
      {"/remote_config/parameters/0/conditions/-", {{"value", 3}, {"condition_id", 1}},
       "remote_config.parameters[0].conditions[1].condition_id: condition 1 has a value already"},
      {"/remote_config/parameters/0/conditions/0/condition_id", nullptr,
       "remote_config.parameters[0].conditions[0].condition_id: expected an integer, found null"},
      {"/remote_config/conditions", kRemove, "remote_config.conditions: missing"},
      {"/remote_config/conditions/1/priority", nullptr, "remote_config.conditions[1].priority: expected an integer, found null"},
      {"/remote_config/conditions/0/segments", nullptr, "remote_config.conditions[0].segments: expected an array, found null"},
      {"/remote_config/conditions/0/segments/1/condition", kRemove, "remote_config.conditions[0].segments[1].condition: missing"},
      {"/remote_config/conditions/0/segments/1/value", kRemove, "remote_config.conditions[0].segments[1].value: missing"},
      {"/remote_config/conditions/0/segments/1/value", "1.0",
       "remote_config.conditions[0].segments[1].value: expected an array, found a string"},
      {"/remote_config/conditions/0/segments/1/value/-", nullptr,
       "remote_config.conditions[0].segments[1].value[1]: expected a string, a number or a boolean, found null"},
      {"/remote_config/conditions/0/segments/1/value/-", Json::array(),
       "remote_config.conditions[0].segments[1].value[1]: expected a string, a number or a boolean, found a structured value"},
      {"/remote_config/conditions/0/segments/0/id", "one", "remote_config.conditions[0].segments[0].id: expected a 32-bit integer, found \"one\""},
      {"/remote_config/conditions/1/performed_events", kRemove, "remote_config.conditions[1].performed_events: missing"},
      {"/remote_config/conditions/1/performed_events/0/count", "many",
       "remote_config.conditions[1].performed_events[0].count: expected a 32-bit integer, found \"many\""},
      {"/remote_config/conditions/1/performed_events/0/name", Json::object(),
       "remote_config.conditions[1].performed_events[0].name: expected a string, found an object"},
      {"/experiments", kRemove, "experiments: missing"},
      {"/experiments/0/status", "Running", "experiments[0].status: \"Running" + kNotAStatus},
      {"/experiments/0/status", "3", "experiments[0].status: \"3" + kNotAStatus},
      {"/experiments/0/status", nullptr, "experiments[0].status: \"" + kNotAStatus},
      {"/experiments/0/status", 1, "experiments[0].status: expected a string, found an integer"},
      {"/experiments/0/new_users_only", nullptr, "experiments[0].new_users_only: expected a boolean, found null"},
      {"/experiments/0/new_users_only", 1, "experiments[0].new_users_only: expected a boolean, found an integer"},
      {"/experiments/0/new_users_only", "yes", "experiments[0].new_users_only: expected a boolean, found \"yes\""},
      {"/experiments/0/percentage", nullptr, "experiments[0].percentage: expected a number, found null"},
      {"/experiments/0/percentage", "half", "experiments[0].percentage: expected a finite 32-bit number, found \"half\""},
      {"/experiments/0/percentage", 1e300, "experiments[0].percentage: expected a finite 32-bit number, found 1e+300"},
      {"/experiments/0/variants", nullptr, "experiments[0].variants: expected an array, found null"},
      {"/experiments/0/variants/0/percentage", kRemove, "experiments[0].variants[0].percentage: missing"},
      {"/experiments/0/variants/1/percentage", true, "experiments[0].variants[1].percentage: expected a number, found a boolean"},
      {"/experiments/0/variants/1/parameters", kRemove, "experiments[0].variants[1].parameters: missing"},
      {"/experiments/0/variants/0/parameters/0/use_default_value", nullptr,
       "experiments[0].variants[0].parameters[0].use_default_value: expected a boolean, found null"},
      {"/experiments/0/variants/0/parameters/0/key", kRemove, "experiments[0].variants[0].parameters[0].key: missing"},
      {"/experiments/0/segments", kRemove, "experiments[0].segments: missing"},
      {"/experiments/0/performed_events", nullptr, "experiments[0].performed_events: expected an array, found null"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.pointer);
    // A fresh copy per row, so that exactly one member is damaged.
    Json document = CompleteDocument();
    const Json::json_pointer pointer(c.pointer);
    if (c.value.is_discarded()) {
      // Erases by name from the parent, so a removal row must point at a member of an object, not
      // at an array element. For a top-level member the parent pointer is empty and stands for the
      // whole document.
      document[pointer.parent_pointer()].erase(pointer.back());
    } else {
      document[pointer] = c.value;
    }
    EXPECT_EQ(ErrorOf(document), c.error);
  }
}

TEST(PrismDocumentTest, TheDocumentItselfMustBeAnObject) {
  EXPECT_EQ(ErrorOf(Json::array()), "the document: expected an object, found an array");
  // Both top-level members are absent here; remote_config is the one reported.
  EXPECT_EQ(ErrorOf(Json::object()), "remote_config: missing");
}

TEST(PrismDocumentTest, ExperimentsInsideRemoteConfigAreNotTheDocumentsExperiments) {
  Json document = CompleteDocument();
  // Copied before the original is erased. The copy inside remote_config neither stands in for the
  // missing member nor causes an error of its own.
  document["remote_config"]["experiments"] = document["experiments"];
  document.erase("experiments");
  EXPECT_EQ(ErrorOf(document), "experiments: missing");
}

TEST(PrismDocumentTest, AValueOfAnyDepthIsKeptAndReadAsText) {
  constexpr size_t kDepth = 100000;
  Json deep = 1;
  // Each round wraps the value built so far in one more array. The move matters: copying would
  // repeat all earlier levels, about 5 billion copies over 100000 rounds.
  for (size_t i = 0; i < kDepth; ++i) deep = Json::array({std::move(deep)});
  Json document = CompleteDocument();
  document["remote_config"]["parameters"][1]["value"] = std::move(deep);
  ExperimentAssignments storage(true);
  const KestrelSdk::Prism::DocumentResolution resolution =
      ResolveDocument(document, PhoneFacts(), storage, [](float min, float) { return min; });
  // Indented, the text would pass 16 MiB: it comes compact.
  EXPECT_EQ(resolution.parameters[1].SelectedVariant().StringValue(),
            std::string(kDepth, '[') + "1" + std::string(kDepth, ']'));
}

TEST(PrismDocumentTest, ABrokenLaterPartStoresNoExclusionOfAnEarlierExperiment) {
  // Both experiments take in 0 percent, and the draw below returns its upper bound, so the first
  // one would exclude the user if it were decided before the second is read.
  Json document = DocumentData({ParameterData("a", 1)}, {},
                           {ExperimentData(1, 0, {VariantData(1, 100, {})}),
                            ExperimentData(2, 0, {VariantData(1, 100, {})})});
  document["experiments"][1].erase("status");
  ExperimentAssignments storage(true);
  EXPECT_THROW(ResolveDocument(document, PhoneFacts(), storage, [](float, float max) { return max; }), PrismDocumentError);
  // The user must not stay excluded from experiment 1 because of a document that was rejected as a
  // whole.
  EXPECT_TRUE(storage.SkippedExperiments().empty());
}

TEST(PrismDocumentTest, FieldsAcceptTextsThatConvertToTheirKindAndNullStrings) {
  // Texts are trimmed and converted: " 7 " gives 7, "+3" gives 3, " TRUE " gives true and "12.5" a
  // fraction. Null is accepted for the name and the description and reads as the empty text.
  const Json data = Json::parse(R"({
    "id": " 7 ", "name": null, "description": null, "status": "1", "new_users_only": " TRUE ",
    "percentage": "12.5", "segments": [], "performed_events": [],
    "variants": [{"id": "+3", "name": "v", "percentage": null, "parameters": []},
                 {"id": 4, "name": "w", "percentage": "20", "parameters": [{"key": "k", "use_default_value": "false"}]}]
  })");
  // Braces are needed: with parentheses this line would declare a function.
  const Experiment experiment{DocumentElement(data)};
  EXPECT_EQ(experiment.Id(), 7);
  EXPECT_EQ(experiment.Name(), "");
  EXPECT_EQ(experiment.Status(), ExperimentStatus::collecting);
  EXPECT_TRUE(experiment.IsNewUsersOnly());
  EXPECT_FLOAT_EQ(experiment.Percentage(), 12.5f);
  ASSERT_EQ(experiment.Variants().size(), 2u);
  EXPECT_EQ(experiment.Variants()[0].Id(), 3);
  // A variant may leave its percentage null and then gets 0, whereas a null percentage of the
  // experiment itself is an error.
  EXPECT_EQ(experiment.Variants()[0].Percentage(), 0.0f);
  EXPECT_EQ(experiment.Variants()[1].Percentage(), 20.0f);
  const auto& change = experiment.Variants()[1].Parameters().at(0);
  EXPECT_EQ(change.Key, "k");
  EXPECT_FALSE(change.UseDefaultValue);
  // The change has no "value" member, which shows as a null pointer.
  EXPECT_EQ(change.Value.Value(), nullptr);
}

TEST(PrismDocumentTest, StatusesAreReadByNameOrNumber) {
  // The numbers follow the order running 0, collecting 1, skipped 2, and spaces around them are
  // ignored. They arrive as text; a JSON number is refused as a status.
  const std::vector<std::pair<Json, ExperimentStatus>> cases = {
      {"running", ExperimentStatus::running},   {"collecting", ExperimentStatus::collecting},
      {"skipped", ExperimentStatus::skipped},   {"0", ExperimentStatus::running},
      {" 2 ", ExperimentStatus::skipped},
  };
  for (const auto& [status, expected] : cases) {
    Json data = ExperimentData(1, 50, {});
    data["status"] = status;
    EXPECT_EQ(Experiment(DocumentElement(data)).Status(), expected) << status;
  }
}

TEST(PrismDocumentTest, AParameterStartsOnItsDocumentDefaultAndKeepsItsValuesByCondition) {
  const Parameter parameter{DocumentElement(ParameterData("coins", Json::array({1}), {{4, "four"}, {2, nullptr}}))};
  EXPECT_EQ(parameter.Key(), "coins");
  // A value that is not text is read as indented JSON, hence the line breaks around the 1.
  EXPECT_EQ(parameter.SelectedVariant().StringValue(), "[\n  1\n]");
  ASSERT_EQ(parameter.ValuesByConditions().size(), 2u);
  EXPECT_EQ(parameter.ValuesByConditions().at(4).Value.StringValue(), "four");
  // A null in the document is a value: the pointer is set and leads to a JSON null. The pointer
  // itself is null only where the member is absent, as below.
  ASSERT_NE(parameter.ValuesByConditions().at(2).Value.Value(), nullptr);
  EXPECT_TRUE(parameter.ValuesByConditions().at(2).Value.Value()->is_null());

  Json withoutValue = ParameterData("none", 0);
  withoutValue.erase("value");
  // The value may be absent for a condition too; the entry is still kept under its id 9.
  withoutValue["conditions"].push_back({{"condition_id", 9}});
  const Parameter absent{DocumentElement(withoutValue)};
  EXPECT_EQ(absent.DefaultValue().Value(), nullptr);
  EXPECT_EQ(absent.SelectedVariant().StringValue(), "");
  EXPECT_EQ(absent.ValuesByConditions().at(9).Value.Value(), nullptr);
}

TEST(PrismDocumentTest, TheFuzzSeedDocumentsAreValid) {
  size_t documents = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PRISM_SEED_CORPUS)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path());
    // Broken JSON throws here, and the trace above names the file.
    const Json document = Json::parse(in);
    ExperimentAssignments storage(true);
    // No draw is passed, so which variant is chosen is left open and the check asks only for
    // parameters.
    EXPECT_FALSE(ResolveDocument(document, PhoneFacts(), storage).parameters.empty());
    ++documents;
  }
  // An empty directory would let the loop pass without checking a document.
  EXPECT_GT(documents, 0u);
}

}  // namespace
