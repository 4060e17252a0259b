// A post's evidence: its marks and texts, and a card that never widens the page.
#include "scanner/PostEvidence.h"
#include "scanner/ScannerWidgets.h"
#include "support/QtPrinters.h"
#include "ui/Controls.h"

#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using Post = XResult::Post;

TEST(PostEvidence, MarksDateAndText) {
  const struct {
    Post post;
    bool deleted;
    PostEvidence shown;
  } cases[] = {
      // A repost carrying #ad is marked a repost only; "RT @" counts whatever the flag says.
      {{"1", 1'699'963'200, QStringLiteral("RT @bob: buy #ad"), false},
       false,
       {"1", false, true, false, "Nov 14, 2023", "#1", "RT @bob: buy #ad"}},
      {{"2", {}, QStringLiteral("new #AD."), {}}, true, {"2", true, false, true, "—", "#2", "new #AD."}},
      {{"3", {}, QStringLiteral("#adverts and x#ad"), true},
       false,
       {"3", false, true, false, "—", "#3", "#adverts and x#ad"}},
      {{"4", {}, QStringLiteral("#adverts and x#ad"), {}},
       false,
       {"4", false, false, false, "—", "#4", "#adverts and x#ad"}},
      // Markup stays text; no text reads "Unavailable".
      {{"5", 0, QStringLiteral("<b>x</b>"), {}}, false, {"5", false, false, false, "—", "#5", "<b>x</b>"}},
      {{"6", 1'699'963'200, {}, {}}, false, {"6", false, false, false, "Nov 14, 2023", "#6", "Unavailable"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PostEvidence::of(c.post, c.deleted, "en_US"), c.shown) << c.post.id.toStdString();
}

TEST(PostEvidence, ALongWordWrapsInsideTheCardAndTheTextIsWhole) {
  const QString run(2000, u'a');
  QWidget page;
  page.setFixedWidth(300);
  auto* layout = new QVBoxLayout(&page);
  QWidget* card = ScannerWidgets::evidence(
      PostEvidence{QString(400, u'9'), true, false, false, "—", '#' + QString(400, u'9'), run}, &page);
  layout->addWidget(card);
  page.show();
  page.adjustSize();
  EXPECT_LE(card->width(), 300);
  auto* text = card->findChild<QTextEdit*>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->toPlainText(), run);
  EXPECT_TRUE(text->isReadOnly());
  // Every line of the run shows: the body is as tall as its wrapped text.
  EXPECT_GT(text->height(), 10 * text->fontMetrics().lineSpacing());
  auto* number = card->findChild<ClampedText*>();
  ASSERT_TRUE(number);
  EXPECT_EQ(number->lines(number->width()).size(), 1);
}

}  // namespace
