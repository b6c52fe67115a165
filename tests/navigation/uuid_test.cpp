/*
 * Checks the text form of generated UUIDs and that a hundred of them do not repeat.
 */
#include "navigation/utils/uuid.h"

#include <regex>
#include <set>

#include <gtest/gtest.h>

namespace NavigationTests {
namespace {

TEST(NewUuid, IsACanonicalVersionFourUuidAndFresh) {
  // The fixed 4 is the version digit, and [89ab] carries the variant bits.
  const std::regex canonical("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string uuid = Corvel::Navigation::Utils::NewUuid();
    EXPECT_TRUE(std::regex_match(uuid, canonical)) << uuid;
    seen.insert(uuid);
  }
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace NavigationTests
