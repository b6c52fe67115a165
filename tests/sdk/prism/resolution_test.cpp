/*
 * Checks how a document, device facts, stored assignments and random draws turn into parameter
 * values and newly selected variants. Most tests queue draws, fill the storage and call Resolve,
 * which also fails when scripted draws are left over; a test that queues none thereby states that
 * nothing may be drawn. An experiment that gets as far as drawing draws its variant first and its
 * entry second, and the scripts follow that order. The storage lives on between calls within a
 * test until StartLaterLaunch replaces it, so saved variants and exclusions must be set after that
 * call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/random.h"
#include "sdk/prism/document_element.h"
#include "sdk/prism/document_error.h"
#include "sdk/prism/document_resolution.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"
#include "sdk/prism/resolvers/experiments/experiment_variant.h"
#include "prism_documents.h"

namespace {

using KestrelSdk::Prism::DocumentElement;
using KestrelSdk::Prism::DocumentResolution;
using KestrelSdk::Prism::Json;
using KestrelSdk::Prism::PrismDocumentError;
using KestrelSdk::Prism::ResolveDocument;
using KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments;
using KestrelSdk::Prism::Resolvers::Experiments::ExperimentVariant;
using KestrelSdk::Prism::Resolvers::Experiments::SelectedVariants;
using namespace PrismTest;

constexpr float kVariantDraw = 100.0f;  // the variant draw is in [0, 100], the entry draw in [0, 1]

// Looks at the first parameter of the key. A missing one gives a text that no test expects, so the
// comparison fails with a readable message.
std::string ValueOf(const DocumentResolution& resolution, const std::string& key) {
  for (const auto& parameter : resolution.parameters) {
    if (parameter.Key() == key) return parameter.SelectedVariant().StringValue();
  }
  return "no such parameter";
}

class ResolutionTest : public ::testing::Test {
 protected:
  DocumentResolution Resolve(const Json& document) {
    DocumentResolution resolution = ResolveDocument(document, _facts, _storage, _draws.Source());
    // Catches a resolution that drew less often than scripted; drawing too often fails inside the
    // source. This line is not reached when ResolveDocument throws.
    EXPECT_TRUE(_draws.AllUsed()) << "draws left over";
    return resolution;
  }
  ScriptedDraws& Draws() { return _draws; }
  ExperimentAssignments& Storage() { return _storage; }
  // Drops the saved variants and exclusions along with the first-launch state. Loops over cases
  // call it so that one case cannot leak into the next.
  void StartLaterLaunch() { _storage = ExperimentAssignments(false); }

 private:
  KestrelSdk::Prism::Conditions::ConditionFacts _facts = PhoneFacts();
  // True stands for the first launch, the state in which experiments for new users only may still
  // take the user.
  ExperimentAssignments _storage{true};
  ScriptedDraws _draws;
};

// Conditions that fit the phone, and one that does not.
const std::vector<Json> kAndroid = {SegmentData("string", "os", "=", {"android"})};
const std::vector<Json> kIos = {SegmentData("string", "os", "=", {"ios"})};

TEST_F(ResolutionTest, AParameterTakesTheValueOfTheFirstFittingConditionByPriority) {
  // The smallest priority is tried first, so the order is 4 (-3), 3 (0), 2 (1), 1 (5). For "both
  // fit", condition 2 therefore beats condition 1, although 1 comes first both in the document and
  // in the parameter's list.
  const std::vector<Json> conditions = {ConditionData(1, 5, kAndroid), ConditionData(2, 1, kAndroid), ConditionData(3, 0, kIos),
                           ConditionData(4, -3, kAndroid)};
  const std::vector<Json> parameters = {
      ParameterData("both fit", "default", {{1, "one"}, {2, "two"}}),
      ParameterData("smaller priority does not fit", "default", {{3, "three"}, {1, "one"}}),
      ParameterData("none fits", "default", {{3, "three"}}),
      ParameterData("no values", "default"),
      // Condition 4 fits and comes first, but this parameter has no value under it.
      ParameterData("named conditions only", "default", {{1, "one"}}),
      ParameterData("null value", "default", {{2, nullptr}}),
  };
  const DocumentResolution resolution = Resolve(DocumentData(parameters, conditions));
  EXPECT_EQ(ValueOf(resolution, "both fit"), "two");
  EXPECT_EQ(ValueOf(resolution, "smaller priority does not fit"), "one");
  EXPECT_EQ(ValueOf(resolution, "none fits"), "default");
  EXPECT_EQ(ValueOf(resolution, "no values"), "default");
  EXPECT_EQ(ValueOf(resolution, "named conditions only"), "one");
  // The null under fitting condition 2 counts as a value: it is taken instead of the default and
  // reads as an empty string.
  EXPECT_EQ(ValueOf(resolution, "null value"), "");
  EXPECT_TRUE(resolution.selected.empty());
}

TEST_F(ResolutionTest, ConditionsOfEqualPriorityAreTriedInDocumentOrder) {
  // The document order 7, 3 differs from the order of the ids and from the order of the
  // parameter's values, so "seven" can come from the document order alone.
  const std::vector<Json> conditions = {ConditionData(7, 2, kAndroid), ConditionData(3, 2, kAndroid)};
  const DocumentResolution resolution =
      Resolve(DocumentData({ParameterData("p", "default", {{3, "three"}, {7, "seven"}})}, conditions));
  EXPECT_EQ(ValueOf(resolution, "p"), "seven");
}

TEST_F(ResolutionTest, TheEntryDrawAdmitsTheUserBelowThePercentage) {
  struct EntryCase {
    float percentage;
    float draw;
    bool enters;
  };
  // The user enters when the draw is strictly below percentage / 100. At 50 a draw of 0.5 stays
  // out, at 100 a draw of 1.0 still stays out, and at 150 the limit is 1.5, so 1.0 enters. At 0 or
  // below not even a draw of 0 enters.
  const std::vector<EntryCase> cases = {
      {100, 0.0f, true}, {100, 0.9999999f, true}, {100, 1.0f, false}, {0, 0.0f, false},
      {50, 0.4999999f, true}, {50, 0.5f, false}, {-5, 0.0f, false}, {150, 1.0f, true},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percentage << "% with draw " << c.draw);
    // A refused case stores an exclusion for experiment 10. Without fresh storage the next case
    // would draw nothing and leave its script unused.
    StartLaterLaunch();
    // The variant draw comes first and happens even for a user who is then refused. With a single
    // variant at 100 percent, 50 picks variant 4.
    Draws().Then(0, kVariantDraw, 50).Then(0, 1, c.draw);
    const DocumentResolution resolution = Resolve(DocumentData(
        {ParameterData("p", "default")}, {},
        {ExperimentData(10, c.percentage, {VariantData(4, 100, {VariantParameterData("p", "variant")})})}));
    EXPECT_EQ(ValueOf(resolution, "p"), c.enters ? "variant" : "default");
    EXPECT_EQ(resolution.selected, (c.enters ? SelectedVariants{{10, 4}} : SelectedVariants{}));
    // Losing the entry draw is remembered as an exclusion; winning it leaves none.
    EXPECT_EQ(Storage().IsExperimentSkipped(10), !c.enters);
  }
}

// The walk adds up the shares and stops at the first variant whose sum reaches the draw, the bound
// included. With 30, 35, 35 the sums are 30, 65, 100, so 30 takes variant 1, 30.5 and 65 take
// variant 2, and 65.5 takes variant 3.
TEST_F(ResolutionTest, TheVariantDrawWalksTheVariantsInOrder) {
  struct VariantCase {
    std::vector<Json> percentages;
    float draw;
    int variant;
  };
  // A percentage of 0 is treated like a missing one: null, 0, null gives three shares of 33.33, so
  // 33.34 lands on the second variant. With 80, 50, null the share is 100 - 130 = -30 and the sums
  // are 80, 130, 100, so 90 takes variant 2. With 80, null, 50 the sums are 80, 50, 100, so 90
  // passes the second variant and takes the third.
  const std::vector<VariantCase> cases = {
      // Variants without a percentage share what the others leave: 35 each.
      {{30, nullptr, nullptr}, 0, 1},
      {{30, nullptr, nullptr}, 30, 1},
      {{30, nullptr, nullptr}, 30.5f, 2},
      {{30, nullptr, nullptr}, 65, 2},
      {{30, nullptr, nullptr}, 65.5f, 3},
      {{30, nullptr, nullptr}, 100, 3},
      {{nullptr, 0, nullptr}, 33.3f, 1},
      {{nullptr, 0, nullptr}, 33.34f, 2},
      // Percentages that leave some over: a draw above them takes the last variant.
      {{20, 30}, 50, 2},
      {{20, 30}, 50.5f, 2},
      {{20, 10, 20}, 29.9f, 2},
      {{20, 10, 20}, 75, 3},
      // More than 100: the variants without a percentage get a negative share.
      {{80, 50, nullptr}, 90, 2},
      {{80, nullptr, 50}, 90, 3},
  };
  for (const VariantCase& c : cases) {
    SCOPED_TRACE(testing::Message() << Json(c.percentages).dump() << " with draw " << c.draw);
    StartLaterLaunch();
    std::vector<Json> variants;
    for (size_t i = 0; i < c.percentages.size(); ++i) {
      const int id = static_cast<int>(i) + 1;
      // Each variant sets "p" to its own id. Ids start at 1, which keeps them apart from the
      // default 0 in the document.
      variants.push_back(VariantData(id, c.percentages[i], {VariantParameterData("p", id)}));
    }
    // An entry draw of 0 against 100 percent enters in every case, so the outcome depends on the
    // variant draw alone.
    Draws().Then(0, kVariantDraw, c.draw).Then(0, 1, 0);
    const DocumentResolution resolution =
        Resolve(DocumentData({ParameterData("p", 0)}, {}, {ExperimentData(10, 100, variants)}));
    EXPECT_EQ(resolution.selected, (SelectedVariants{{10, c.variant}}));
    EXPECT_EQ(ValueOf(resolution, "p"), std::to_string(c.variant));
  }
}

// One experiment with two variants that override "p", under the given status.
Json TwoVariantExperiment(const std::string& status, bool newUsersOnly = false) {
  // The halves make variant draws up to 50 pick "first" and higher ones "second".
  return ExperimentData(10, 100,
                        {VariantData(1, 50, {VariantParameterData("p", "first")}),
                         VariantData(2, 50, {VariantParameterData("p", "second")})},
                        status, newUsersOnly);
}

TEST_F(ResolutionTest, ASavedVariantIsRestoredWithoutDrawsAndIsNotReportedAgain) {
  struct RestoreCase {
    std::string status;
    int savedVariant;
    std::string value;
  };
  // Restoring works for "running" and also for "collecting", a status that takes in no new users.
  // "skipped" leaves the saved variant unused.
  const std::vector<RestoreCase> cases = {
      {"running", 2, "second"},
      {"collecting", 2, "second"},
      {"skipped", 2, "default"},
      // A saved variant the experiment no longer has overrides nothing.
      {"running", 3, "default"},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.status + " with saved variant " + std::to_string(c.savedVariant));
    StartLaterLaunch();
    Storage().SaveVariant(10, c.savedVariant);
    const DocumentResolution resolution =
        Resolve(DocumentData({ParameterData("p", "default")}, {}, {TwoVariantExperiment(c.status)}));
    EXPECT_EQ(ValueOf(resolution, "p"), c.value);
    // The selection lists only variants entered in this pass, so a restored one is absent from it.
    EXPECT_TRUE(resolution.selected.empty());
    // The saved id stays in the storage even when it was not applied, as with status "skipped" or
    // the unknown variant 3.
    EXPECT_EQ(Storage().GetSavedVariantId(10), c.savedVariant);
    EXPECT_FALSE(Storage().IsExperimentSkipped(10));
  }
}

TEST_F(ResolutionTest, ExperimentsThatAdmitNobodyDrawNothingAndStoreNothing) {
  Json notFitting = TwoVariantExperiment("running");
  notFitting["segments"] = kIos;
  Json withoutVariants = TwoVariantExperiment("running");
  withoutVariants["variants"] = Json::array();
  // No draws are scripted for these cases, so reaching even the variant draw would fail the test.
  const std::vector<std::pair<std::string, Json>> cases = {
      {"collecting", TwoVariantExperiment("collecting")},
      {"skipped", TwoVariantExperiment("skipped")},
      {"audience does not fit", notFitting},
      {"no variants", withoutVariants},
      {"new users only on a later launch", TwoVariantExperiment("running", true)},
  };
  for (const auto& [name, experiment] : cases) {
    SCOPED_TRACE(name);
    // The last case depends on this: on a first launch the same experiment would go on to its
    // draws.
    StartLaterLaunch();
    const DocumentResolution resolution =
        Resolve(DocumentData({ParameterData("p", "default")}, {}, {experiment}));
    EXPECT_EQ(ValueOf(resolution, "p"), "default");
    EXPECT_TRUE(resolution.selected.empty());
    // Unlike a lost entry draw, being turned away here leaves no exclusion behind.
    EXPECT_TRUE(Storage().SkippedExperiments().empty());
  }
}

TEST_F(ResolutionTest, ASkippedUserIsNeverDrawnAgainNorRestored) {
  // With both an exclusion and a saved variant stored for the experiment, the exclusion wins: the
  // parameter keeps its default and nothing is drawn.
  Storage().SetSkippedExperiment(10, true);
  Storage().SaveVariant(10, 1);
  const DocumentResolution resolution =
      Resolve(DocumentData({ParameterData("p", "default")}, {}, {TwoVariantExperiment("running")}));
  EXPECT_EQ(ValueOf(resolution, "p"), "default");

  // An exclusion stored as false excludes nobody.
  StartLaterLaunch();
  Storage().SetSkippedExperiment(10, false);
  // The new storage holds no saved variant, so the experiment draws as usual; 10 falls into the
  // first half.
  Draws().Then(0, kVariantDraw, 10).Then(0, 1, 0);
  EXPECT_EQ(ValueOf(Resolve(DocumentData({ParameterData("p", "default")}, {}, {TwoVariantExperiment("running")})), "p"),
            "first");
}

TEST_F(ResolutionTest, ANewUsersOnlyExperimentTakesUsersOnTheFirstLaunchWhoKeepTheirVariant) {
  const Json document =
      DocumentData({ParameterData("p", "default")}, {}, {TwoVariantExperiment("running", true)});
  // 75 lies above the first variant's 50, so variant 2 is picked, and 0.5 is below the limit of 1.
  Draws().Then(0, kVariantDraw, 75).Then(0, 1, 0.5f);
  const DocumentResolution first = Resolve(document);
  EXPECT_EQ(first.selected, (SelectedVariants{{10, 2}}));
  EXPECT_EQ(ValueOf(first, "p"), "second");

  StartLaterLaunch();
  // StartLaterLaunch emptied the storage, so the variant of the first pass is put back by hand. A
  // saved variant is restored before the new-users rule can turn the user away, and without draws.
  Storage().SaveVariant(10, 2);
  const DocumentResolution later = Resolve(document);
  EXPECT_EQ(ValueOf(later, "p"), "second");
  EXPECT_TRUE(later.selected.empty());
}

TEST_F(ResolutionTest, AnExperimentWhoseVariantOverridesAClaimedKeyIsLeftForALaterActivation) {
  // Experiment 1 claims "p". The variant of experiment 2 wants "q" and "p", and one claimed key is
  // enough to stop the whole experiment. It claims nothing itself, which is why experiment 3 can
  // still take "q".
  const Json document = DocumentData(
      {ParameterData("p", "default"), ParameterData("q", "default")}, {},
      {ExperimentData(1, 100, {VariantData(1, 100, {VariantParameterData("p", "one")})}),
       ExperimentData(2, 100, {VariantData(5, 100, {VariantParameterData("q", "two"), VariantParameterData("p", "two")})}),
       ExperimentData(3, 100, {VariantData(6, 100, {VariantParameterData("q", "three")})})});
  // The second experiment's variant is drawn, then it stops before its entry draw.
  Draws().Then(0, kVariantDraw, 1).Then(0, 1, 0).Then(0, kVariantDraw, 1).Then(0, kVariantDraw, 1).Then(0, 1, 0);
  const DocumentResolution resolution = Resolve(document);
  EXPECT_EQ(resolution.selected, (SelectedVariants{{1, 1}, {3, 6}}));
  EXPECT_EQ(ValueOf(resolution, "p"), "one");
  EXPECT_EQ(ValueOf(resolution, "q"), "three");
  // The user did not lose an entry draw, so no exclusion is stored and experiment 2 stays open to
  // them.
  EXPECT_FALSE(Storage().IsExperimentSkipped(2));
}

TEST_F(ResolutionTest, ARestoredVariantOverridesKeysClaimedBeforeIt) {
  Storage().SaveVariant(2, 8);
  // Experiment 1 enters and claims "p", then the variant saved for experiment 2 is applied over
  // it. Claims hold back newly drawn variants, not restored ones.
  const Json document =
      DocumentData({ParameterData("p", "default")}, {},
                   {ExperimentData(1, 100, {VariantData(1, 100, {VariantParameterData("p", "new")})}),
                    ExperimentData(2, 100, {VariantData(8, 100, {VariantParameterData("p", "restored")})}),
                    ExperimentData(3, 100, {VariantData(9, 100, {VariantParameterData("p", "late")})})});
  // The third experiment finds "p" claimed (by the restored variant as well) and draws no entry.
  Draws().Then(0, kVariantDraw, 1).Then(0, 1, 0).Then(0, kVariantDraw, 1);
  const DocumentResolution resolution = Resolve(document);
  EXPECT_EQ(ValueOf(resolution, "p"), "restored");
  // Experiment 1 still counts as newly selected although its value for "p" was replaced.
  EXPECT_EQ(resolution.selected, (SelectedVariants{{1, 1}}));
}

TEST_F(ResolutionTest, AVariantWithIdZeroIsNeverRestored) {
  // A saved id of 0 is treated as no saved variant. The experiment therefore makes both draws, and
  // its variant appears in the selection as a new one.
  Storage().SaveVariant(10, 0);
  const Json document = DocumentData({ParameterData("p", "default")}, {},
                                     {ExperimentData(10, 100, {VariantData(0, 100, {VariantParameterData("p", "zero")})})});
  Draws().Then(0, kVariantDraw, 1).Then(0, 1, 0);
  const DocumentResolution resolution = Resolve(document);
  EXPECT_EQ(resolution.selected, (SelectedVariants{{10, 0}}));
  EXPECT_EQ(ValueOf(resolution, "p"), "zero");
}

TEST_F(ResolutionTest, UseDefaultValueRestoresTheDocumentDefaultOverAConditionsValue) {
  // Condition 1 fits, so all three parameters hold "condition" before the variant is applied. "p"
  // then goes back to the document's own default, not to the condition's value, and "ignored" is
  // not used; "q" takes the variant's value and "r" is left alone.
  const Json document = DocumentData(
      {ParameterData("p", "default", {{1, "condition"}}), ParameterData("q", "default", {{1, "condition"}}),
       ParameterData("r", "default", {{1, "condition"}})},
      {ConditionData(1, 0, kAndroid)},
      {ExperimentData(10, 100,
                      {VariantData(1, 100,
                                   {VariantParameterData("p", "ignored", true), VariantParameterData("q", "variant"),
                                    VariantParameterData("unknown", "nothing")})})});
  Draws().Then(0, kVariantDraw, 1).Then(0, 1, 0);
  const DocumentResolution resolution = Resolve(document);
  EXPECT_EQ(ValueOf(resolution, "p"), "default");
  EXPECT_EQ(ValueOf(resolution, "q"), "variant");
  EXPECT_EQ(ValueOf(resolution, "r"), "condition");
  // The variant's key "unknown" matches no parameter and does not create one.
  EXPECT_EQ(resolution.parameters.size(), 3u);
}

TEST_F(ResolutionTest, AVariantWithoutAValueSelectsNoValue) {
  Json change = VariantParameterData("p", 0);
  // The member is removed, not set to null; the 0 passed above only fills the builder's argument.
  change.erase("value");
  Draws().Then(0, kVariantDraw, 1).Then(0, 1, 0);
  const DocumentResolution resolution = Resolve(
      DocumentData({ParameterData("p", "default")}, {}, {ExperimentData(10, 100, {VariantData(1, 100, {change})})}));
  // The parameter ends up without a value instead of keeping the document's "default".
  EXPECT_EQ(resolution.parameters.at(0).SelectedVariant().Value(), nullptr);
}

TEST_F(ResolutionTest, AVariantChangesOnlyTheFirstParameterOfItsKey) {
  std::vector<KestrelSdk::Prism::Parameters::Parameter> parameters;
  for (const Json& data : {ParameterData("p", "a"), ParameterData("p", "b")}) parameters.emplace_back(DocumentElement(data));
  const ExperimentVariant variant{DocumentElement(VariantData(1, 100, {VariantParameterData("p", "variant")}))};
  // Apply is called directly, on two parameters that share a key. The results are read by index
  // because ValueOf would find only the first of them.
  variant.Apply(parameters);
  EXPECT_EQ(parameters[0].SelectedVariant().StringValue(), "variant");
  EXPECT_EQ(parameters[1].SelectedVariant().StringValue(), "b");
}

TEST_F(ResolutionTest, TwoExperimentsOfOneIdEnteredInOnePassFailTheActivation) {
  // The variants change no parameter, so no claimed key stops the second experiment before its
  // entry draw. Both enter, and the second selection for id 10 is what makes the activation throw.
  const Json document = DocumentData({ParameterData("p", "default")}, {},
                                     {ExperimentData(10, 100, {VariantData(1, 100, {})}),
                                      ExperimentData(10, 100, {VariantData(2, 100, {})})});
  Draws().Then(0, kVariantDraw, 1).Then(0, 1, 0).Then(0, kVariantDraw, 1).Then(0, 1, 0);
  EXPECT_THROW(Resolve(document), PrismDocumentError);
}

TEST_F(ResolutionTest, TheEnginesRandomSourceGivesTheSameAssignmentsForTheSameSeed) {
  std::vector<Json> experiments;
  std::vector<Json> parameters;
  for (int i = 1; i <= 20; ++i) {
    const std::string key = "p" + std::to_string(i);
    parameters.push_back(ParameterData(key, 0));
    // Each experiment has a key of its own, so claims never interfere. The variant without a
    // percentage gets the remaining 50.
    experiments.push_back(ExperimentData(i, 50, {VariantData(1, 50, {VariantParameterData(key, 1)}),
                                                 VariantData(2, nullptr, {VariantParameterData(key, 2)})}));
  }
  const Json document = DocumentData(parameters, {}, experiments);
  const auto run = [&] {
    // Storage is created for each run, as exclusions left by the first run would keep those
    // experiments from drawing in the second and change the sequence.
    ExperimentAssignments storage(true);
    Kiln::Random::Seed(1234);
    // No source is passed here, so the draws come from the engine's generator seeded just above.
    return ResolveDocument(document, PhoneFacts(), storage).selected;
  };
  const SelectedVariants first = run();
  EXPECT_EQ(run(), first);
  // Equal results would prove little if nobody or everybody had entered. These two checks require
  // that some of the 20 experiments took the user and some did not.
  EXPECT_FALSE(first.empty());
  EXPECT_LT(first.size(), 20u);
}

}  // namespace
