/*
 * Builds the settings blocks of the scanner page: the general switches, the ZirArad key with its
 * credits and report buttons, and the reader keys. Each block has a build method, which creates
 * and wires the widgets, and an update method, which shows the model's present state in them; the
 * build must come first, because the update uses the stored widgets. Edits travel one way, from
 * widget to model, and come back to the widgets through the update. controlRow supplies the switch
 * rows for all three blocks.
 */
#include "platform/Translation.h"
#include "scanner/RobinPanel.h"
#include "scanner/ScannerHosts.h"
#include "scanner/ScannerPage.h"
#include "scanner/ScannerView.h"
#include "scanner/ScannerViewParts.h"
#include "scanner/ScannerWidgets.h"
#include "ui/Controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ScannerWidgets;
using namespace ScannerPanels;
using namespace ScannerViewParts;

// Makes one switch row without a parent and returns only the row. Callers fetch the switch back
// with findChild<Toggle*>(), so a row must hold exactly one Toggle.
QWidget* ScannerView::controlRow(const QString& title, bool state, std::function<void(bool)> set, const QString& icon) {
  auto* line = new QWidget;
  QHBoxLayout* layout = row(line, 8);
  // An empty icon name counts as no icon: the picture is left out, and semibold, which chooses the
  // title's weight, receives an empty value.
  const std::optional<QString> named = icon.isEmpty() ? std::nullopt : std::optional(icon);
  if (named) {
    QLabel* picture = ScannerWidgets::picture(line);
    picture->setPixmap(pixmap(icon, 14, look.fade));
    // The picture adds nothing to the title, so its accessible name is blank; the switch below
    // carries the title for screen readers.
    picture->setAccessibleName(QString());
    layout->addWidget(picture);
  }
  // The stretch gives the title the spare width and pushes the switch to the far end of the row.
  layout->addWidget(
      text(title, pixels(13, ScannerPage::semibold(named) ? QFont::DemiBold : QFont::Normal), paper(), true, line), 1);
  auto* toggle = new Toggle(look.ember, withAlpha(look.fade, 0.45), line);
  toggle->display(state);
  toggle->setAccessibleName(title);
  toggle->set = std::move(set);
  layout->addWidget(toggle);
  return line;
}

// Creates every row once, whether or not it is to be seen now. The switches start as off and get
// their real state in updateControls.
QWidget* ScannerView::buildControls() {
  Parts& p = *parts;
  using ScannerPage::Control;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new CurveBox(look.tile);
  box->setFont(pixels(13));
  QVBoxLayout* layout = column(box, 10);
  layout->setContentsMargins(13, 13, 13, 13);
  QWidget* edge = controlRow(
      ScannerPage::rightEdgeTitle(), false, [this](bool on) { ScannerPage::setRightEdge(m, on); },
      QStringLiteral("sidebar.right"));
  p.rightEdge = edge->findChild<Toggle*>();
  QLabel* browsers =
      text(QStringLiteral("Chromium · Chrome · Brave · Edge · Vivaldi"), caption(), look.fade, true, box);
  const QString linkText = ::tr(QStringLiteral("Check accessibility for Veltrax in the system settings."));
  auto* link = new PlainButton(box);
  link->symbol(QStringLiteral("exclamationmark.triangle"), 11).label(linkText, caption()).tint(orange());
  link->alignLeading = true;
  link->setAccessibleName(linkText);
  connect(link, &QAbstractButton::clicked, this, [this] { m.app.requestAccessibility(); });
  QWidget* visible = controlRow(ScannerPage::visibleTitle(), false, [scanner](bool on) {
    if (scanner) scanner->visibleEnabled = on;
  });
  p.visible = visible->findChild<Toggle*>();
  // Both this hook and hoverPreferences may be unset, which leaves a null pointer that the layout
  // loop skips.
  QWidget* help = look.accessHelp ? look.accessHelp() : nullptr;
  QWidget* freeX = controlRow(ScannerPage::freeXTitle(), false, [scanner](bool on) {
    if (scanner) scanner->freeX = on;
  });
  p.freeX = freeX->findChild<Toggle*>();
  QWidget* hover = look.hoverPreferences ? look.hoverPreferences() : nullptr;
  p.visibleDivider = divider(box);
  QWidget* always = divider(box);
  p.freeXDivider = divider(box);
  // The order of this list is the order on the page; the map filled below serves only to show and
  // hide rows.
  for (QWidget* w : {edge, static_cast<QWidget*>(browsers), static_cast<QWidget*>(link), p.visibleDivider, visible,
                     help, always, freeX, p.freeXDivider, hover})
    if (w) layout->addWidget(w);
  p.controlRows = {{Control::rightEdge, edge},
                   {Control::browsers, browsers},
                   {Control::automationLink, link},
                   {Control::visible, visible},
                   {Control::freeX, freeX}};
  // Optional rows enter the map only when they exist, because updateControls calls setVisible on
  // each entry without testing for null.
  if (help) p.controlRows[Control::accessHelp] = help;
  if (hover) p.controlRows[Control::hover] = hover;
  p.controls = box;
  return box;
}

// Shows the rows that ScannerPage::controls names for the current state and hides the others, then
// sets the three switches.
void ScannerView::updateControls() {
  Parts& p = *parts;
  using ScannerPage::Control;
  // An unset windowChosen hook counts as no window chosen; the test before the call keeps an empty
  // hook from being called.
  const ScannerPage::Controls c = ScannerPage::controls(m, look.windowChosen && look.windowChosen());
  for (const auto& [row, widget] : p.controlRows) widget->setVisible(c.rows.contains(row));
  // These two dividers come and go with their rows, so no stray line remains when a row is hidden.
  // The divider between them is not stored and is left as built.
  p.visibleDivider->setVisible(c.rows.contains(Control::visible));
  p.freeXDivider->setVisible(c.rows.contains(Control::freeX));
  p.rightEdge->display(c.rightEdge);
  p.visible->display(s.visibleEnabled.get());
  p.freeX->display(s.freeX.get());
}

// Creates the key field, the login and check buttons, the credits slot and the report row. Titles
// that depend on the model stay empty until updateCredentials sets them.
QWidget* ScannerView::buildCredentials() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  box->setFont(pixels(13));
  QVBoxLayout* layout = column(box, 11);
  auto* keyRow = new CurveBox(look.tile, box);
  QHBoxLayout* fields = row(keyRow);
  fields->setContentsMargins(11, 11, 11, 11);
  p.key = plainField(QStringLiteral("ZirArad API key"), keyRow);
  // The key is typed unseen, marked as sensitive, kept in memory only, and runs left to right.
  p.key->setEchoMode(QLineEdit::Password);
  p.key->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  p.key->setLayoutDirection(Qt::LeftToRight);
  // textEdited fires for the user's edits and not when code sets the text, so writing the model's
  // key back into the field can't start a loop.
  connect(p.key, &QLineEdit::textEdited, this, [scanner](const QString& typed) {
    if (scanner) scanner->key = typed;
  });
  fields->addWidget(p.key, 1);
  p.keyClear = new QPushButton(::tr(QStringLiteral("Clear")), keyRow);
  // Only the model is emptied here; the field follows when updateCredentials syncs it with the
  // key.
  connect(p.keyClear, &QPushButton::clicked, this, [scanner] {
    if (scanner) scanner->key = QString();
  });
  fields->addWidget(p.keyClear);
  layout->addWidget(keyRow);
  p.login = flat(QStringLiteral("ZirArad · API key"), pixels(13), look.ember, box);
  connect(p.login, &QPushButton::clicked, this, [this] { openURL(ScannerHosts::current().loginPage()); });
  // Login and check both go into the layout, and updateCredentials shows one or the other
  // according to the key's state.
  layout->addWidget(p.login);
  p.check = new PlainButton(box);
  p.check->alignLeading = true;
  connect(p.check, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) scanner->reloadRates();
  });
  layout->addWidget(p.check);
  QString notice = ::tr(QStringLiteral("Archive notice"));
  // The key names the text; without a translation the English one stands.
  if (notice == QStringLiteral("Archive notice"))
    notice = QStringLiteral("Reports come from the ZirArad archive with your own key and cost its credits.");
  layout->addWidget(text(notice, caption(), look.fade, true, box));
  p.credits = new Slot(box);
  layout->addWidget(p.credits);
  QWidget* automatic = controlRow(::tr(QStringLiteral("Automatic scan · 4 requests")), false, [scanner](bool on) {
    if (scanner) scanner->automaticReports = on;
  });
  automatic->setParent(box);
  p.automatic = automatic->findChild<Toggle*>();
  layout->addWidget(automatic);
  p.reportRow = new QWidget(box);
  QHBoxLayout* reports = row(p.reportRow);
  p.profile = new QPushButton(p.reportRow);
  connect(p.profile, &QPushButton::clicked, this, [scanner] {
    if (scanner) ScannerPage::fetchProfile(*scanner);
  });
  reports->addWidget(p.profile);
  reports->addStretch();
  // The look may supply its own button; otherwise a plain one stands in. Either way it is
  // reparented here and gets its title in updateCredentials.
  p.batch = look.button ? look.button(QString(), true) : new QPushButton;
  p.batch->setParent(p.reportRow);
  connect(p.batch, &QAbstractButton::clicked, this, [scanner] {
    if (scanner) ScannerPage::fetchAll(*scanner);
  });
  reports->addWidget(p.batch);
  layout->addWidget(p.reportRow);
  p.credentials = box;
  return box;
}

// Takes one set of values from ScannerPage::credentials and applies it throughout, so the buttons,
// titles and credits describe the same moment.
void ScannerView::updateCredentials() {
  Parts& p = *parts;
  const ScannerPage::Credentials c = ScannerPage::credentials(s, userLocale());
  sync(p.key, s.key.get());
  p.keyClear->setVisible(c.clear);
  // Both visibilities come from the same action, so the two buttons are never shown together; an
  // action that is neither hides both.
  p.login->setVisible(c.action == ScannerPage::KeyAction::login);
  p.check->setVisible(c.action == ScannerPage::KeyAction::check);
  const QColor tint = c.verified ? mint() : look.ember;
  p.check->symbol(c.verified ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("key"), 13)
      .label(c.checkTitle, pixels(13))
      .tint(tint);
  // The title changes with the state, so the accessible name has to be renewed along with it.
  p.check->setAccessibleName(c.checkTitle);
  p.check->setEnabled(c.checkEnabled);
  // The builder keeps its own copy of the values, as `c` is local to this call. The box always has
  // its header; progress, error and used credits appear only when set.
  p.credits->fill(c, [this, c]() -> QWidget* {
    auto* box = new CurveBox(look.tile);
    const QFont digits = caption();
    box->setFont(digits);
    QVBoxLayout* layout = column(box, 6);
    layout->setContentsMargins(10, 10, 10, 10);
    QHBoxLayout* head = row();
    QFont bold = digits;
    bold.setBold(true);
    head->addWidget(text(c.header, bold, paper(), false, box));
    head->addStretch();
    head->addWidget(text(c.updated, digits, look.fade, false, box));
    layout->addLayout(head);
    if (c.progress) layout->addWidget(indeterminate(box));
    if (c.rateError) layout->addWidget(text(*c.rateError, digits, orange(), true, box));
    // Each pair becomes a line with the title at one end and the price at the other, in the order
    // given.
    for (const auto& [title, price] : c.rows) {
      QHBoxLayout* line = row();
      line->addWidget(text(title, digits, look.fade, false, box));
      line->addStretch();
      line->addWidget(text(price, digits, paper(), false, box));
      layout->addLayout(line);
    }
    if (c.used) {
      layout->addWidget(divider(box));
      layout->addWidget(text(*c.used, digits, look.ember, false, box));
    }
    return box;
  });
  p.automatic->display(s.automaticReports.get());
  p.automatic->setEnabled(c.automaticEnabled);
  p.reportRow->setVisible(c.reportRow);
  p.profile->setText(c.profileTitle);
  p.profile->setEnabled(c.reportsEnabled);
  p.batch->setText(c.batchTitle);
  p.batch->setAccessibleName(c.batchTitle);
  p.batch->setEnabled(c.reportsEnabled);
}

// Creates the ZodivA and DorEREd switches, one key block per reader and the way back. Call it
// once: each call appends to p.readers, and a second would leave two entries for each reader.
QWidget* ScannerView::buildReaderSetup() {
  Parts& p = *parts;
  QPointer<ScannerModel> scanner(&s);
  auto* box = new QWidget;
  box->setFont(pixels(13));
  QVBoxLayout* layout = column(box, 11);
  const RobinPanel::Control c = RobinPanel::control(s.robinEnabled.get());
  auto* robin = new QWidget(box);
  QVBoxLayout* robinColumn = column(robin, 4);
  QWidget* robinRow = controlRow(c.title, c.on, [scanner](bool on) {
    if (scanner) scanner->robinEnabled = on;
  });
  p.robin = robinRow->findChild<Toggle*>();
  robinColumn->addWidget(robinRow);
  robinColumn->addWidget(text(c.hint, caption(), look.fade, true, robin));
  layout->addWidget(robin);
  layout->addWidget(divider(box));
  auto* top = new QWidget(box);
  QVBoxLayout* topColumn = column(top, 4);
  QWidget* topRow = controlRow(topControlTitle(s), s.topEnabled.get(), [scanner](bool on) {
    if (scanner) scanner->topEnabled = on;
  });
  p.top = topRow->findChild<Toggle*>();
  // Takes the first label found in the row, which is the title because this row is made without an
  // icon. The icon is a label too and would be added ahead of the title.
  p.topTitle = topRow->findChild<QLabel*>();
  topColumn->addWidget(topRow);
  topColumn->addWidget(text(::tr(QStringLiteral("Top notice")), caption(), look.fade, true, top));
  layout->addWidget(top);
  layout->addWidget(divider(box));
  layout->addWidget(text(::tr(QStringLiteral("Post IDs")) + QStringLiteral(" · X"), pixels(13, QFont::DemiBold),
                         paper(), false, box));
  layout->addWidget(text(::tr(QStringLiteral("Provider notice")), caption(), look.fade, true, box));
  // The rows serve only to build the blocks. Handlers copy the reader and the address out of `k`,
  // which is gone after the loop.
  for (const KeyRow& k : readerSetupRows(s)) {
    auto* block = new QWidget(box);
    QVBoxLayout* inner = column(block, 6);
    QHBoxLayout* title = row();
    QPushButton* link = flat(k.name, pixels(13), look.ember, block);
    connect(link, &QPushButton::clicked, block, [this, url = k.account] { openURL(url); });
    title->addWidget(link);
    title->addStretch();
    title->addWidget(text(k.price, caption(), look.fade, false, block));
    inner->addLayout(title);
    auto* keyRow = new CurveBox(look.tile, block);
    QHBoxLayout* fields = row(keyRow);
    fields->setContentsMargins(10, 10, 10, 10);
    QLineEdit* field = plainField(k.placeholder, keyRow);
    field->setEchoMode(QLineEdit::Password);
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    field->setLayoutDirection(Qt::LeftToRight);
    connect(field, &QLineEdit::textEdited, this, [scanner, reader = k.reader](const QString& typed) {
      if (!scanner) return;
      // Two readers share this handler: XReader::get writes getSecret and any other value writes
      // twitterSecret. The Clear handler and updateReaderSetup make the same choice, so a new
      // reader means changing all three.
      if (reader == XReader::get)
        scanner->getSecret = typed;
      else
        scanner->twitterSecret = typed;
    });
    fields->addWidget(field, 1);
    QPushButton* clear = flat(::tr(QStringLiteral("Clear")), caption(), look.ember, keyRow);
    connect(clear, &QPushButton::clicked, this, [scanner, reader = k.reader] {
      if (!scanner) return;
      if (reader == XReader::get)
        scanner->getSecret = QString();
      else
        scanner->twitterSecret = QString();
    });
    fields->addWidget(clear);
    inner->addWidget(keyRow);
    layout->addWidget(block);
    // Remembers which field and Clear button belong to which reader, so the update can find them
    // without relying on their order.
    p.readers.append({k.reader, field, clear});
  }
  const QString backTitle = ::tr(QStringLiteral("X Scanner"));
  QAbstractButton* back = look.button ? look.button(backTitle, true) : new QPushButton(backTitle);
  back->setParent(box);
  back->setIcon(icon(QStringLiteral("arrow.backward"), 13, paper()));
  back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Leaves the form by resetting `setup` in the model; the widgets themselves are not touched
  // here.
  connect(back, &QAbstractButton::clicked, box, [scanner] {
    if (scanner) scanner->setup = false;
  });
  layout->addWidget(back);
  p.readerSetup = box;
  return box;
}

// Shows the model's switches and keys in the form built earlier.
void ScannerView::updateReaderSetup() {
  Parts& p = *parts;
  p.robin->display(s.robinEnabled.get());
  p.top->display(s.topEnabled.get());
  const QString topTitle = topControlTitle(s);
  // The title follows the handle on show, for example from "DorEREd · @abc" to "DorEREd · @xyz",
  // and the label is written only when the text differs.
  if (p.topTitle && p.topTitle->text() != topTitle) p.topTitle->setText(topTitle);
  p.top->setAccessibleName(topTitle);
  // Matches rows to stored fields by reader, not by position.
  for (const KeyRow& k : readerSetupRows(s))
    for (const Parts::Reader& r : p.readers)
      if (r.reader == k.reader) {
        sync(r.field, k.reader == XReader::get ? s.getSecret.get() : s.twitterSecret.get());
        // The flag looks at the trimmed key, so a field with only spaces in it shows no Clear
        // button.
        r.clear->setVisible(k.clear);
      }
}
