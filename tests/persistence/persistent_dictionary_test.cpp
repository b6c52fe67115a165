/*
 * Checks typed dictionaries that keep their values in a preference store under "prefix/key",
 * beside one comma-separated text listing the keys. The tests write through a dictionary and look
 * at the raw store, or plant raw entries and read them through a dictionary, so the stored format
 * is fixed along with the behaviour. Bools and ints are stored as integers; strings, floats,
 * doubles and longs are stored as text. The fixture owns the store and its temporary folder, and
 * replacing the store stands for a restart of the program.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/persistent_bool_dictionary.h"
#include "persistence/persistent_double_dictionary.h"
#include "persistence/persistent_float_dictionary.h"
#include "persistence/persistent_int_dictionary.h"
#include "persistence/persistent_long_dictionary.h"
#include "persistence/persistent_string_dictionary.h"
#include "platform/prefs/preference_store.h"
#include "support/temp_dir.h"

namespace {

using Kiln::PreferenceStore;
using Utils::Persistent::PersistentBoolDictionary;
using Utils::Persistent::PersistentDoubleDictionary;
using Utils::Persistent::PersistentFloatDictionary;
using Utils::Persistent::PersistentIntDictionary;
using Utils::Persistent::PersistentLongDictionary;
using Utils::Persistent::PersistentStringDictionary;
using Utils::Persistent::Base::PersistentDictionaryError;

// The raw name of the key list for the prefix "P"; a test that looks at this entry has to build
// its dictionary with that prefix.
constexpr const char* kKeyList = "P/__dic_keys__";

class PersistentDictionaryTest : public ::testing::Test {
 protected:
  PreferenceStore& Store() { return *_store; }
  // A new store object on the same file: what the next launch reads.
  void Reopen() {
    // Assigning straight away would open the file a second time while the old store still had it.
    // A reference taken from Store() before this call dangles afterwards.
    _store.reset();
    _store = PreferenceStore::Open(_dir.Path() / "prefs.db");
  }

 private:
  // Declared before the store, whose initialiser needs the path; the store is therefore also
  // destroyed before its folder.
  TestSupport::TempDir _dir;
  std::unique_ptr<PreferenceStore> _store = PreferenceStore::Open(_dir.Path() / "prefs.db");
};

TEST_F(PersistentDictionaryTest, NewKeysAreAppendedToTheStoredKeyListAfterAnEmptyFirstKey) {
  PersistentIntDictionary dictionary(Store(), "P");
  // An absent list counts as empty text, and cutting empty text at its commas gives one empty
  // piece. That is why ",K1" reads back as "" and "K1".
  EXPECT_EQ(dictionary.ExistingKeys(), std::vector<std::string>{""});

  dictionary.Set("K1", 7);
  EXPECT_EQ(Store().GetInt("P/K1", -1), 7);
  EXPECT_EQ(Store().GetString(kKeyList, "?"), ",K1");

  dictionary.Set("K2", 8);
  EXPECT_EQ(Store().GetString(kKeyList, "?"), ",K1,K2");

  Reopen();
  PersistentIntDictionary reread(Store(), "P");
  EXPECT_EQ(reread.ExistingKeys(), (std::vector<std::string>{"", "K1", "K2"}));
  EXPECT_EQ(reread.Get("K2", 0), 8);
}

TEST_F(PersistentDictionaryTest, SettingAKnownKeyAgainRewritesOnlyItsValue) {
  PersistentStringDictionary dictionary(Store(), "P");
  dictionary.Set("K", "one");
  // A changed stored list shows whether the list is written again.
  Store().SetString(kKeyList, "marker");
  dictionary.Set("K", "two");
  EXPECT_EQ(Store().GetString("P/K"), "two");
  EXPECT_EQ(Store().GetString(kKeyList), "marker");
}

TEST_F(PersistentDictionaryTest, HasIsTrueOnlyForWrittenValues) {
  Store().SetString(kKeyList, ",Listed");
  PersistentBoolDictionary dictionary(Store(), "P");
  EXPECT_FALSE(dictionary.Has("Listed"));
  // The value false is chosen on purpose: Has asks whether a value is stored, not whether it is
  // true.
  dictionary.Set("Written", false);
  EXPECT_TRUE(dictionary.Has("Written"));
  EXPECT_FALSE(dictionary.Has("Other"));
}

TEST_F(PersistentDictionaryTest, BoolsAreOneAndZeroAndAnyNonZeroIntegerIsTrue) {
  PersistentBoolDictionary dictionary(Store(), "P");
  dictionary.Set("On", true);
  dictionary.Set("Off", false);
  EXPECT_EQ(Store().GetInt("P/On", -1), 1);
  EXPECT_EQ(Store().GetInt("P/Off", -1), 0);

  // Written past the dictionary, so "Five" is not in the key list; Get goes to the value's own
  // entry and does not need the key listed.
  Store().SetInt("P/Five", 5);
  EXPECT_TRUE(dictionary.Get("Five", false));
  EXPECT_TRUE(dictionary.Get("Absent", true));
  EXPECT_FALSE(dictionary.Get("Absent", false));
}

TEST_F(PersistentDictionaryTest, ToDictionaryListsKeysInTheOrderTheyWereFirstSet) {
  PersistentStringDictionary dictionary(Store(), "P");
  dictionary.Set("B", "b");
  dictionary.Set("A", "a");
  // A second Set changes the value but not the place, so B stays ahead of A.
  dictionary.Set("B", "b2");
  using Entries = PersistentStringDictionary::Entries;
  // The first pair comes from the empty first key, which has no stored value and reads as empty
  // text.
  EXPECT_EQ(dictionary.ToDictionary(), (Entries{{"", ""}, {"B", "b2"}, {"A", "a"}}));
}

TEST_F(PersistentDictionaryTest, AKeyListNamingAKeyTwiceFailsToDictionaryAndLosesNothing) {
  Store().SetString(kKeyList, ",A,A");
  Store().SetInt("P/A", 3);
  PersistentIntDictionary dictionary(Store(), "P");
  try {
    dictionary.ToDictionary();
    // FAIL() returns from the test, so the checks further down run only when the exception was
    // thrown and caught.
    FAIL() << "expected PersistentDictionaryError";
  } catch (const PersistentDictionaryError& error) {
    EXPECT_EQ(std::string(error.what()), "persistent dictionary \"P\": its key list names \"A\" twice");
  }
  // The other operations go on working, and a new key keeps what was listed before.
  EXPECT_EQ(dictionary.Get("A", 0), 3);
  dictionary.Set("B", 4);
  // The new key is added to the stored text as it stands; the double "A" is neither merged nor
  // dropped.
  EXPECT_EQ(Store().GetString(kKeyList), ",A,A,B");
  EXPECT_EQ(Store().GetInt("P/A"), 3);
}

TEST_F(PersistentDictionaryTest, AKeyListStoredAsAnIntegerReadsAsEmpty) {
  Store().SetInt(kKeyList, 42);
  PersistentIntDictionary dictionary(Store(), "P");
  EXPECT_EQ(dictionary.ExistingKeys(), std::vector<std::string>{""});
  // The first new key replaces the integer with a proper text list.
  dictionary.Set("K", 1);
  EXPECT_EQ(Store().GetString(kKeyList), ",K");
}

TEST_F(PersistentDictionaryTest, KeysThatWouldBreakTheKeyListAreRefusedBeforeAnythingIsWritten) {
  PersistentIntDictionary dictionary(Store(), "P");
  // The comma separates keys in the list, so "a,b" would come back as the two keys "a" and "b".
  EXPECT_THROW(dictionary.Set("a,b", 1), std::invalid_argument);
  EXPECT_FALSE(Store().HasKey("P/a,b"));
  EXPECT_FALSE(Store().HasKey(kKeyList));
  // Gives the list some content, so that the next refusal can be compared with a state worth
  // losing.
  dictionary.Set("K", 1);
  const std::string list = Store().GetString(kKeyList);
  const std::vector<std::string> keys = dictionary.ExistingKeys();
  // This key's value would land on "P/__dic_keys__", the list's own entry, and the 7 would replace
  // the list.
  EXPECT_THROW(dictionary.Set("__dic_keys__", 7), std::invalid_argument);
  EXPECT_EQ(Store().GetString(kKeyList), list);
  EXPECT_EQ(dictionary.ExistingKeys(), keys);
}

// One stored text with the number expected from each kind of reader; a row expecting 99 expects
// the default that the test passes.
struct StoredText {
  const char* text;
  double real;      // what the float and double dictionaries read
  int64_t integer;  // what the long dictionary reads
};

class SpecialTypeReadTest : public PersistentDictionaryTest, public ::testing::WithParamInterface<StoredText> {};

// Stored texts read back by all three special types; the default passed is 99.
TEST_P(SpecialTypeReadTest, ReadsTheNumberOrZeroOrTheDefaultForEmptyText) {
  const StoredText& param = GetParam();
  Store().SetString("P/K", param.text);
  PersistentDoubleDictionary doubles(Store(), "P");
  PersistentFloatDictionary floats(Store(), "P");
  PersistentLongDictionary longs(Store(), "P");
  EXPECT_EQ(doubles.Get("K", 99.0), param.real);
  EXPECT_EQ(floats.Get("K", 99.0f), static_cast<float>(param.real));
  EXPECT_EQ(longs.Get("K", 99), param.integer);
}

// The whole text must be a number of the type being read: "1.5" is 1.5 as a double but 0 as a
// long, and "12abc" is 0 for both. Spaces around the number and a single sign are accepted.
INSTANTIATE_TEST_SUITE_P(StoredTexts, SpecialTypeReadTest,
                         ::testing::Values(StoredText{"", 99, 99}, StoredText{"abc", 0, 0}, StoredText{"12", 12, 12},
                                           StoredText{"-12", -12, -12}, StoredText{" +12 ", 12, 12},
                                           StoredText{"1.5", 1.5, 0}, StoredText{"1,5", 0, 0},
                                           StoredText{"12abc", 0, 0}, StoredText{"+-1", 0, 0}, StoredText{"-", 0, 0}));

TEST_F(PersistentDictionaryTest, AbsentSpecialValuesReadAsTheDefault) {
  PersistentDoubleDictionary doubles(Store(), "P");
  EXPECT_EQ(doubles.Get("Absent", 2.5), 2.5);
  Store().SetInt("P/Int", 3);  // the other kind: no text stored
  EXPECT_EQ(doubles.Get("Int", 2.5), 2.5);
}

TEST_F(PersistentDictionaryTest, SpecialTypesAreWrittenInTheirShortestExactForm) {
  PersistentFloatDictionary floats(Store(), "F");
  PersistentDoubleDictionary doubles(Store(), "D");
  PersistentLongDictionary longs(Store(), "L");
  // The smallest float above 1, about 1.00000012. Written with six significant digits it would
  // come back as 1.
  const float nextAfterOne = std::nextafter(1.0f, 2.0f);
  floats.Set("tenth", 0.1f);
  floats.Set("next", nextAfterOne);
  floats.Set("big", 1e20f);
  doubles.Set("sum", 0.1 + 0.2);
  longs.Set("min", std::numeric_limits<int64_t>::min());
  // This is 2^53 + 1, which a double cannot hold; a detour through double would store a number
  // ending in 992.
  longs.Set("beyondInt", 9007199254740993);

  EXPECT_EQ(Store().GetString("F/tenth"), "0.1");
  EXPECT_EQ(Store().GetString("F/big"), "1e+20");
  EXPECT_EQ(Store().GetString("D/sum"), "0.30000000000000004");
  EXPECT_EQ(Store().GetString("L/min"), "-9223372036854775808");
  EXPECT_EQ(Store().GetString("L/beyondInt"), "9007199254740993");

  EXPECT_EQ(floats.Get("next", 0), nextAfterOne);
  EXPECT_EQ(doubles.Get("sum", 0), 0.1 + 0.2);
  EXPECT_EQ(longs.Get("min", 0), std::numeric_limits<int64_t>::min());
}

TEST_F(PersistentDictionaryTest, OutOfRangeTextReadsAsZero) {
  // Beyond the largest double, about 1.8e308; the next text is one more than the largest int64_t.
  // The default passed is 1, so a result of 0 cannot be mistaken for it.
  Store().SetString("P/K", "1e400");
  EXPECT_EQ(PersistentDoubleDictionary(Store(), "P").Get("K", 1), 0.0);
  Store().SetString("P/K", "9223372036854775808");
  EXPECT_EQ(PersistentLongDictionary(Store(), "P").Get("K", 1), 0);
}

// A culture whose decimal separator is "," and whose group separator is ".".
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The single character has the value 3, meaning groups of three digits: a stream using this
  // locale prints 1234.5 as "1.234,5".
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(PersistentDictionaryTest, TheDevicesCultureDoesNotChangeStoredText) {
  // The locale takes ownership of the facet made with new and deletes it with its last copy.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  PersistentDoubleDictionary doubles(Store(), "P");
  doubles.Set("K", 1234.5);
  const std::string stored = Store().GetString("P/K");
  const double read = doubles.Get("K", 0);
  // The old locale returns before the checks, so failure messages and later tests do not run under
  // the comma culture.
  std::locale::global(previous);
  EXPECT_EQ(stored, "1234.5");
  EXPECT_EQ(read, 1234.5);
}

}  // namespace
