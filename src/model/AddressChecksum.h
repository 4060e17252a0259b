#pragma once
// The mixed-case checksum that screens and wallets write addresses with (EIP-55): a letter of the
// 40 hex digits is upper case exactly where the Keccak-256 of the lower-case digits has a nibble of
// 8 or more. An address in one letter case claims no checksum.

#include <QString>
#include <QStringView>

namespace AddressChecksum {

enum class Claim { none, holds, fails };

// What `address` ("0x" and 40 hex digits) claims: none when its letters are all of one case (or
// it has none), else whether its case is its checksum's. A text of another shape claims none.
Claim of(QStringView address);
// The address in its checksum's case.
QString written(QStringView address);

}  // namespace AddressChecksum
