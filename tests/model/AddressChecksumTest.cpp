/*
 * Pins how an address's letter case is read as a checksum claim, and how the checksummed spelling
 * is produced from an address in a single case. A table runs texts through the classifier; two
 * direct checks then feed uniform-case addresses to the writer and expect spellings the table
 * lists as holding.
 */
#include "model/AddressChecksum.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using AddressChecksum::Claim;

// Changing a digit fails like flipping a letter, because the expected case of the letters is
// derived from the whole address. Malformed texts (39 digits, a capital X, a letter g) give none,
// not fails.
TEST(AddressChecksum, ACaseThatIsNotTheChecksumsFails) {
  const struct {
    const char* address;
    Claim claim;
  } cases[] = {
      // The published examples.
      {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", Claim::holds},
      {"0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359", Claim::holds},
      {"0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB", Claim::holds},
      {"0xD1220A0cf47c7B9Be7A2E6BA89F429762e7b9aDb", Claim::holds},
      // One letter's case flipped, and one digit changed (a misread "6" for "b").
      {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD", Claim::fails},
      {"0x5aAeb6053f3E94C9b9A09f33669435E7Ef1BeAed", Claim::fails},
      {"0x5aAe66053F3E94C9b9A09f33669435E7Ef1BeAed", Claim::fails},
      // One case throughout claims nothing.
      {"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed", Claim::none},
      {"0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED", Claim::none},
      {"0x0000000000000000000000000000000000000000", Claim::none},
      // Not an address.
      {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAe", Claim::none},
      {"0X5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", Claim::none},
      {"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeg", Claim::none},
  };
  for (const auto& c : cases) EXPECT_EQ(AddressChecksum::of(QString::fromLatin1(c.address)), c.claim) << c.address;
  EXPECT_EQ(AddressChecksum::written(u"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed"),
            "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed");
  // The input's own case has no influence: all capitals come back in the mixed spelling.
  EXPECT_EQ(AddressChecksum::written(u"0xDBF03B407C01E7CD3CBEA99509D93F8DDDC8C6FB"),
            "0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB");
}

}  // namespace
