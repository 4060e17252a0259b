/*
 * Checks how 0x addresses are pulled out of post text and then grouped over several posts.
 * PostAddress::extract takes one text and returns its distinct addresses; PostAddress::collect
 * takes posts and returns one entry per address with the posts that name it. In both, addresses
 * that differ only in letter case count as one, and the first spelling seen is kept.
 */
#include "scanner/PostAddress.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString a = QStringLiteral("0x2e8c31162b855a2ffa90f6f8634643ad6f111e18");
const QString b = QStringLiteral("0x1111111111111111111111111111111111111111");

TEST(PostAddress, ExtractsStandaloneAddressesOnce) {
  struct Case {
    QString text;
    QStringList found;
  };
  // An address is 0x and exactly 40 hex digits, so a.left(41), one digit short, and a + u'1', one
  // too many, give nothing. A letter or underscore touching it spoils it too. A prefix written 0X
  // comes back as 0x, while the digits keep their case.
  const Case cases[] = {
      {QString(), {}},
      {QStringLiteral("CA: ") + a + QStringLiteral(" and ") + (QStringLiteral("0x") + a.mid(2).toUpper()), {a}},
      {QStringLiteral("0X") + a.mid(2), {a}},
      {b + u',' + a, {b, a}},
      {QStringLiteral("x") + a, {}},
      {a + u'0', {}},
      {a + u'_', {}},
      {QStringLiteral("(") + a + u')', {a}},
      {QStringLiteral("0x") + a.mid(2).toUpper() + u' ' + a, {QStringLiteral("0x") + a.mid(2).toUpper()}},
      {a.left(41), {}},
      {a + u'1', {}},
      {QStringLiteral("$") + a + QStringLiteral(" https://x.io/") + b + QStringLiteral(" :") + a +
           QStringLiteral(" =") + b,
       {a, b}},
      {QStringLiteral("CA ") + a + u'.', {a}},
      {a + b, {}},
      {QStringLiteral("line\n") + a + QStringLiteral("\n"), {a}},
  };
  for (const Case& c : cases) EXPECT_EQ(PostAddress::extract(c.text), c.found) << c.text;
}

TEST(PostAddress, CollectsSourcesInFirstSeenOrder) {
  const XResult::Post p1{"1", 1.0, b + u' ' + a, false};
  const XResult::Post p2{"2", 2.0, (QStringLiteral("0x") + a.mid(2).toUpper()), false};
  // Repeats id 1, so p1 stays the source and this later text adds nothing.
  const XResult::Post again{"1", 3.0, QStringLiteral("other ") + a, false};
  const XResult::Post none{"3", 4.0, std::nullopt, false};
  const QList<PostAddress> got = PostAddress::collect({p1, p2, again, none});
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0].address, b);
  EXPECT_EQ(got[0].sources, QList<XResult::Post>{p1});
  EXPECT_EQ(got[1].address, a);
  EXPECT_EQ(got[1].sources, (QList<XResult::Post>{p1, p2}));
  EXPECT_EQ(got[1].id(), a.toLower());
  // One post naming an address twice is one source; no posts, no addresses.
  const XResult::Post twice{"4", 5.0, a + u' ' + a, false};
  EXPECT_EQ(PostAddress::collect({twice}).value(0).sources, QList<XResult::Post>{twice});
  EXPECT_TRUE(PostAddress::collect({}).isEmpty());
}

}  // namespace
