/*
 * Checks Sha256 against known digests, in a single call and in pieces through Update and Finish,
 * and then HmacSha256 with short and long keys. The known answers are lower-case hex, the form
 * that ToHex gives the raw digest.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device/sha256.h"

using namespace Kiln;

namespace {

struct DigestCase {
  std::string message;
  const char* hex;
};

}  // namespace

// Padding takes at least 9 bytes, a marker and an 8-byte length, and a block has 64. A message of
// 55 bytes therefore still fits one block (55 + 9 = 64), while 56 needs a second. With 63 only the
// marker fits, and with 64 all the padding goes into a further block.
TEST(Sha256Test, KnownDigests) {
  // The published vectors, plus messages whose padding ends just before, at and after a block edge.
  const DigestCase cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const DigestCase& test : cases) {
    // The size names the case, since the longest message has a million bytes.
    SCOPED_TRACE("message of " + std::to_string(test.message.size()) + " bytes");
    EXPECT_EQ(ToHex(Sha256::Of(test.message)), test.hex);
  }
}

TEST(Sha256Test, FeedingInPiecesGivesTheDigestOfTheWhole) {
  const std::string message = "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
  // Splits at 0 and at the full size make one piece empty. Those at 63, 64 and 65 end the first
  // piece just before, at and after a block edge, so leftover bytes must carry over into the next
  // Update.
  for (std::size_t split : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, message.size()}) {
    Sha256 hasher;
    hasher.Update(std::string_view(message).substr(0, split));
    // A start equal to the size is allowed for substr and gives an empty view.
    hasher.Update(std::string_view(message).substr(split));
    EXPECT_EQ(hasher.Finish(), Sha256::Of(message)) << "split at " << split;
  }
}

TEST(Sha256Test, HmacKnownAnswers) {
  struct HmacCase {
    std::string key;
    std::string message;
    const char* hex;
  };
  const HmacCase cases[] = {
      {std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      // A key longer than a block is hashed first.
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const HmacCase& test : cases) {
    SCOPED_TRACE(test.message);
    EXPECT_EQ(ToHex(HmacSha256(test.key, test.message)), test.hex);
  }
}
