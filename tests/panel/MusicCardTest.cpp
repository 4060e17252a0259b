/*
 * Drives a MusicCard against a fake player and checks its labels, buttons, height and ground
 * colour. Clicks pass through the card to the model and end as entries in the fake's list of
 * sends, which a test answers by hand. Values set straight on the model are followed by render()
 * before the widgets are looked at.
 */
#include "model/ModelFixture.h"
#include "panel/Deck.h"
#include "panel/MusicCard.h"
#include "platform/Translation.h"
#include "platform/fake/FakeMediaPlayers.h"
#include "support/QtPrinters.h"
#include "ui/Controls.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Card : ::testing::Test {
  ModelFixture f;
  FakeMediaPlayers players;
  Model* m = nullptr;
  // The card is built on the deck and declared after it, so it is destroyed first.
  std::unique_ptr<Deck> deck;
  std::unique_ptr<MusicCard> card;

  void SetUp() override {
    f.music = &players;
    m = &f.make();
    deck = std::make_unique<Deck>(*m);
    card = std::make_unique<MusicCard>(*deck);
    card->resize(300, MusicCard::emptyHeight);
    card->show();
  }
  // isVisibleTo leaves out buttons that belong to the card's other state, so a size of 1 means
  // exactly one such button is on offer.
  QList<QAbstractButton*> named(const QString& name) const {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : card->findChildren<QAbstractButton*>())
      if (b->accessibleName() == name && b->isVisibleTo(card.get())) out << b;
    return out;
  }
  QStringList texts() const {
    QStringList out;
    for (QLabel* l : card->findChildren<QLabel*>())
      if (l->isVisibleTo(card.get())) out << l->text();
    return out;
  }
};

TEST_F(Card, TheEmptyStateConnectsAndItsKeysTurnTheFeederOn) {
  EXPECT_EQ(card->height(), MusicCard::emptyHeight);
  EXPECT_TRUE(texts().contains(::tr("Nothing Playing")));
  ASSERT_EQ(named(::tr("Connect Apple Music")).size(), 1);
  QTest::mouseClick(named(::tr("Connect Apple Music"))[0], Qt::LeftButton);
  EXPECT_TRUE(m->music.get());
  ASSERT_EQ(players.sends.size(), 1u);
  EXPECT_EQ(players.sends[0].command, PlayerCommand::none);
  players.answer(PlayerReply{});
  EXPECT_EQ(players.opened.size(), 1) << "nothing plays: the app opens";
  card->render();
  EXPECT_EQ(named(::tr("Open Apple Music")).size(), 1);

  // The answered read has left the list, so the single send below is the click's own: it turns
  // music on and carries "next" instead of a plain read.
  m->music = false;
  QTest::mouseClick(named(::tr("Next track"))[0], Qt::LeftButton);
  EXPECT_TRUE(m->music.get());
  ASSERT_EQ(players.sends.size(), 1u);
  EXPECT_EQ(players.sends[0].command, PlayerCommand::next);
}

TEST_F(Card, NowPlayingShowsTheTrackItsTimesAndThePauseKey) {
  m->track = QString("<b>Intro</b>");
  m->artist = QString("Band");
  // The time left is 200 - 65.9 = 134.1 s, shown as -2:14. Cutting the fraction before subtracting
  // would give 135 s and -2:15.
  m->elapsed = 65.9;
  m->duration = 200;
  m->playing = true;
  card->render();
  EXPECT_EQ(card->height(), MusicCard::playingHeight);
  const QStringList shown = texts();
  for (const char* t : {"<b>Intro</b>", "Band", "1:05", "-2:14"})
    EXPECT_TRUE(shown.contains(t)) << t << " in " << shown.join('|').toStdString();
  // The title holds markup on purpose: a label that detected rich text would show a bold Intro
  // instead of the tags.
  for (QLabel* l : card->findChildren<QLabel*>()) EXPECT_EQ(l->textFormat(), Qt::PlainText);
  ASSERT_EQ(named(::tr("Play / pause in Music")).size(), 1);
  QTest::mouseClick(named(::tr("Play / pause in Music"))[0], Qt::LeftButton);
  ASSERT_EQ(players.sends.size(), 1u);
  EXPECT_EQ(players.sends[0].command, PlayerCommand::playPause);
  QTest::mouseClick(named(::tr("Previous track"))[0], Qt::LeftButton);
  EXPECT_EQ(players.sends.back().command, PlayerCommand::previous);

  // Without a cover the ground is flat; with one it glows.
  EXPECT_EQ(card->grab().toImage().pixelColor(card->width() / 2, card->height() - 3), cardGround());
  m->cover = QImage(8, 8, QImage::Format_RGB32);
  card->render();
  EXPECT_NE(card->grab().toImage().pixelColor(card->width() / 2, card->height() - 3), cardGround());
}

}  // namespace
