// Every menu the app shows in the panel's one dark look: the rows' menus, menus Qt builds for text
// fields, and a menu made anywhere else, once the look is installed.
#include "panel/PanelFixture.h"
#include "ui/MenuLook.h"
#include "ui/Theme.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The menu as it is about to pop up: polished, and its ground as drawn.
void expectTheLook(QMenu& menu, const char* which) {
  menu.ensurePolished();
  EXPECT_EQ(menu.styleSheet(), MenuLook::styleSheet()) << which;
  EXPECT_EQ(menu.font().pixelSize(), 13) << which;
  menu.resize(menu.sizeHint());
  const QImage picture = menu.grab().toImage();
  // Inside the border, in the padding above the first item.
  EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, 2)), tile()) << which;
}

TEST(MenuLook, EveryMenuTakesTheDarkLook) {
  MenuLook::install();
  MenuLook::install();  // once only: a second filter would do the work twice

  PanelFixture p;
  Model& m = p.model();
  m.apps = QList<Item>{p.app(QStringLiteral("Notes"))};
  Switcher* switcher = p.show().findChild<Switcher*>();
  ASSERT_TRUE(switcher && switcher->rowAt(0));
  std::unique_ptr<QMenu> row(switcher->rowAt(0)->menu());
  ASSERT_TRUE(row);
  expectTheLook(*row, "a row's menu");

  QLineEdit field;
  field.setText(QStringLiteral("0xabc"));
  std::unique_ptr<QMenu> edit(field.createStandardContextMenu());
  expectTheLook(*edit, "a text field's edit menu");

  QMenu free;
  free.addAction(QStringLiteral("Quit"));
  expectTheLook(free, "a menu without a parent");

  // The look names only theme colours.
  for (const QColor& c : {tile(), paper(), chip(), fade()})
    EXPECT_TRUE(MenuLook::styleSheet().contains(c.name())) << c.name().toStdString();
}

}  // namespace
