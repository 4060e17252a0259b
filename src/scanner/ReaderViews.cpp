// The reader key form and the reader actions of the scanner page: their decisions, then the
// widgets that lay them out. A key field masks what is typed, is marked as sensitive input and
// runs left to right in every language; the desktop has no screen redaction to mark it for.
#include "platform/LocaleDates.h"
#include "platform/Translation.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ScannerWidgets;
using namespace ScannerPanels;

namespace {

QString setupPrice(XReader reader) {
  return ::tr(reader == XReader::get ? QStringLiteral("$0.001 / ≈20") : QStringLiteral("$0.00015 × 1…20"));
}
// The upper bound follows from the range in setupPrice: 20 × $0.00015 = $0.003.
QString buttonPrice(XReader reader) {
  return reader == XReader::get ? QStringLiteral("$0.001") : QStringLiteral("≤ $0.003");
}
bool usable(const ScannerModel& s, XReader reader) {
  return XReader::valid(s.secret(reader));
}

}  // namespace

// The last value of a row tells only that some key text is present, even text that
// `XReader::valid` refuses. The reader buttons use the stricter usable().
QList<ScannerPanels::KeyRow> ScannerPanels::readerSetupRows(const ScannerModel& s) {
  QList<KeyRow> rows;
  for (XReader reader : XReader::allCases())
    rows.append({reader, reader.rawValue(), reader.accountURL(), setupPrice(reader),
                 reader.rawValue() + QStringLiteral(" API key"), !s.secret(reader).isEmpty()});
  return rows;
}

// The ZodivA view draws them at its panel's foot instead.
bool ScannerPanels::placesReaderActions(const ScannerModel& s) {
  return !s.automaticReports.get() && !s.showingSample.get() && !s.robinActive.get();
}

// Decides what the reader area shows without making a widget; readerActions() then lays out the
// result. It reads the model and changes nothing, so it can run on each redraw.
ScannerPanels::ReaderActions ScannerPanels::readerActionsContent(const ScannerModel& s, const QString& locale) {
  ReaderActions a;
  const XReport tab = s.selected.get();
  const bool canRead = s.canRead();
  if (tab == XReport::addresses || tab == XReport::tokens) {
    for (XReader reader : XReader::allCases()) {
      // A reader without a valid key gets no button. When that leaves no buttons at all,
      // `keyPrompt` takes their place.
      if (!usable(s, reader)) continue;
      ReaderButton b{reader, reader.rawValue(), {}};
      b.active = s.feedSource.get() == reader;
      // The cache is consulted only for a reader not on show, because the active reader's next
      // press would load a further page instead.
      const bool cached = !b.active && s.reuse(reader);
      const std::optional<XReader::Feed>& feed = s.currentFeed.get();
      b.more = b.active && feed && feed->next;
      // The order matters: a running read hides the rest, then comes a free cached feed, then a
      // finished one, and last the price. A finished feed with `returned` at 37 reads "✓ 37", and
      // an active `XReader::twitter` feed with a `next` reads "+20 · ≤ $0.003".
      if (s.reading.get() == reader)
        b.status = ::tr(QStringLiteral("Checking…"));
      else if (cached)
        b.status = ::tr(QStringLiteral("↺ · $0"));
      else if (b.active && !b.more)
        b.status = QStringLiteral("✓ ") + QString::number(feed ? feed->returned : 0);
      else
        b.status = (b.more ? QStringLiteral("+20 · ") : QStringLiteral("≈20 · ")) + buttonPrice(reader);
      // An active feed without a next page has nothing left to load, so its button stays as a
      // disabled result.
      b.enabled = canRead && !(b.active && !b.more);
      a.buttons.append(b);
    }
    a.keyPrompt = a.buttons.isEmpty();
    // The ID row and the save switch appear only for a feed that came from a reader and has a
    // profile.
    if (s.feedSource.get() && s.publicProfile.get()) {
      a.profileID = QStringLiteral("ID ") + s.publicProfile.get()->id;
      a.saveSwitch = s.freeX.get();
      a.saving = s.watching();
    }
  } else if (tab == XReport::names) {
    // Stays empty when there is no paid record or when validation against the current handle and
    // user ID throws. Both cases lead to the button instead of the count.
    std::optional<PublicX::Changes> changes;
    if (const std::optional<XReader::About>& about = s.paidAbout.get()) {
      try {
        changes = about->validated(s.handle.get(),
                                   s.publicProfile.get() ? std::optional(s.publicProfile.get()->id) : std::nullopt);
      } catch (const std::exception&) {
      }
    }
    const QString title = QStringLiteral("GetXAPI · ") + ::tr(QStringLiteral("Renames"));
    if (changes) {
      // A record without a count is shown as 0, and the date is left out when last() gives none.
      a.renames = title + QStringLiteral(" · ") + QString::number(changes->count.value_or(0));
      if (const std::optional<Date> last = changes->last()) a.renamesDate = mediumDate(*last, locale);
    } else {
      // Without a valid key the same button shows the key symbol and opens the setup form instead
      // of starting a read. It is enabled by canRead in both cases.
      const bool key = usable(s, XReader::get);
      a.renamesButton = RenamesButton{
          title, key ? QStringLiteral("arrow.triangle.2.circlepath") : QStringLiteral("key"),
          s.reading.get() == XReader::get ? ::tr(QStringLiteral("Checking…")) : QStringLiteral("$0.001"), key, canRead};
    }
  }
  // Set outside the tab branches, so a reader's issue shows on whichever tab is open.
  a.issue = s.readerIssue.get();
  return a;
}

// Turns the decisions of readerActionsContent into widgets and returns null when there is nothing
// to show, which the caller must allow for. The box is made without a parent.
QWidget* ScannerView::readerActions() {
  const ReaderActions a = readerActionsContent(s, userLocale());
  // The click handlers hold this guarded pointer, which turns null when the model is destroyed, so
  // a late click does nothing.
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  QVBoxLayout* layout = column(box, 8);
  auto symbolIcon = [this](const QString& name, const QColor& tint) {
    // `look.symbol` is a function that may be unset. The icon is then empty and the button keeps
    // its text or tooltip.
    return look.symbol ? QIcon(look.symbol(name, 11, tint, devicePixelRatioF())) : QIcon();
  };
  if (a.keyPrompt) {
    auto* prompt = new QPushButton(box);
    prompt->setFlat(true);
    prompt->setCursor(Qt::PointingHandCursor);
    prompt->setAccessibleName(::tr(QStringLiteral("Post IDs")) + QStringLiteral(" · X"));
    QHBoxLayout* line = row(prompt);
    QLabel* icon = picture(prompt);
    if (look.symbol) icon->setPixmap(look.symbol(QStringLiteral("key"), 11, look.ember, devicePixelRatioF()));
    line->addWidget(icon);
    line->addWidget(
        text(::tr(QStringLiteral("Post IDs")) + QStringLiteral(" · X"), caption(), look.ember, false, prompt));
    line->addStretch();
    line->addWidget(text(::tr(QStringLiteral("GetXAPI / TwitterAPI.io")), caption(), look.ember, false, prompt));
    QLabel* chevron = picture(prompt);
    if (look.symbol)
      chevron->setPixmap(look.symbol(QStringLiteral("chevron.right"), 11, look.ember, devicePixelRatioF()));
    line->addWidget(chevron);
    // A QPushButton takes its size hint from its own text and icon, not from a layout placed
    // inside it. Without this minimum the row could be cut off.
    prompt->setMinimumHeight(line->sizeHint().height());
    connect(prompt, &QPushButton::clicked, box, [scanner] {
      if (scanner) scanner->setup = true;
    });
    layout->addWidget(prompt);
  }
  if (!a.buttons.isEmpty()) {
    QHBoxLayout* buttons = row();
    buttons->setSpacing(8);
    for (const ReaderButton& b : a.buttons) {
      auto* button = new QPushButton(box);
      button->setFlat(true);
      button->setEnabled(b.enabled);
      button->setAccessibleName(b.name + QStringLiteral(", ") + b.status);
      auto* inner = new QWidget(button);
      QVBoxLayout* lines = column(inner, 4);
      const QColor tint = b.active ? mint() : look.ember;
      for (QLabel* l :
           {text(b.name, pixels(11, QFont::Bold), tint, false, inner), text(b.status, caption(), tint, false, inner)}) {
        l->setAlignment(Qt::AlignCenter);
        lines->addWidget(l);
      }
      auto* filled = card(inner);
      filled->layout()->setContentsMargins(0, 8, 0, 8);
      // Lets presses on the labels fall through to the button beneath, which would otherwise miss
      // clicks on its own content.
      filled->setAttribute(Qt::WA_TransparentForMouseEvents);
      filled->setParent(button);
      QVBoxLayout* fill = column(button, 0);
      fill->addWidget(filled);
      // Needed for the same reason as in the key prompt: the button's own hint does not count the
      // card inside it.
      button->setMinimumHeight(filled->sizeHint().height());
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      // Reader and `more` are captured by value, because `a` and its buttons are gone by the time
      // of a click.
      connect(button, &QPushButton::clicked, box, [scanner, reader = b.reader, more = b.more] {
        if (scanner) scanner->read(reader, more);
      });
      buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);
  }
  if (a.profileID) {
    QHBoxLayout* line = row();
    line->addWidget(text(*a.profileID, caption(), look.fade, false, box));
    line->addStretch();
    auto* refresh = new QPushButton(box);
    refresh->setFlat(true);
    refresh->setIcon(symbolIcon(QStringLiteral("arrow.clockwise"), look.ember));
    refresh->setToolTip(::tr(QStringLiteral("Refresh")));
    refresh->setAccessibleName(::tr(QStringLiteral("Refresh")));
    connect(refresh, &QPushButton::clicked, box, [scanner] {
      // Reads the handle at the time of the click, not the one held when the row was built.
      if (scanner) scanner->scan(scanner->handle.get());
    });
    line->addWidget(refresh);
    layout->addLayout(line);
  }
  if (a.saveSwitch)
    layout->addWidget(
        controlRow(::tr(QStringLiteral("Save handle history on this computer")), a.saving, [scanner](bool on) {
          if (scanner) scanner->watch(on);
        }));
  if (a.renames) {
    QHBoxLayout* line = row();
    line->addWidget(text(*a.renames, caption(), look.ember, false, box));
    line->addStretch();
    if (a.renamesDate) line->addWidget(text(*a.renamesDate, caption(), paper(), false, box));
    layout->addLayout(line);
  }
  if (a.renamesButton) {
    const RenamesButton& r = *a.renamesButton;
    QPushButton* button = flat(r.title, caption(), look.ember, box);
    button->setIcon(symbolIcon(r.symbol, look.ember));
    button->setEnabled(r.enabled);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QHBoxLayout* line = row();
    line->addWidget(button, 1);
    line->addWidget(text(r.trailing, caption(), look.ember, false, box));
    // `read` tells whether a valid key existed when the row was built: true starts the paid
    // account lookup, false opens the key form.
    connect(button, &QPushButton::clicked, box, [scanner, read = r.read] {
      if (!scanner) return;
      if (read)
        scanner->read(XReader::get, false, true);
      else
        scanner->setup = true;
    });
    layout->addLayout(line);
  }
  if (a.issue) layout->addWidget(text(*a.issue, caption(), orange(), true, box));
  // An empty layout means that no part above applied, so the unused box is deleted here rather
  // than handed out.
  if (layout->isEmpty()) {
    delete box;
    return nullptr;
  }
  return box;
}
