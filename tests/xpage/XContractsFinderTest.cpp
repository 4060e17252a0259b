#include "xpage/XContracts.h"

#include <gtest/gtest.h>

namespace {

const QString A = QStringLiteral("0xAbCdEf0123456789abcdef0123456789ABCDEF01");
const QString B = QStringLiteral("0x3333333333333333333333333333333333333333");

QList<DEXInput::Mention> found(const QString& text) {
  return XContracts::items(text, [](AXRange) { return true; });
}

struct Case {
  QString text;
  QList<DEXInput::Mention> expected;
};

TEST(XContractsFinder, FindsLabelledAddressesUnderTheGuards) {
  using M = DEXInput::Mention;
  const Case cases[] = {
      {QStringLiteral("no address here"), {}},
      {QStringLiteral("CA: ") + A, {M{A, "CA"}}},
      {A, {M{A, "CA"}}},
      {QStringLiteral("$pepe: ") + A, {M{A, "$PEPE"}}},
      {QStringLiteral("$pepe ( ") + A, {M{A, "$PEPE"}}},
      {QStringLiteral("$pepe（") + A, {M{A, "$PEPE"}}},
      {QStringLiteral("$pepe · ") + A, {M{A, "$PEPE"}}},
      {QStringLiteral("$pepe - ") + A, {M{A, "$PEPE"}}},
      {QStringLiteral("$pepe is ") + A, {M{A, "CA"}}},
      {QStringLiteral("$pepe :: ") + A, {M{A, "CA"}}},
      {QStringLiteral("$123: ") + A, {M{A, "CA"}}},
      {QStringLiteral("x$pepe: ") + A, {M{A, "CA"}}},
      {QStringLiteral("$$pepe: ") + A, {M{A, "CA"}}},
      {QStringLiteral("0X") + A.mid(2), {M{A, "CA"}}},
      {QStringLiteral("0x0000000000000000000000000000000000000000"), {}},
      {A + u'f', {}},
      {u'g' + A, {}},
      {A + u'_', {}},
      {QStringLiteral("д") + A, {}},
      {A + QStringLiteral("٣"), {}},
      {QStringLiteral("https://dexscreener.com/robinhood/") + A, {}},
      {QStringLiteral("?token=") + A, {}},
      {QStringLiteral("ca:") + A, {M{A, "CA"}}},
      {A + QStringLiteral(" abcdef"), {}},
      {A + QStringLiteral(" 12345"), {M{A, "CA"}}},
      {A + QStringLiteral(" x123456"), {M{A, "CA"}}},
      {A + QString(QChar(0x200B)) + QStringLiteral("123456"), {}},
      {QStringLiteral("0x") + QString(64, u'a') + u' ' + A, {}},
      {QStringLiteral("0x") + QString(32, u'a') + u' ' + QString(32, u'b') + u' ' + A, {}},
      {QStringLiteral("my seed is ") + A, {}},
      {QStringLiteral("Mnemonic ") + A, {}},
      {QStringLiteral("recovery phrase ") + A, {}},
      {QStringLiteral("privatekey ") + A, {}},
      {QStringLiteral("сид-фраза ") + A, {}},
      {QStringLiteral("seeds ") + A, {M{A, "CA"}}},
      {A + u' ' + A, {M{A, "CA"}, M{A, "CA"}}},
      {QStringLiteral("$a: ") + A + QStringLiteral(" and $b: ") + B, {M{A, "$A"}, M{B, "$B"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.text), c.expected) << c.text.toStdString();
}

TEST(XContractsFinder, AsksTheVisibilityTestOfEachMatchAndStopsAt24) {
  QString text;
  for (int i = 0; i < 30; ++i) text += QStringLiteral("0x%1 ").arg(i + 1, 40, 16, QChar(u'0'));
  EXPECT_EQ(found(text).size(), 24);

  QList<AXRange> asked;
  const QString two = QStringLiteral("$x: ") + A + QStringLiteral(" then ") + B;
  const auto seen = XContracts::items(two, [&](AXRange r) {
    asked << r;
    return asked.size() == 2;  // the first is off screen
  });
  EXPECT_EQ(seen, (QList<DEXInput::Mention>{{B, "CA"}}));
  EXPECT_EQ(asked, (QList<AXRange>{{4, 42}, {52, 42}}));
}

TEST(XContractsFinder, MeasuresTheWindowsInCharactersAndTheTextInBytes) {
  // The ticker counts while its "$" lies within the 100 characters before the address.
  EXPECT_EQ(found(QStringLiteral("$pepe") + QString(95, u' ') + A).first().label, "$PEPE");
  EXPECT_EQ(found(QStringLiteral("$pepe") + QString(96, u' ') + A).first().label, "CA");
  // A slash in the word before skips the address while it lies within those 100 characters; a
  // family emoji is one character of eight UTF-16 units.
  QString family = QStringLiteral("👨‍👩‍👧");
  QString glued99, glued100;
  for (int i = 0; i < 99; ++i) glued99 += family;
  glued100 = glued99 + family;
  EXPECT_TRUE(found(u'/' + glued99 + A).isEmpty());
  EXPECT_EQ(found(u'/' + glued100 + A).size(), 1);

  const QString fill = A + u' ';
  QString big = fill;
  while (big.size() < 16384) big += u'z';
  big.truncate(16384);
  EXPECT_EQ(found(big).size(), 1);
  EXPECT_TRUE(found(big + u'z').isEmpty());
}

}  // namespace
