/*
 * Checks that Storage works on the preference store set last, puts its prefix before each key,
 * keeps booleans as 1 and 0, and throws once the store is null.
 */
#include "sdk/core/utils/storage.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/test_engine.h"

namespace {

using KestrelSdk::Core::Utils::Storage;

TEST(StorageTest, KeepsValuesUnderThePrefixAndAnswersDefaultsForMissingKeys) {
  TestSupport::TestEngine engine;
  Storage::SetPreferenceStore(&engine->Prefs());
  EXPECT_FALSE(Storage::GetBool("FLAG"));
  EXPECT_EQ(Storage::GetString("TEXT"), "");
  Storage::SetBoot("FLAG", true);
  Storage::SetString("TEXT", "value");
  EXPECT_TRUE(Storage::GetBool("FLAG"));
  EXPECT_EQ(engine->Prefs().GetInt("@KESTREL_SDK/FLAG"), 1);
  EXPECT_EQ(engine->Prefs().GetString("@KESTREL_SDK/TEXT"), "value");
  Storage::SetBoot("FLAG", false);
  // The default of 7 tells a stored 0 from a missing key, which would answer 7.
  EXPECT_EQ(engine->Prefs().GetInt("@KESTREL_SDK/FLAG", 7), 0);

  engine.Restart();
  Storage::SetPreferenceStore(&engine->Prefs());
  EXPECT_EQ(Storage::GetString("TEXT"), "value");
  Storage::SetPreferenceStore(nullptr);
  EXPECT_THROW(Storage::GetString("TEXT"), std::logic_error);
}

}  // namespace
