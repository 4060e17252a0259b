#include "platform/Translation.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(Translation, MissingKeysComeBackUnchanged) {
  for (const QString& key : {QStringLiteral("Connect %@"), QStringLiteral("Show events"), QStringLiteral("Ünïcødé · ⌥⇧D")})
    EXPECT_EQ(tr(key), key);
  EXPECT_EQ(tr(QStringLiteral("Find token on screen")) + QStringLiteral("   ⌥⇧D"),
            QStringLiteral("Find token on screen   ⌥⇧D"));
}

TEST(Translation, FillReplacesPlaceholdersInOrderWithoutReexpanding) {
  EXPECT_EQ(fill("Connect %@", {"Chrome"}), "Connect Chrome");
  EXPECT_EQ(fill("%@ of %@", {"%@", "2"}), "%@ of 2");
  EXPECT_EQ(fill("%@ and %@", {"one"}), "one and %@");
  EXPECT_EQ(fill("none", {"x"}), "none");
}

TEST(Translation, PreferredLocalization) {
  struct Case {
    QStringList offered, preferred;
    QString expected;
  };
  for (const Case& c : {Case{{"en"}, {}, "en"}, Case{{"en"}, {"de-DE"}, "en"}, Case{{"en", "de"}, {"fr", "de-CH"}, "de"},
                        Case{{"en", "pt-BR", "pt"}, {"pt-BR"}, "pt-BR"}, Case{{"en", "de"}, {"en-US", "de"}, "en"},
                        Case{{"en", "ar"}, {"ar_EG"}, "ar"}})
    EXPECT_EQ(preferredLocalization(c.offered, c.preferred), c.expected) << c.preferred;
}

TEST(Translation, Direction) {
  EXPECT_TRUE(isRightToLeft("ar"));
  EXPECT_TRUE(isRightToLeft("he"));
  EXPECT_FALSE(isRightToLeft("en"));
  EXPECT_FALSE(isRightToLeft("ja"));
  // The app ships no translation, so it runs in English.
  EXPECT_EQ(appLanguage(), "en");
  EXPECT_EQ(appLocale().name().left(2), "en");
  EXPECT_FALSE(isRTL());
}

}  // namespace
