/*
 * Builds a small tree of desktop entry files and programs, then checks how the index reads them
 * and finds the entry for a window or process. The fixture writes the files in SetUp, before a
 * test constructs DesktopEntries, because the index is a snapshot that changes only on rebuild.
 * Lookups go by window class, then instance, then executable, and the first data folder wins over
 * the second. The tests after the fixture's check Exec parsing and the executable of a process on
 * plain inputs.
 */
#include "platform/DesktopEntries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Two data folders, the user's masking the system's, with entries for every lookup rule and
// files that must not count as entries.
class DesktopEntriesFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    home = root.filePath("home");
    system = root.filePath("system");
    bin = root.filePath("bin");
    QDir().mkpath(bin);
    makeExecutable(bin + "/real-tool");
    // The entry link.desktop names this link while a lookup gives the real file, so a match needs
    // links to be resolved.
    QFile::link(bin + "/real-tool", bin + "/tool-link");
    makeExecutable(bin + "/My Tool");
    makeExecutable(bin + "/wrapped");
    makeExecutable(bin + "/unset-wrapped");

    // Both folders hold the same relative path and thus the same id. The user's file wins and has
    // no StartupWMClass, so the class in the system's file must not be found.
    write(home, "override.desktop", "[Desktop Entry]\nType=Application\nName=Override Home\nHidden=true\n");
    write(system, "override.desktop",
          "[Desktop Entry]\nType=Application\nName=Override System\nStartupWMClass=OverrideClass\n");
    // The class "toolkit" fits this entry by StartupWMClass and the next one by id, so the pair
    // shows which rule comes first.
    write(system, "wmclass.desktop", "[Desktop Entry]\nType=Application\nName=By Class\nStartupWMClass=ToolKit\n");
    write(system, "toolkit.desktop", "[Desktop Entry]\nType=Application\nName=By ID\n");
    // Folder separators turn into dashes in the id: vendor/sub/editor.desktop becomes
    // vendor-sub-editor.desktop.
    write(system, "vendor/sub/editor.desktop", "[Desktop Entry]\nType=Application\nName=Editor\n");
    write(system, "link.desktop", "[Desktop Entry]\nType=Application\nName=Link\nExec=" + bin + "/tool-link %u\n");
    write(system, "quoted.desktop",
          "[Desktop Entry]\nType=Application\nName=Quoted\nExec=\"" + bin + "/My Tool\" --open %U\n");
    write(system, "envwrap.desktop",
          "[Desktop Entry]\nType=Application\nName=Wrapped\nExec=env GDK_BACKEND=x11 " + bin + "/wrapped %F\n");
    // The program is found by stepping over env's own words: -u takes the next word, --chdir=/tmp
    // carries its value, and A=1 is an assignment, which leaves unset-wrapped.
    write(system, "envoptions.desktop",
          "[Desktop Entry]\nType=Application\nName=Options\nExec=env -u GTK_MODULES --chdir=/tmp A=1 " + bin +
              "/unset-wrapped %F\n");
    write(system, "nodisplay.desktop",
          "[Desktop Entry]\nType=Application\nName=Quiet\nNoDisplay=true\nStartupWMClass=QuietClass\n");
    // One file gathers what the reader has to bear: CRLF line ends, a comment, blank lines, spaces
    // around '=', an escaped space and a line without a key. The later group repeats Name and
    // StartupWMClass, and its values must not replace the first ones.
    write(system, "robust.desktop",
          "# comment\r\n\r\n[Desktop Entry]\r\nType = Application\r\nName=Robust\\sOne\r\nnot a key line\r\n"
          "StartupWMClass=RobustClass\r\n[Desktop Action new]\r\nName=Wrong\r\nStartupWMClass=WrongClass\r\n");
    write(system, "localized.desktop",
          "[Desktop Entry]\nType=Application\nName[de]=Deutsch\nName=Plain\nName[de_AT]=Oesterreich\n"
          "Name[sr@latin]=Latinica\n");
    // Not entries.
    write(system, "nogroup.desktop", "Type=Application\nName=No Group\nStartupWMClass=NoGroup\n");
    write(system, "link-type.desktop", "[Desktop Entry]\nType=Link\nName=A Link\nStartupWMClass=LinkType\n");
    write(system, "noname.desktop", "[Desktop Entry]\nType=Application\nStartupWMClass=NoName\n");
    write(system, "othergroup.desktop", "[Other]\nType=Application\nName=Other\nStartupWMClass=OtherGroup\n");
    // Written as raw bytes, since text that passes through QString and toUtf8 could not contain
    // this invalid UTF-8.
    writeBytes(system + "/applications/badutf8.desktop",
               "[Desktop Entry]\nType=Application\nName=Bad \xff\xfe\nStartupWMClass=BadUtf8\n");
    // The content would make a valid entry, so only the file's suffix can keep it out.
    write(system, "notes.txt", "[Desktop Entry]\nType=Application\nName=Text\nStartupWMClass=TextFile\n");
    // An unterminated quote loses the program, not the entry.
    write(system, "unterminated.desktop",
          "[Desktop Entry]\nType=Application\nName=Open Quote\nExec=\"" + bin + "/real-tool\n");
  }

  void write(const QString& dataDir, const QString& relative, const QString& text) {
    writeBytes(dataDir + "/applications/" + relative, text.toUtf8());
  }
  void writeBytes(const QString& path, const QByteArray& bytes) {
    // Opening a file does not create its folders, and an entry may lie in subfolders of
    // applications.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A fatal check returns from this helper only, so SetUp goes on after a failure here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void makeExecutable(const QString& path) {
    writeBytes(path, "#!/bin/sh\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // The temporary folder may itself be reached through a link, so the expected path is resolved
  // the same way. A missing file gives an empty path.
  QString canonical(const QString& path) const { return QFileInfo(path).canonicalFilePath(); }

  QTemporaryDir root;
  QString home, system, bin;
};

TEST_F(DesktopEntriesFixture, MatchesInPrecedenceOrder) {
  // The order of the folders is their precedence: home comes first and masks system.
  DesktopEntries entries({home, system}, {});
  struct Case {
    const char* label;
    QString wmClass, instance, executable;
    QString id;  // empty: no entry
  };
  // The classes "x" and "y" fit no entry, so those rows can match only by executable. "ToolKit"
  // together with the path of My Tool fits two entries, and the class decides.
  const Case cases[] = {
      {"StartupWMClass without letter case beats an id", "toolkit", "", "", "wmclass.desktop"},
      {"StartupWMClass beats the executable", "ToolKit", "", bin + "/My Tool", "wmclass.desktop"},
      {"id of a subfolder entry, by class", "Vendor-Sub-Editor", "", "", "vendor-sub-editor.desktop"},
      {"id by instance when the class fits nothing", "Nothing", "VENDOR-SUB-EDITOR", "", "vendor-sub-editor.desktop"},
      {"the user's Hidden entry masks the system's class", "OverrideClass", "", "", ""},
      {"the masking entry is still found by id", "Override", "", "", "override.desktop"},
      {"NoDisplay entries are found", "QuietClass", "", "", "nodisplay.desktop"},
      {"only the [Desktop Entry] group counts", "RobustClass", "", "", "robust.desktop"},
      {"keys of later groups are ignored", "WrongClass", "", "", ""},
      {"executable through a symlinked program", "x", "y", canonical(bin + "/real-tool"), "link.desktop"},
      {"quoted program with a space", "x", "y", bin + "/My Tool", "quoted.desktop"},
      {"program behind env", "x", "y", bin + "/wrapped", "envwrap.desktop"},
      {"program behind env's options", "x", "y", bin + "/unset-wrapped", "envoptions.desktop"},
      {"unknown executable", "x", "y", bin + "/missing", ""},
      {"nothing to match on", "", "", "", ""},
  };
  for (const Case& c : cases) {
    const auto entry = entries.match(c.wmClass, c.instance, c.executable);
    // No match is turned into an empty id, so one column can hold both outcomes.
    EXPECT_EQ(entry ? entry->id : QString(), c.id) << c.label;
  }
  const auto masking = entries.match("Override", "", "");
  ASSERT_TRUE(masking);
  // The id is the same for both files, so only the path tells which of them was kept.
  EXPECT_EQ(masking->path, QFileInfo(home + "/applications/override.desktop").absoluteFilePath());
}

TEST_F(DesktopEntriesFixture, IndexesOnlyWellFormedApplicationEntries) {
  DesktopEntries entries({home, system}, {});
  QStringList ids;
  for (const DesktopEntry& e : entries.all()) ids << e.id;
  // Sorted so that the comparison does not depend on the order in which the folders are read.
  ids.sort();
  // The override appears once although both folders have it, and the Hidden and NoDisplay entries
  // are still indexed.
  EXPECT_EQ(ids,
            QStringList({"envoptions.desktop", "envwrap.desktop", "link.desktop", "localized.desktop",
                         "nodisplay.desktop", "override.desktop", "quoted.desktop", "robust.desktop", "toolkit.desktop",
                         "unterminated.desktop", "vendor-sub-editor.desktop", "wmclass.desktop"}));

  QStringList listed;
  for (const DesktopEntry& e : entries.listed()) listed << e.id;
  // listed leaves out NoDisplay and Hidden entries, which match and byID can still find.
  EXPECT_FALSE(listed.contains("nodisplay.desktop"));
  EXPECT_FALSE(listed.contains("override.desktop"));
  EXPECT_TRUE(listed.contains("toolkit.desktop"));

  const auto robust = entries.byID("robust.desktop");
  ASSERT_TRUE(robust);
  EXPECT_EQ(robust->name, "Robust One");
  EXPECT_EQ(entries.byID("unterminated.desktop")->program, QString());
}

// The name goes from the exact locale to the more general one. de_AT has its own; de_CH falls back
// to de; sr_RS@latin drops the country but keeps the modifier and finds sr@latin; fr_FR has none
// and gets the plain Name. The encoding after the dot plays no part.
TEST_F(DesktopEntriesFixture, PicksTheNameForTheLocale) {
  const std::pair<QString, QString> cases[] = {
      {"de_AT.UTF-8", "Oesterreich"}, {"de_CH.UTF-8", "Deutsch"}, {"de", "Deutsch"},
      {"sr_RS@latin", "Latinica"},    {"fr_FR", "Plain"},         {"", "Plain"},
  };
  for (const auto& [locale, name] : cases) {
    // The locale is fixed when the index is built, so each case needs an index of its own.
    DesktopEntries entries({system}, locale);
    EXPECT_EQ(entries.byID("localized.desktop")->name, name) << locale.toStdString();
  }
}

TEST_F(DesktopEntriesFixture, LaunchesEnvAsWritten) {
  DesktopEntries entries({home, system}, {});
  // Matching looks past env to the real program, but a launch has to keep env with its options and
  // assignments, or the program would start in a different environment. Only the field code %F is
  // dropped.
  EXPECT_EQ(DesktopEntries::launchCommand(*entries.byID("envoptions.desktop")),
            QStringList({"env", "-u", "GTK_MODULES", "--chdir=/tmp", "A=1", bin + "/unset-wrapped"}));
}

TEST_F(DesktopEntriesFixture, KeepsItsIndexUntilRebuilt) {
  DesktopEntries entries({home, system}, {});
  EXPECT_FALSE(entries.match("LateClass", "", ""));
  write(home, "late.desktop", "[Desktop Entry]\nType=Application\nName=Late\nStartupWMClass=LateClass\n");
  // The file exists by now, but a lookup that finds nothing must not read the folders again; only
  // rebuild does.
  EXPECT_FALSE(entries.match("LateClass", "", ""));
  entries.rebuild();
  EXPECT_EQ(entries.match("LateClass", "", "")->id, "late.desktop");
}

// Exec is unquoted first, and if the program is env, its arguments are read as env would read them
// until a word is left that is neither option nor assignment. No such word, or arguments env would
// refuse, gives none.
TEST(DesktopEntriesExec, FindsTheProgramWord) {
  // In "-iu NAME", i takes no value and u takes the next word. After an assignment options are
  // over, so "env A=1 -u tool" runs "-u". Long options may be shortened while they stay unique:
  // --uns is accepted, but --i fits both --ignore-environment and --ignore-signal. The text after
  // -S is split once more with env's own quoting, where "\_" in double quotes is a space, "\c"
  // drops the rest, and a variable needs braces.
  const std::pair<QString, std::optional<QString>> cases[] = {
      {"firefox %u", "firefox"},
      {"  spaced\targ", "spaced"},
      {"\"/opt/My App/run\" --x %F", "/opt/My App/run"},
      {R"("/opt/a\"b\\c\$d\`e" %f)", R"(/opt/a"b\c$d`e)"},
      {"/opt/percent%%sign %U", "/opt/percent%sign"},
      {"env A=1 B=2 tool --flag", "tool"},
      {"env A=1", std::nullopt},
      // env's options, with their values apart, joined, or after '='.
      {"env -u NAME tool", "tool"},
      {"/usr/bin/env -uNAME -i tool", "tool"},
      {"env -iu NAME -0 -v tool", "tool"},
      {"env -C /tmp A=1 tool", "tool"},
      {"env --unset=NAME --chdir /tmp --ignore-environment tool", "tool"},
      {"env --unset NAME --null --debug tool", "tool"},
      {"env --uns=NAME --ch /tmp tool", "tool"},
      {"env --block-signal --default-signal=INT --ignore-signal --list-signal-handling tool", "tool"},
      {"env -- A=1 tool", "tool"},
      {"env -u NAME -- -dash", "-dash"},
      {"env - A=1 tool", "tool"},
      {"env -i env -u NAME tool", "tool"},
      {"env A=1 -u tool", "-u"},
      {R"(env -S "A=1 tool --x")", "tool"},
      {R"(env "-S-u NAME tool")", "tool"},
      {R"(env --split-string="'/opt/my tool' x")", "/opt/my tool"},
      {R"(env -S "\"/opt/a\\_b\" # comment")", "/opt/a b"},
      {R"(env -S "# only a comment")", std::nullopt},
      {R"(env -S "tool\c ignored")", "tool"},
      {R"(env -S "${HOME}/tool")", qEnvironmentVariable("HOME") + "/tool"},
      // What env refuses or runs nothing for.
      {"env -u", std::nullopt},
      {"env -x tool", std::nullopt},
      {"env --i tool", std::nullopt},
      {"env --null=1 tool", std::nullopt},
      {"env --help tool", std::nullopt},
      {"env -u NAME", std::nullopt},
      {R"(env -S "'open")", std::nullopt},
      {R"(env -S "$HOME/tool")", std::nullopt},
      {"\"/opt/unterminated --x", std::nullopt},
      {"", std::nullopt},
      {"%U", std::nullopt},
  };
  for (const auto& [exec, program] : cases) EXPECT_EQ(DesktopEntries::execProgram(exec), program) << exec.toStdString();
}

TEST(DesktopEntriesProcess, ResolvesOurOwnExecutable) {
  EXPECT_EQ(DesktopEntries::executableOfProcess(QCoreApplication::applicationPid()),
            QCoreApplication::applicationFilePath());
  // Process 0 has no executable to read, and the answer is an empty path.
  EXPECT_EQ(DesktopEntries::executableOfProcess(0), QString());
}

}  // namespace
