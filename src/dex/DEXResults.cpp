/*
 * Turns one lookup stage into a page of widgets and sends taps back to the model. The static look
 * function first flattens the stage variant, plus some model values for a failure, into a plain
 * Look; the constructor stores both and builds the widgets once, according to the Look's kind.
 * Nothing here refreshes the widgets afterwards, so another stage needs another DEXResults. Row
 * taps go through tapRow to lookup, the failure button goes through takeWay to acceptDEX, and the
 * link buttons read the stored Look again when clicked.
 */
#include "dex/DEXResults.h"

#include "dex/ChartFormats.h"
#include "dex/DEXFlow.h"
#include "dex/DEXLookup.h"
#include "dex/DEXSearchIcon.h"
#include "dex/SymbolMark.h"
#include "model/Model.h"
#include "platform/Numbers.h"
#include "platform/Translation.h"
#include "ui/Controls.h"
#include "ui/FitLabel.h"
#include "ui/PanelButton.h"
#include "ui/ScrollPage.h"
#include "ui/SoftButton.h"
#include "ui/Spinner.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QFont monospace(double pixels, QFont::Weight weight = QFont::Normal) {
  QFont f(QStringLiteral("monospace"));
  f.setStyleHint(QFont::Monospace);
  // Pixel sizes are whole numbers here, so a fraction is cut off: 11.5 gives 11.
  f.setPixelSize(int(pixels));
  f.setWeight(weight);
  return f;
}

// A whole row that takes taps, on the panel's tile.
class CardRow final : public PanelButton {
public:
  explicit CardRow(QWidget* parent) : PanelButton(parent) { setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); }
  // The row is as tall as its content asks, since its vertical policy is Fixed. The constants only
  // serve until a layout is installed.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(100, 40); }
  QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(40, 40); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Only the tile is painted here; the text and icons are child widgets placed by the row's
    // layout.
    paintTile(p);
  }
};

QLabel* heading(const QString& text, double size, QWidget* parent) {
  return plainLabel(text, uiFont(size, QFont::Bold), paper(), parent);
}

QLabel* caption(const QString& text, const QColor& colour, QWidget* parent) {
  QLabel* l = plainLabel(text, uiFont(11), colour, parent);
  l->setWordWrap(true);
  return l;
}

PlainButton* link(const QString& text, QWidget* parent) {
  auto* b = new PlainButton(parent);
  b->label(text, uiFont(14)).tint(ember());
  b->setAccessibleName(text);
  return b;
}

}  // namespace

QString DEXResults::mentionTitle(const DEXInput::Mention& mention) {
  if (mention.label != u"CA") return mention.label;
  // The six leading characters include "0x", so four digits show at each end.
  return mention.address.left(6) + QStringLiteral("…") + mention.address.right(4);
}

QString DEXResults::liquidity(double amount) {
  return compactNumber(amount, 2, QLocale().name());
}

// Starts from an empty Look and fills only what the stage at hand needs. The constructor treats an
// unset optional, an empty title or Way::none as "leave that widget out", so a field set here
// decides whether its widget exists.
DEXResults::Look DEXResults::look(const Model& m, const DEXStage& stage) {
  Look l;
  if (const auto* s = std::get_if<DEXStage::Selection>(&stage.value)) {
    l.kind = Look::Kind::selection;
    l.title = ::tr(QStringLiteral("Token mentions")) + QStringLiteral(" · ") + QString::number(s->mentions.size());
    l.caption = ::tr(QStringLiteral("Choose an address to check on Robinhood Chain."));
    // The title may be a label or a shortened address, so the full address is carried twice: as
    // the visible second line and as the text a tap looks up.
    for (const DEXInput::Mention& mention : s->mentions)
      l.rows.append({mentionTitle(mention), mention.address, {}, {}, {}, false, mention.address, {}});
  } else if (const auto* s = std::get_if<DEXStage::Loading>(&stage.value)) {
    l.kind = Look::Kind::loading;
    // An input that is neither a token nor a post leaves the subject unset, and the page then
    // shows just the spinner and the caption.
    if (const auto* token = std::get_if<DEXInput::Token>(&s->input.value))
      l.subject = token->value;
    else if (const auto* post = std::get_if<DEXInput::Post>(&s->input.value))
      l.subject = u'@' + post->handle + QStringLiteral(" · FxTwitter");
    l.caption = ::tr(QStringLiteral("Checking…"));
  } else if (const auto* s = std::get_if<DEXStage::Contracts>(&stage.value)) {
    l.kind = Look::Kind::contracts;
    l.title = u'$' + s->symbol;
    l.caption = ::tr(QStringLiteral("FOMO · select a Robinhood contract"));
    for (const TokenMatch& match : s->matches) {
      // The symbol comes from the stage and is the same for every row, while the venues ride along
      // unseen so that tapRow can hand them to lookup.
      Row row{match.name, match.id, {}, match.logo, s->symbol, false, match.id, match.venues};
      // An unknown liquidity leaves the line out instead of showing zero.
      if (match.liquidity)
        row.liquidity = ::tr(QStringLiteral("Liquidity")) + QStringLiteral(" · $") + liquidity(*match.liquidity);
      l.rows.append(row);
    }
  } else if (const auto* s = std::get_if<DEXStage::Post>(&stage.value)) {
    l.kind = Look::Kind::post;
    // Without a handle both the title and kol stay unset, so the page has neither a heading nor a
    // KOL button.
    if (!s->handle.isEmpty()) {
      l.title = u'@' + s->handle;
      l.kol = s->handle;
    }
    l.caption = ::tr(QStringLiteral("Token mentions")) + QStringLiteral(" · ") + QString::number(s->values.size());
    // An address has 42 characters, "0x" and 40 hex digits, and keeps the small font. A value such
    // as "$ABC" has 4, so large becomes true and it is drawn at 15 pixels instead of 11.
    for (const QString& value : s->values) l.rows.append({value, {}, {}, {}, {}, value.size() != 42, value, {}});
  } else if (const auto* s = std::get_if<DEXStage::Failure>(&stage.value)) {
    l.kind = Look::Kind::failure;
    // Null both when the failure carries no input and when the input is not a post; the title then
    // falls back to the query, or to "DEX" if that is empty.
    const DEXInput::Post* post = s->input ? std::get_if<DEXInput::Post>(&s->input->value) : nullptr;
    if (post) {
      l.symbol = QStringLiteral("text.bubble");
      l.title = u'@' + post->handle;
    } else {
      l.symbol = QStringLiteral("chart.xyaxis.line");
      l.title = m.dex->query->isEmpty() ? QStringLiteral("DEX") : m.dex->query.get();
    }
    l.message = s->text;
    // With no input there is nothing to run again, so way stays none and no button is built.
    if (s->input) {
      if (m.dex->evidence) l.kol = m.dex->evidence->author.screen_name;
      // A post while freeX() is false gives readOnce; a post while it is true, or an input of
      // another kind, gives retry.
      l.way = post && !m.app.freeX() ? Look::Way::readOnce : Look::Way::retry;
    }
    // Set outside the input test, so a failure without an input can still offer the search link.
    l.search = m.dex->target.get();
  }
  return l;
}

// The initialisers rely on the member order in the class: shown has to be complete before drawn is
// computed from it, because the stage parameter has already been moved from.
DEXResults::DEXResults(Model& model, DEXStage stage, DEXArtworkCache& cache, std::function<void(const QUrl&)> opener,
                       QWidget* parent)
    : QWidget(parent), m(model), shown(std::move(stage)), drawn(look(model, shown)), open(std::move(opener)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);

  auto* header = new QHBoxLayout;
  auto* newSearch = new PlainButton(this);
  newSearch->label(::tr(QStringLiteral("New search")), uiFont(14));
  connect(newSearch, &QAbstractButton::clicked, this, [this] { resetDEX(m); });
  header->addWidget(newSearch);
  header->addStretch(1);
  header->addWidget(plainLabel(::tr(QStringLiteral("Robinhood Chain")), uiFont(11), fade(), this));
  column->addLayout(header);

  const Look& l = drawn;
  // Adds a scrolling area that takes all the height left in the column and returns the layout its
  // rows go into.
  const auto list = [&](int spacing) {
    QScrollArea* area = nullptr;
    auto* holder = new QWidget(this);
    QVBoxLayout* rows = scrollPage(holder, spacing, &area);
    rows->setContentsMargins(0, 0, 0, 0);
    column->addWidget(holder, 1);
    return rows;
  };
  // The widget passed in must be a CardRow, as the cast is unchecked. The handler captures its own
  // copy of the row, so a later tap does not depend on the loop's reference.
  const auto addRow = [&](QVBoxLayout* rows, const Row& row, QWidget* rowWidget) {
    rows->addWidget(rowWidget);
    connect(static_cast<CardRow*>(rowWidget), &QAbstractButton::clicked, this, [this, row] { tapRow(row); });
  };
  const auto chevron = [](QWidget* parent) {
    return new SymbolMark(QStringLiteral("chevron.right"), 11, ember(), parent);
  };

  switch (l.kind) {
    case Look::Kind::selection:
    // Mentions and contracts share one card layout; the contracts flag picks fonts, colours and
    // spacing, and adds the icon.
    case Look::Kind::contracts: {
      const bool contracts = l.kind == Look::Kind::contracts;
      column->addWidget(contracts ? heading(l.title, 22, this)
                                  : plainLabel(l.title, uiFont(14, QFont::DemiBold), paper(), this));
      column->addWidget(caption(l.caption, fade(), this));
      QVBoxLayout* rows = list(contracts ? 9 : 8);
      for (const Row& row : l.rows) {
        auto* card = new CardRow(this);
        // The visible text sits in child labels, so the button itself needs a name for screen
        // readers.
        card->setAccessibleName(row.title + QStringLiteral(" · ") + row.detail);
        auto* inner = new QVBoxLayout(card);
        inner->setContentsMargins(13, 13, 13, 13);
        inner->setSpacing(7);
        auto* top = new QHBoxLayout;
        if (contracts) top->addWidget(new DEXSearchIcon(row.logo, row.symbol, cache, card));
        auto* title = new FitLabel(uiFont(contracts ? 14 : 16, QFont::DemiBold), 1, paper(), card);
        title->setLine(row.title);
        top->addWidget(title, 1);
        top->addWidget(chevron(card));
        inner->addLayout(top);
        auto* address = new FitLabel(monospace(11), contracts ? 0.75 : 0.73, contracts ? paper() : fade(), card);
        // Keeps the address reading from "0x" onwards in a right-to-left interface too.
        address->setLayoutDirection(Qt::LeftToRight);
        address->setLine(row.detail);
        inner->addWidget(address);
        if (row.liquidity) inner->addWidget(plainLabel(*row.liquidity, uiFont(11), mint(), card));
        addRow(rows, row, card);
      }
      // The stretch takes the spare height, so a short list stays at the top with its cards
      // unspread.
      rows->addStretch(1);
      break;
    }
    case Look::Kind::loading: {
      // This stretch and its equal after the block centre the block vertically.
      column->addStretch(1);
      auto* block = new QVBoxLayout;
      block->setSpacing(11);
      block->addWidget(new Spinner(16, this), 0, Qt::AlignHCenter);
      if (l.subject) {
        // A token is shown as a bold 17-pixel heading and a post's handle as plain 14-pixel text.
        // The Look holds only the text, so the kind is read from the stage itself.
        QLabel* subject =
            std::holds_alternative<DEXStage::Loading>(shown.value) &&
                    std::holds_alternative<DEXInput::Token>(std::get<DEXStage::Loading>(shown.value).input.value)
                ? heading(*l.subject, 17, this)
                : plainLabel(*l.subject, uiFont(14), paper(), this);
        subject->setAlignment(Qt::AlignHCenter);
        block->addWidget(subject, 0, Qt::AlignHCenter);
      }
      block->addWidget(plainLabel(l.caption, uiFont(14), fade(), this), 0, Qt::AlignHCenter);
      column->addLayout(block);
      column->addStretch(1);
      break;
    }
    case Look::Kind::post: {
      if (!l.title.isEmpty()) column->addWidget(heading(l.title, 22, this));
      column->addWidget(plainLabel(l.caption, uiFont(14), fade(), this));
      QVBoxLayout* rows = list(8);
      for (const Row& row : l.rows) {
        auto* card = new CardRow(this);
        card->setAccessibleName(row.title);
        auto* inner = new QHBoxLayout(card);
        inner->setContentsMargins(13, 13, 13, 13);
        inner->setSpacing(6);
        auto* address = new FitLabel(monospace(row.large ? 15 : 11, QFont::Medium), 0.7, paper(), card);
        address->setLayoutDirection(Qt::LeftToRight);
        address->setLine(row.title);
        inner->addWidget(address, 1);
        inner->addWidget(chevron(card));
        addRow(rows, row, card);
      }
      rows->addStretch(1);
      if (l.kol) {
        auto* kol = link(QStringLiteral("KOL · @") + *l.kol + QStringLiteral(" →"), this);
        connect(kol, &QAbstractButton::clicked, this, [this] {
          if (drawn.kol) openAuthor(m, *drawn.kol);
        });
        column->addWidget(kol, 0, Qt::AlignLeft);
      }
      break;
    }
    case Look::Kind::failure: {
      column->addStretch(1);
      column->addWidget(new SymbolMark(l.symbol, 22, mint(), this));
      column->addWidget(heading(l.title, 22, this));
      QLabel* message = plainLabel(l.message, uiFont(14), fade(), this);
      message->setWordWrap(true);
      column->addWidget(message);
      if (l.kol) {
        auto* kol = link(QStringLiteral("KOL · @") + *l.kol + QStringLiteral(" →"), this);
        connect(kol, &QAbstractButton::clicked, this, [this] {
          if (drawn.kol) openAuthor(m, *drawn.kol);
        });
        column->addWidget(kol, 0, Qt::AlignLeft);
      }
      if (l.way != Look::Way::none) {
        auto* way = new SoftButton(
            l.way == Look::Way::readOnce ? ::tr(QStringLiteral("Read this post once")) : ::tr(QStringLiteral("Retry")),
            true, this);
        connect(way, &QAbstractButton::clicked, this, [this] { takeWay(); });
        column->addWidget(way, 0, Qt::AlignLeft);
      }
      if (l.search) {
        auto* search = link(::tr(QStringLiteral("Search in DEX Screener")), this);
        connect(search, &QAbstractButton::clicked, this, [this] {
          if (drawn.search && open) open(*drawn.search);
        });
        column->addWidget(search, 0, Qt::AlignLeft);
      }
      column->addStretch(1);
      break;
    }
  }
}

void DEXResults::tapRow(const Row& row) {
  lookup(m, row.lookup, row.venues);
}

void DEXResults::takeWay() {
  // The input to run again is kept only in the stage; drawn just tells which button was shown. The
  // last argument is therefore true for readOnce and false for retry.
  const auto* failure = std::get_if<DEXStage::Failure>(&shown.value);
  if (!failure || !failure->input) return;
  acceptDEX(m, failure->input, drawn.way == Look::Way::readOnce);
}
