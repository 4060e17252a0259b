/*
 * Checks the lookup of interface texts, the filling of placeholders and the choice of language and
 * locale. The lookup tests rely on no table being installed, apart from one that builds a German
 * table with lrelease, installs it and deletes it again. That test's order matters: it looks the
 * same key up before, during and after the table's life. Checks that need lrelease or a certain
 * system locale are passed over where it is absent.
 */
#include "platform/Translation.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

TEST(Translation, MissingKeysComeBackUnchanged) {
  for (const QString& key :
       {QStringLiteral("Connect %@"), QStringLiteral("Show events"), QStringLiteral("Ünïcødé · ⌥⇧D")})
    EXPECT_EQ(tr(key), key);
  // The shortcut is joined on after the lookup, so the key itself must not contain it.
  EXPECT_EQ(tr(QStringLiteral("Find token on screen")) + QStringLiteral("   ⌥⇧D"),
            QStringLiteral("Find token on screen   ⌥⇧D"));
}

TEST(Translation, KeysThatNameASentenceReadAsOneInEnglish) {
  for (const char* key : {"Top notice", "Provider notice", "Post link hint", "Deletion notice", "DEX drop hint",
                          "Hover privacy", "Window privacy"}) {
    // These keys are labels rather than texts, so English too needs a replacement; getting the key
    // back would put the bare label on screen.
    const QString shown = tr(QString::fromUtf8(key));
    EXPECT_NE(shown, QString::fromUtf8(key));
    EXPECT_TRUE(shown.endsWith(u'.')) << shown;
  }
}

// A table made by Qt's own release tool from one entry.
bool makeTable(const QString& folder, const QString& language) {
  QString lrelease = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease");
  // Qt's own tool folder comes first and PATH is the fallback; an empty result from both makes the
  // function return false.
  if (!QFileInfo(lrelease).isExecutable()) lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
  if (lrelease.isEmpty()) return false;
  const QString source = folder + QStringLiteral("/veltrax_") + language + QStringLiteral(".ts");
  QFile ts(source);
  if (!ts.open(QIODevice::WriteOnly)) return false;
  // The source text has to equal the key the test looks up, letter for letter, or the table would
  // hold no match.
  ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"" +
           language.toUtf8() +
           "\"><context><name>Veltrax</name><message><source>Show events</source>"
           "<translation>Termine zeigen</translation></message></context></TS>\n");
  // Closing flushes the text to disk before lrelease, a separate process, opens the file.
  ts.close();
  QProcess process;
  process.start(lrelease, {QStringLiteral("-silent"), source});
  // lrelease puts its output beside the source under the same base name: veltrax_de.ts gives
  // veltrax_de.qm. The file is checked too, besides the exit code.
  return process.waitForFinished(10000) && process.exitCode() == 0 &&
         QFileInfo::exists(folder + QStringLiteral("/veltrax_") + language + QStringLiteral(".qm"));
}

TEST(Translation, ATableInstalledAfterEarlyLookupsStillTranslates) {
  EXPECT_EQ(tr("Show events"), "Show events");  // looked up before any table is in place
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  if (!makeTable(dir.path(), "de")) GTEST_SKIP() << "lrelease is not installed";

  QTranslator* table = installTranslation("de", dir.path());
  ASSERT_TRUE(table);
  EXPECT_EQ(tr("Show events"), "Termine zeigen");
  // A key the installed table lacks still comes back as it is.
  EXPECT_EQ(tr("Connect %@"), "Connect %@");
  delete table;  // leaves the application
  EXPECT_EQ(tr("Show events"), "Show events");

  EXPECT_FALSE(installTranslation("en", dir.path()));  // English needs no table
  EXPECT_FALSE(installTranslation("fr", dir.path()));  // none shipped
}

TEST(Translation, FillReplacesPlaceholdersInOrderWithoutReexpanding) {
  EXPECT_EQ(fill("Connect %@", {"Chrome"}), "Connect Chrome");
  // The first placeholder takes the value "%@" and the second takes "2". Scanning the result again
  // from the start would give "2 of %@" instead.
  EXPECT_EQ(fill("%@ of %@", {"%@", "2"}), "%@ of 2");
  // With too few values the remaining placeholders stay; surplus values, as in the next line, are
  // dropped.
  EXPECT_EQ(fill("%@ and %@", {"one"}), "one and %@");
  EXPECT_EQ(fill("none", {"x"}), "none");
}

// The interface language stays English while no table ships; the user's figures are their own.
TEST(Translation, TheUsersLocaleIsTheNumericOneOfTheEnvironment) {
  {
    ScopedLocale german("de_DE.UTF-8");
    if (!german.ok) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(userLocale(), "de_DE");
    EXPECT_EQ(appLanguage(), "en");
  }
  // These locale names carry no language, so English stands in; a name this system does not have
  // is passed over.
  for (const char* plain : {"C", "POSIX", "C.UTF-8"}) {
    ScopedLocale c(plain);
    if (c.ok) {
      EXPECT_EQ(userLocale(), "en") << plain;
    }
  }
}

TEST(Translation, PreferredLocalization) {
  struct Case {
    QStringList offered, preferred;
    QString expected;
  };
  // The user's order decides: "en-US" before "de" gives "en". A region falls back to its language,
  // so "de-CH" finds "de", while an exact "pt-BR" is taken as such. With no match at all the
  // result here is "en".
  for (const Case& c : {Case{{"en"}, {}, "en"}, Case{{"en"}, {"de-DE"}, "en"},
                        Case{{"en", "de"}, {"fr", "de-CH"}, "de"}, Case{{"en", "pt-BR", "pt"}, {"pt-BR"}, "pt-BR"},
                        Case{{"en", "de"}, {"en-US", "de"}, "en"}, Case{{"en", "ar"}, {"ar_EG"}, "ar"}})
    EXPECT_EQ(preferredLocalization(c.offered, c.preferred), c.expected) << c.preferred;
}

TEST(Translation, Direction) {
  EXPECT_TRUE(isRightToLeft("ar"));
  EXPECT_TRUE(isRightToLeft("he"));
  EXPECT_FALSE(isRightToLeft("en"));
  EXPECT_FALSE(isRightToLeft("ja"));
  // The app ships no translation, so it runs in English.
  EXPECT_EQ(appLanguage(), "en");
  // Only the language part is compared, as the locale's name may carry a region after it.
  EXPECT_EQ(appLocale().name().left(2), "en");
  EXPECT_FALSE(isRTL());
}

}  // namespace
