#pragma once
// The DEX page's starting card: a field for a contract, a $ticker, a link or a profile, its hint
// line, the main button, example tickers, the X Scanner shortcut, the X contracts control and the
// drag hint. The card keeps nothing but the field's focus; its decisions are plain functions.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

class Model;
class QLabel;
class SymbolMark;
class QLineEdit;
class QPushButton;
class XContractControl;

class DEXEntry final : public QWidget {
public:
  static inline const QStringList examples{QStringLiteral("$PONS"), QStringLiteral("$AI")};

  struct Look {
    bool clearShown;
    QString mainTitle, mainSymbol;  // the symbol is an SF Symbol name for the icon table
    bool dragHint;
    QString dragSymbol;
  };
  static Look look(const QString& query, bool dragDEX, bool dexLeft);
  // The field row's outline: the accent while the field is being edited, a faint white otherwise.
  static QColor outline(bool editing);

  // The edit rule: every new text of the field goes through it.
  static void edit(Model& m, const QString& text);
  static void clear(Model& m);
  // Pastes when the field is blank, else submits it.
  static void mainAction(Model& m);
  static void example(Model& m, const QString& ticker);

  explicit DEXEntry(Model& m, QWidget* parent = nullptr);
  void refresh();

private:
  Model& m;
  QLineEdit* field;
  QPushButton* clearButton;
  QLabel* hint;
  QPushButton* mainButton;
  QString mainSymbol;
  QWidget* dragRow;
  SymbolMark* dragMark;
  QLabel* dragHint;
  XContractControl* contracts;
};
