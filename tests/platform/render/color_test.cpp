/*
 * Checks colour parsing and blending, and that a small cache drops the entry unused for longest.
 * The cache tests need no colours; they only share the file.
 */
#include "platform/render/color.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/lru_cache.h"

namespace Kiln {
namespace {

TEST(ColorTest, FromHexParsesRgbAndRgba) {
  EXPECT_EQ(Color::FromHex(0xFF8000), Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
  EXPECT_EQ(Color::FromHex("#FF8000"), Color::FromHex(0xFF8000));
  EXPECT_EQ(Color::FromHex("ff800040"), Color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
}

TEST(ColorTest, FromHexRejectsMalformedTextNamingIt) {
  // In turn: no digits, three digits, a non-hex letter, seven digits and a word. The error must
  // quote the text, so even the empty one is looked for as a pair of quotes.
  for (const char* text : {"", "#FFF", "#GG0000", "#FF00001", "red"}) {
    try {
      Color::FromHex(std::string_view(text));
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos) << e.what();
    }
  }
}

TEST(ColorTest, LerpAndWithAlpha) {
  Color mid = Color::Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0.25f, 1), 0.5f);
  EXPECT_EQ(mid, Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_EQ(kWhite.WithAlpha(0.25f), Color(1, 1, 1, 0.25f));
}

TEST(LruCacheTest, DropsTheLeastRecentlyUsed) {
  LruCache<int, int> cache(2);
  cache.Insert(1, 10);
  cache.Insert(2, 20);
  ASSERT_NE(cache.Find(1), nullptr);  // 2 is now the oldest
  cache.Insert(3, 30);
  EXPECT_EQ(cache.Size(), 2u);
  // Without the earlier Find(1), key 1 would have been dropped in place of 2.
  EXPECT_EQ(cache.Find(2), nullptr);
  EXPECT_EQ(*cache.Find(1), 10);
  EXPECT_EQ(*cache.Find(3), 30);
}

}  // namespace
}  // namespace Kiln
