#include "panel/OverviewFeeds.h"

#include "model/Model.h"
#include "platform/DateText.h"
#include "platform/DiskSpace.h"
#include "platform/MediaPlayers.h"
#include "platform/PowerSources.h"
#include "platform/Translation.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

bool hidden(const Model& m, OverviewWidget w) {
  return m.widgets->hidden.contains(w);
}

// The end of the local day that holds `now`: the start of the next one, so that a day of 23 or
// 25 hours ends where it does.
Date endOfDay(Date now) {
  const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const QDate day = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date();
  return dateFromSeconds(double(day.addDays(1).startOfDay(Qt::LocalTime).toSecsSinceEpoch()));
}

QString eventText(const CalendarEvent& event) {
  const QString title = event.title.isEmpty() ? ::tr(QStringLiteral("Event")) : event.title;
  // The user's own time format, as the agenda's dates are, not the interface language's.
  return dateText(event.start, DateStyle::shortTime, userLocale()) + QStringLiteral("  ") + title;
}

PlayerCommand commandFor(const QString& command) {
  if (command == u"play") return PlayerCommand::playPause;
  if (command == u"back") return PlayerCommand::previous;
  if (command == u"next") return PlayerCommand::next;
  return PlayerCommand::none;
}

QString setting(const Model& m, const char* key) {
  return m.store.string(QString::fromLatin1(key)).value_or(QString());
}

// The card offers no failure text of its own; an app that does not open says so as any app does.
void openMusicApp(Model& m) {
  const QString failed = ::tr(QStringLiteral("Couldn’t open this app."));
  if (!m.desktop.music) {
    m.info(failed);
    return;
  }
  QPointer<Model> weak(&m);
  m.desktop.music->openApp(setting(m, musicAppKey), [weak, failed](bool started) {
    if (weak && !started) weak->info(failed);
  });
}

void clearTrack(Model& m) {
  m.track = QString();
  m.artist = QString();
  m.playing = false;
  m.coverKey.clear();
  m.cover = std::nullopt;
}

// One answer of the player, as the card shows it. The cover is fetched once per track.
void take(Model& m, const std::optional<NowPlaying>& now) {
  const NowPlaying shown = now.value_or(NowPlaying{});
  const QString key = shown.trackID.isEmpty() ? shown.title : shown.trackID;
  if (key != m.coverKey || shown.title.isEmpty()) {
    m.coverKey = shown.title.isEmpty() ? QString() : key;
    m.cover = std::nullopt;
    if (!shown.title.isEmpty() && !shown.artUrl.isEmpty() && m.desktop.music) {
      QPointer<Model> weak(&m);
      m.desktop.music->artwork(shown.artUrl, [weak, key](std::optional<QImage> image) {
        if (!weak || weak->coverKey != key || !weak->music.get() || hidden(*weak, OverviewWidget::music)) return;
        weak->cover = std::move(image);
      });
    }
  }
  m.track = shown.title;
  m.artist = shown.artist;
  m.playing = shown.playing;
  m.elapsed = shown.position;
  m.duration = shown.length;
}

void sendToPlayer(Model& m, const QString& command, std::function<void(Model&)> then) {
  if (m.test) return;
  // A read while another call is under way waits for that one's answer, which is never more than
  // 2 s old: reads sent as fast as a hung player times out would each void the one before, and no
  // failure would ever be taken.
  if (command == u"read" && !then && m.playerAnswered < m.playerRead) return;
  const qint64 read = ++m.playerRead;
  QPointer<Model> weak(&m);
  auto answered = [weak, read, command, then = std::move(then)](PlayerReply reply) {
    if (!weak) return;
    Model& m = *weak;
    m.playerAnswered = std::max(m.playerAnswered, read);
    // A key pressed while no player runs opens the app, also when a later read overtook it.
    if (reply.state == PlayerReply::State::notRunning && command != u"read") openMusicApp(m);
    // The card turned off or hidden meanwhile stays empty.
    if (read != m.playerRead || !m.music.get() || hidden(m, OverviewWidget::music)) return;
    switch (reply.state) {
      case PlayerReply::State::notRunning:
        clearTrack(m);
        break;
      case PlayerReply::State::failed:
        // The timer reads no more until the user turns the card on again.
        m.music = false;
        m.info(::tr(QStringLiteral("Allow Music in Automation")));
        break;
      case PlayerReply::State::answered:
        take(m, reply.track);
        break;
    }
    if (then) then(m);
  };
  if (!m.desktop.music) {
    answered(PlayerReply{});
    return;
  }
  m.desktop.music->send(setting(m, musicPlayerKey), commandFor(command), std::move(answered));
}

}  // namespace

std::optional<qint64> diskInUse(double total, double free) {
  if (!(total > 0)) return std::nullopt;
  const double used = 100.0 * (1.0 - free / total);
  if (!std::isfinite(used)) return std::nullopt;
  return qint64(std::trunc(used));
}

void refreshOverview(Model& m) {
  if (m.desktop.power)
    if (const std::optional<PowerSource> source = m.desktop.power->firstSource()) m.charging = source->currentCapacity;
  if (const std::optional<DiskSpace> space = diskSpace(QStringLiteral("/")))
    if (const std::optional<qint64> used = diskInUse(space->total, space->free)) m.disk = *used;
  if (!hidden(m, OverviewWidget::calendar)) readEvents(m, false);
  if (m.music.get() && !hidden(m, OverviewWidget::music)) player(m, QStringLiteral("read"));
}

void endWidgetEditing(Model& m) {
  m.editingWidgets = false;
  if (!m.test) refreshOverview(m);
}

void readEvents(Model& m, bool ask) {
  if (m.test) return;
  const Date now = m.clock.now();
  const qint64 read = ++m.eventsRead;
  QPointer<Model> weak(&m);
  m.calendarStore->events(now, endOfDay(now), [weak, read, ask](EventStore::Answer answer) {
    if (!weak || read != weak->eventsRead || hidden(*weak, OverviewWidget::calendar)) return;
    Model& m = *weak;
    if (answer.fullAccess) {
      std::stable_sort(answer.events.begin(), answer.events.end(),
                       [](const CalendarEvent& a, const CalendarEvent& b) { return a.start < b.start; });
      QStringList texts;
      for (const CalendarEvent& event : answer.events) texts << eventText(event);
      m.events = texts;
      m.eventStatus = QString();
      return;
    }
    m.events = {};
    if (!ask) return;
    m.calendarStore->requestFullAccess([weak](bool granted) {
      if (!weak) return;
      if (!granted) {
        weak->eventStatus = ::tr(QStringLiteral("Allow Calendar in Settings"));
        return;
      }
      if (!hidden(*weak, OverviewWidget::calendar)) readEvents(*weak, false);
    });
  });
}

void player(Model& m, const QString& command) {
  sendToPlayer(m, command, {});
}

void connectMusic(Model& m) {
  m.music = true;
  sendToPlayer(m, QStringLiteral("read"), [](Model& m) {
    if (m.track->isEmpty()) openMusicApp(m);
  });
}
