/*
 * Checks which drags the app accepts and what it reads from them. A drag passes through two
 * stages: DropRule judges the offered actions and the mime data, then turns the data into
 * PasteboardContents, from which DEXInput::dropped picks a profile, post or token. The tests drive
 * both stages with hand-built QMimeData, so a refusal and an accepted drag that reads as nothing
 * are told apart. The last test repeats this over the sets of formats that browsers, file managers
 * and editors offer.
 */
#include "model/DEXInput.h"
#include "support/QtPrinters.h"
#include "ui/DropRule.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Mozilla's link form is UTF-16.
QByteArray utf16(const QString& text) {
  // QString stores 16-bit units, hence two bytes for each. The bytes come in the machine's own
  // order, with no byte order mark or terminator.
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// Copy wins wherever it is offered, and link is the second choice. A move would let the source
// delete its data after the drop, so a drag offering only that is ignored.
TEST(DropRule, TakesCopyOrLinkAndNeverMove) {
  EXPECT_EQ(DropRule::operation(Qt::CopyAction | Qt::LinkAction), Qt::CopyAction);
  EXPECT_EQ(DropRule::operation(Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  EXPECT_EQ(DropRule::operation(Qt::LinkAction | Qt::MoveAction), Qt::LinkAction);
  EXPECT_EQ(DropRule::operation(Qt::MoveAction), Qt::IgnoreAction);
  EXPECT_EQ(DropRule::operation(Qt::IgnoreAction), Qt::IgnoreAction);

  QMimeData text;
  text.setText(QStringLiteral("@alice"));
  EXPECT_EQ(DropRule::decide(&text, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  // Acceptable text does not rescue a drag whose actions are refused; both conditions must hold.
  EXPECT_EQ(DropRule::decide(&text, Qt::MoveAction), Qt::IgnoreAction);
  // Missing mime data is ignored, not dereferenced.
  EXPECT_EQ(DropRule::decide(nullptr, Qt::CopyAction), Qt::IgnoreAction);
}

// Covers the contents alone, through acceptable(), and then what the accepted contents are read
// as.
TEST(DropRule, TakesLinksAndTextButNeverFilesOrTheClipboard) {
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile("/home/u/notes.txt")});
  // The drag also carries plain text, which would be acceptable by itself, so the refusal has to
  // come from the file URL.
  file.setText(QStringLiteral("file:///home/u/notes.txt"));
  EXPECT_FALSE(DropRule::acceptable(file));
  EXPECT_EQ(DropRule::decide(&file, Qt::CopyAction), Qt::IgnoreAction);
  // The pasteboard yields no input either, even when it is read without asking acceptable() first.
  EXPECT_EQ(DEXInput::dropped(DropRule::pasteboard(file)), std::nullopt);

  // A file among several links refuses the whole drag.
  QMimeData mixed;
  // The web link stands first, so a check of the first URL alone would let this drag through.
  mixed.setUrls({QUrl("https://x.com/a"), QUrl::fromLocalFile("/tmp/a.desktop")});
  EXPECT_FALSE(DropRule::acceptable(mixed));

  QMimeData image;
  // An image with neither a link nor text leaves nothing to read.
  image.setImageData(QImage(2, 2, QImage::Format_RGB32));
  EXPECT_FALSE(DropRule::acceptable(image));

  QMimeData link;
  link.setData("text/uri-list", "https://x.com/Alice\r\n");
  // This form holds the URL, a line break and the link's title. The title is what comes back below
  // as the item's urlName.
  link.setData("_NETSCAPE_URL", "https://x.com/Alice\n@alice");
  link.setText(QStringLiteral("https://x.com/Alice"));
  EXPECT_TRUE(DropRule::acceptable(link));
  const PasteboardContents board = DropRule::pasteboard(link);
  // Three formats describe one link and must give one item. The assertion also guards the index on
  // the next line.
  ASSERT_EQ(board.items.size(), 1);
  EXPECT_EQ(board.items[0].string(PasteboardContents::urlName), QStringLiteral("@alice"));
  EXPECT_EQ(DEXInput::dropped(board), DEXInput::profile("Alice"));

  PasteboardContents general = board;
  // The copy differs from the accepted board in this flag alone, so the refusal must come from it.
  general.general = true;
  EXPECT_FALSE(DropRule::acceptable(general));

  QMimeData two;
  // Separate links stay separate items, unlike the several formats of one link above.
  two.setUrls({QUrl("https://x.com/a"), QUrl("https://x.com/b")});
  EXPECT_EQ(DropRule::pasteboard(two).items.size(), 2);
  EXPECT_TRUE(DropRule::acceptable(two));

  QMimeData rich;
  // No plain text accompanies the rich text, so the token address has to be found in the RTF
  // itself.
  rich.setData("text/rtf", "{\\rtf1 CA: 0x0bd7d308f8e1639fab988df18a8011f41eacad73}");
  EXPECT_TRUE(DropRule::acceptable(rich));
  EXPECT_EQ(DEXInput::dropped(DropRule::pasteboard(rich)),
            DEXInput::token("0x0bd7d308f8e1639fab988df18a8011f41eacad73"));
}

// The data as each client offers it, format by format, as the box sees it over XDND.
TEST(DropRule, FileLinksAreRefusedInEveryClientsShapeAndWebLinksTaken) {
  const QString profile = QStringLiteral("https://x.com/Alice");
  const QString file = QStringLiteral("file:///tmp/notes.txt");
  struct Case {
    const char* name;
    // Format name and raw bytes, in the order in which they are set on the mime data.
    QList<QPair<QString, QByteArray>> formats;
    std::optional<DEXInput> dropped;  // nothing: the drag is refused
  };
  const QList<Case> cases{
      {"Chromium, a link on a web page",
       {{"text/uri-list", profile.toUtf8()},
        {"text/plain", profile.toUtf8()},
        {"_NETSCAPE_URL", (profile + "\nAlice").toUtf8()},
        {"chromium/x-renderer-taint", "http://127.0.0.1:8080"},
        {"text/html", "<a href=\"https://x.com/Alice\">Alice</a>"}},
       DEXInput::profile("Alice")},
      {"Chromium, a post link",
       {{"text/uri-list", "https://x.com/bob/status/1790000000000000001"},
        {"text/plain", "https://x.com/bob/status/1790000000000000001"}},
       DEXInput::post("bob", "1790000000000000001")},
      // A web page may not hand out a file's URL: Chromium writes its stand-in and the URL as text.
      {"Chromium, a file link on a web page",
       {{"text/uri-list", "about:blank#blocked"},
        {"text/plain", file.toUtf8()},
        {"_NETSCAPE_URL", "about:blank#blocked\nnotes"},
        {"chromium/x-renderer-taint", "http://127.0.0.1:8080"},
        {"text/html", "<a href=\"file:///tmp/notes.txt\">notes</a>"}},
       std::nullopt},
      {"Chromium, a file link on a page of files",
       {{"text/uri-list", file.toUtf8()},
        {"text/plain", file.toUtf8()},
        {"_NETSCAPE_URL", (file + "\nnotes").toUtf8()}},
       std::nullopt},
      {"Firefox, a web link",
       {{"text/x-moz-url", utf16(profile + "\n@alice")},
        {"text/uri-list", profile.toUtf8()},
        {"text/plain", profile.toUtf8()}},
       DEXInput::profile("Alice")},
      {"Firefox, a file link",
       {{"text/x-moz-url", utf16(file + "\nnotes")}, {"text/uri-list", file.toUtf8()}, {"text/plain", file.toUtf8()}},
       std::nullopt},
      {"a browser's own link form alone, naming a file",
       {{"text/x-moz-url", utf16(file + "\nnotes")}, {"text/plain", "notes"}},
       std::nullopt},
      {"the stand-in in Netscape's form alone",
       {{"_NETSCAPE_URL", "about:blank#blocked\nnotes"}, {"text/plain", file.toUtf8()}},
       std::nullopt},
      {"a file manager's file",
       {{"x-special/gnome-icon-list", "file:///home/u/notes.txt\r\n"},
        {"text/uri-list", "file:///home/u/notes.txt\r\n"},
        {"text/plain", "/home/u/notes.txt"}},
       std::nullopt},
      {"KDE's file manager",
       {{"text/uri-list", "file:///home/u/notes.txt\r\n"},
        {"application/x-kde4-urilist", "file:///home/u/notes.txt\r\n"}},
       std::nullopt},
      {"text selected in an editor", {{"text/plain", "@alice"}}, DEXInput::profile("alice")},
  };
  // One expectation drives both checks: a case with an input must be accepted as a copy and read
  // as that input, and a case without one must be ignored. Move is offered too, so an accepted
  // case also shows that copy is preferred.
  for (const Case& c : cases) {
    QMimeData data;
    for (const auto& [format, bytes] : c.formats) data.setData(format, bytes);
    EXPECT_EQ(DropRule::decide(&data, Qt::CopyAction | Qt::MoveAction), c.dropped ? Qt::CopyAction : Qt::IgnoreAction)
        << c.name;
    // Refused data is not read further, since the refusal is the whole expectation there.
    if (c.dropped) {
      EXPECT_EQ(DEXInput::dropped(DropRule::pasteboard(data)), c.dropped) << c.name;
    }
  }

  // Text that merely reads as a file's URL is text: taken, and read as nothing.
  QMimeData typed;
  // Only text is set, with no URL list. The same string offered as a URL is refused in the cases
  // above.
  typed.setText(file);
  EXPECT_EQ(DropRule::decide(&typed, Qt::CopyAction), Qt::CopyAction);
  EXPECT_EQ(DEXInput::dropped(DropRule::pasteboard(typed)), std::nullopt);
}

}  // namespace
