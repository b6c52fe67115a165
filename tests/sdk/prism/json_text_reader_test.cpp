// The reader of stored documents gives what Json::parse gives, and an activation gets one
// configuration whether it resolves the document its fetch kept, the stored text read back by
// Json::parse, or the stored text read by the faster reader.
#include "sdk/prism/json_text_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/prism/document_resolution.h"
#include "sdk/prism/resolvers/experiments/experiment_assignments.h"
#include "prism_documents.h"

namespace {

using KestrelSdk::Prism::Json;
using KestrelSdk::Prism::ReadJsonText;
using KestrelSdk::Prism::ResolveDocument;
using KestrelSdk::Prism::Resolvers::Experiments::ExperimentAssignments;

// The same value, member order and kind of every value (integer, unsigned, fraction) included.
::testing::AssertionResult Same(const Json& actual, const Json& expected) {
  // Pairs still to be compared wait on an explicit stack, so a deeply nested document uses heap
  // memory here instead of one call frame per level. The pointers refer into the two arguments and
  // are valid only while those live unchanged.
  std::vector<std::pair<const Json*, const Json*>> pending{{&actual, &expected}};
  while (!pending.empty()) {
    auto [a, e] = pending.back();
    pending.pop_back();
    // type() tells signed, unsigned and floating numbers apart, so 1 against 1.0 fails here
    // although == calls them equal. Equal sizes also keep the paired iterators and indexes below
    // within range.
    if (a->type() != e->type() || a->size() != e->size()) {
      return ::testing::AssertionFailure() << a->dump() << " is not " << e->dump();
    }
    if (a->is_object()) {
      for (auto ai = a->begin(), ei = e->begin(); ai != a->end(); ++ai, ++ei) {
        // Members are paired by position and not looked up by name, so the same members in another
        // order count as a difference.
        if (ai.key() != ei.key()) return ::testing::AssertionFailure() << "member " << ai.key() << " is not " << ei.key();
        pending.push_back({&ai.value(), &ei.value()});
      }
    } else if (a->is_array()) {
      for (size_t i = 0; i < a->size(); ++i) pending.push_back({&(*a)[i], &(*e)[i]});
    } else if (*a != *e || a->dump() != e->dump()) {
      // The printed forms are compared as well because -0.0 == 0.0 holds while their texts differ.
      return ::testing::AssertionFailure() << a->dump() << " is not " << e->dump();
    }
  }
  return ::testing::AssertionSuccess();
}

// Every parameter's key and resolved value, and the assignments made, as one text.
std::string Configuration(const Json& document) {
  // Each call starts with its own storage, so assignments made for one document cannot influence
  // the next.
  ExperimentAssignments storage(true);
  // The midpoint replaces a random draw, for example 50 for the range 0 to 100, so that equal
  // documents must give equal texts.
  auto resolution = ResolveDocument(document, PrismTest::PhoneFacts(), storage, [](float min, float max) {
    return (min + max) / 2;
  });
  std::ostringstream text;
  for (const auto& parameter : resolution.parameters) {
    text << parameter.Key() << " = " << parameter.SelectedVariant().StringValue() << " / "
         << parameter.SelectedVariant().LongValue() << "\n";
  }
  for (const auto& assignment : resolution.selected) text << assignment.experimentId << " -> " << assignment.variantId << "\n";
  return text.str();
}

// Returns the message of the nlohmann exception, or the word "read" when the text was accepted. An
// exception of another type passes through and fails the test.
std::string ParseError(const std::string& text, Json (*read)(std::string_view)) {
  try {
    read(text);
  } catch (const Json::exception& error) {
    return error.what();
  }
  return "read";
}

// Json::parse is a template with further defaulted parameters, so it needs this wrapper to fit the
// function pointer ParseError takes.
Json NlohmannParse(std::string_view text) { return Json::parse(text); }

}  // namespace

TEST(JsonTextReaderTest, ReadsTextAsJsonParseDoes) {
  // The integers sit on both sides of the limits where the kind changes: 9223372036854775807 fits
  // a signed integer, 9223372036854775808 only an unsigned one, and 18446744073709551616 becomes a
  // floating number. The other texts cover member order, repeated names, signed zeros, escapes,
  // empty names and documents that are a single scalar.
  const char* texts[] = {
      R"({"b": 1, "a": 2, "c": {"z": [], "y": {}}})",
      R"({"a": 1, "b": 2, "a": {"x": 3}, "b": [4]})",
      "[9007199254740993, -9007199254740993, 9223372036854775807, 9223372036854775808, 18446744073709551615]",
      "[18446744073709551616, -9223372036854775808, -9223372036854775809, 123456789012345678901234567890]",
      "[1.0, 1, -0, -0.0, 0, 1e2, 1E-2, 0.1, 2.5, 1.7976931348623157e308, 5e-324, 1e-400]",
      R"(["", "\u00e9\ud83d\ude00", "a\u0000b", "tab\t\"quoted\"\\", "plain é"])",
      " [true, false, null, [[[[{}]]]], {\"\": {\"\": []}}] \n",
      "\"just a text\"",
      "42",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(Same(ReadJsonText(text), Json::parse(text)));
  }
}

TEST(JsonTextReaderTest, RefusesWhatJsonParseRefusesWithItsError) {
  const char* texts[] = {"", "   ", "{\"a\": }", "[1, ]", "[1e400]", "[-1e400]", "\"\\ud800\"", "{} x", "[01]",
                         "{\"a\" 1}", "\"\xff\"", "[1, 2"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string expected = ParseError(text, NlohmannParse);
    // If Json::parse accepted the text, both sides would be "read" and the comparison below would
    // pass without comparing an error.
    ASSERT_NE(expected, "read");
    // For a syntax error nlohmann's message includes the line and column, so the position must
    // agree too.
    EXPECT_EQ(ParseError(text, ReadJsonText), expected);
  }
}

TEST(JsonTextReaderTest, TheKeptDocumentTheStoredTextReadBackAndTheNewReaderGiveOneConfiguration) {
  std::vector<std::pair<std::string, Json>> documents;
  // Each entry directly in the directory is parsed, so one that holds no JSON makes the parse
  // throw and fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(PRISM_SEED_CORPUS)) {
    std::ifstream in(entry.path());
    documents.emplace_back(entry.path().filename().string(), Json::parse(in));
  }
  // Checked before the handwritten document is added, since that one would hide an empty
  // directory.
  ASSERT_FALSE(documents.empty());
  // Values whose reading could drift: repeated names, integers beyond 2^53 and 2^64, 1.0 and 1.
  documents.emplace_back("awkward values", Json::parse(R"({
    "remote_config": {"parameters": [
      {"id": 1, "key": "big", "value": 9007199254740993, "description": "", "conditions": []},
      {"id": 2, "key": "huge", "value": 18446744073709551616, "description": "", "conditions": []},
      {"id": 3, "key": "one", "value": 1.0, "description": "", "conditions": [{"value": 1, "condition_id": 1}]},
      {"id": 4, "key": "twice", "value": {"a": 1, "b": 2, "a": 3}, "value": [1.0, 1, -1], "description": "",
       "conditions": []}],
      "conditions": [{"id": 1, "name": "", "priority": 0, "segments": [], "performed_events": []}]},
    "experiments": [{"id": 7, "name": "", "description": "", "status": "running", "new_users_only": false,
      "percentage": 100, "variants": [{"id": 1, "name": "", "percentage": null,
        "parameters": [{"key": "big", "value": 9223372036854775808, "use_default_value": false}]}],
      "segments": [], "performed_events": []}]})"));
  for (const auto& [name, kept] : documents) {
    SCOPED_TRACE(name);
    // As the fetch stores it.
    const std::string stored = kept.dump(2);
    const Json reread = Json::parse(stored);
    const Json read = ReadJsonText(stored);
    // Printing and parsing again must itself lose nothing: 1.0 has to be printed with its
    // fraction, or it would come back as an integer.
    EXPECT_TRUE(Same(reread, kept));
    EXPECT_TRUE(Same(read, kept));
    const std::string configuration = Configuration(kept);
    EXPECT_EQ(Configuration(reread), configuration);
    EXPECT_EQ(Configuration(read), configuration);
  }
}
