// The kit's slim scroll bar, and the check the views' tests make of their scroll views with it.
#include "support/ScrollBars.h"
#include "ui/ScrollPage.h"

#include <QScrollArea>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds each kind of scroll area on a page and asks stockScrollBars what it finds there. Only
// whether the list is empty is compared; its contents go into the failure message.
TEST(ScrollPage, TheSlimBarAndTheStockOne) {
  struct Case {
    const char* name;
    // Adds its widgets as children of the given page, which then owns and deletes them.
    std::function<void(QWidget&)> make;
    bool stock;
  };
  const Case cases[] = {
      {"a stock scroll area", [](QWidget& page) { new QScrollArea(&page); }, true},
      {"a stock one with its vertical bar off: the horizontal one may show",
       [](QWidget& page) { (new QScrollArea(&page))->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }, true},
      {"the kit's page", [](QWidget& page) { scrollPage(&page, 8); }, false},
      {"an area given the kit's bars", [](QWidget& page) { slimScrollBars(new QScrollArea(&page)); }, false},
      {"an area without bars",
       [](QWidget& page) {
         auto* area = new QScrollArea(&page);
         // Both policies must be off for the area to count as having no bars; the case with one
         // off is still reported.
         area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
       },
       false},
  };
  for (const Case& c : cases) {
    // A fresh page for each case keeps one case's bars out of the next one's result.
    QWidget page;
    c.make(page);
    EXPECT_EQ(!stockScrollBars(page).empty(), c.stock) << c.name << ": " << stockScrollBars(page);
  }
}

}  // namespace
