/*
 * written() recases an address by its hash and of() compares the input with that result. Both pass
 * wellFormed() first, which guarantees the 40 digits that the loop indexes.
 */
#include "model/AddressChecksum.h"

#include <QCryptographicHash>

namespace {

bool wellFormed(QStringView address) {
  if (address.size() != 42 || !address.startsWith(u"0x")) return false;
  for (const QChar c : address.mid(2)) {
    const char16_t u = c.unicode();
    if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))) return false;
  }
  return true;
}

}  // namespace

QString AddressChecksum::written(QStringView address) {
  if (!wellFormed(address)) return address.toString();
  const QByteArray digits = address.mid(2).toLatin1().toLower();
  // Keccak-256 as Ethereum has it, not the SHA3-256 that NIST later fixed with other padding.
  const QByteArray hash = QCryptographicHash::hash(digits, QCryptographicHash::Keccak_256);
  QString out = QStringLiteral("0x");
  for (int i = 0; i < 40; ++i) {
    // Each hash byte serves two digits, high half first: digit 2 takes the high nibble of byte 1,
    // digit 3 the low one. The mask also drops the sign bits of a negative char.
    const int nibble = (hash[i / 2] >> (i % 2 ? 0 : 4)) & 0xf;
    const char c = digits[i];
    out += QChar::fromLatin1(c >= 'a' && nibble >= 8 ? char(c - 'a' + 'A') : c);
  }
  return out;
}

AddressChecksum::Claim AddressChecksum::of(QStringView address) {
  if (!wellFormed(address)) return Claim::none;
  bool upper = false, lower = false;
  for (const QChar c : address.mid(2)) {
    upper |= c >= u'A' && c <= u'F';
    lower |= c >= u'a' && c <= u'f';
  }
  // Digits set neither flag, so an address without letters also ends here.
  if (!upper || !lower) return Claim::none;
  return written(address) == address ? Claim::holds : Claim::fails;
}
