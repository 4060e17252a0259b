#include "model/DEXInput.h"
#include "support/QtPrinters.h"
#include "ui/DropRule.h"

#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(DropRule, TakesCopyOrLinkAndNeverMove) {
  EXPECT_EQ(DropRule::operation(Qt::CopyAction | Qt::LinkAction), Qt::CopyAction);
  EXPECT_EQ(DropRule::operation(Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  EXPECT_EQ(DropRule::operation(Qt::LinkAction | Qt::MoveAction), Qt::LinkAction);
  EXPECT_EQ(DropRule::operation(Qt::MoveAction), Qt::IgnoreAction);
  EXPECT_EQ(DropRule::operation(Qt::IgnoreAction), Qt::IgnoreAction);

  QMimeData text;
  text.setText(QStringLiteral("@alice"));
  EXPECT_EQ(DropRule::decide(&text, Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
  EXPECT_EQ(DropRule::decide(&text, Qt::MoveAction), Qt::IgnoreAction);
  EXPECT_EQ(DropRule::decide(nullptr, Qt::CopyAction), Qt::IgnoreAction);
}

TEST(DropRule, TakesLinksAndTextButNeverFilesOrTheClipboard) {
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile("/home/u/notes.txt")});
  file.setText(QStringLiteral("file:///home/u/notes.txt"));
  EXPECT_FALSE(DropRule::acceptable(file));
  EXPECT_EQ(DropRule::decide(&file, Qt::CopyAction), Qt::IgnoreAction);
  EXPECT_EQ(DEXInput::dropped(DropRule::pasteboard(file)), std::nullopt);

  // A file among several links refuses the whole drag.
  QMimeData mixed;
  mixed.setUrls({QUrl("https://x.com/a"), QUrl::fromLocalFile("/tmp/a.desktop")});
  EXPECT_FALSE(DropRule::acceptable(mixed));

  QMimeData image;
  image.setImageData(QImage(2, 2, QImage::Format_RGB32));
  EXPECT_FALSE(DropRule::acceptable(image));

  QMimeData link;
  link.setData("text/uri-list", "https://x.com/Alice\r\n");
  link.setData("_NETSCAPE_URL", "https://x.com/Alice\n@alice");
  link.setText(QStringLiteral("https://x.com/Alice"));
  EXPECT_TRUE(DropRule::acceptable(link));
  const PasteboardContents board = DropRule::pasteboard(link);
  ASSERT_EQ(board.items.size(), 1);
  EXPECT_EQ(board.items[0].string(PasteboardContents::urlName), QStringLiteral("@alice"));
  EXPECT_EQ(DEXInput::dropped(board), DEXInput::profile("Alice"));

  PasteboardContents general = board;
  general.general = true;
  EXPECT_FALSE(DropRule::acceptable(general));

  QMimeData two;
  two.setUrls({QUrl("https://x.com/a"), QUrl("https://x.com/b")});
  EXPECT_EQ(DropRule::pasteboard(two).items.size(), 2);
  EXPECT_TRUE(DropRule::acceptable(two));

  QMimeData rich;
  rich.setData("text/rtf", "{\\rtf1 CA: 0x0bd7d308f8e1639fab988df18a8011f41eacad73}");
  EXPECT_TRUE(DropRule::acceptable(rich));
  EXPECT_EQ(DEXInput::dropped(DropRule::pasteboard(rich)),
            DEXInput::token("0x0bd7d308f8e1639fab988df18a8011f41eacad73"));
}

}  // namespace
