// Every symbol name the sources ask for stands in the kit's table: a name outside it draws
// nothing, and its control shows an empty square.
#include "SourceSymbols.h"
#include "ui/Symbols.h"

#include <gtest/gtest.h>

namespace {

// Each case is a small source of its own, so the declarations it relies on stand in its own text.
// Decoys sit beside the real names, such as a title next to a symbol, to show that a neighbour is
// not picked up.
TEST(SourceSymbols, FindsNamesWhereverTheyLandAndNothingElse) {
  struct Case {
    const char* name;
    const char* code;
    // In alphabetical order, as the keys of a QMap come out.
    QStringList expected;
  };
  // In the lambda case "posts" has index 0 and meets `label`, while "text.alignleft" has index 1
  // and meets `icon`. In the last case the comparison with "eth" lands in the bracket of `if`, a
  // keyword, and the quote in a character literal must not swallow the call after it.
  const Case cases[] = {
      {"a call named for a symbol, both branches of a choice",
       R"(line->addWidget(symbol(open ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"), 11, box));)",
       {"chevron.down", "chevron.up"}},
      {"a parameter named for a symbol",
       "QWidget* circleButton(const QString& symbol, QWidget* parent);\n"
       R"(void f() { preferences = circleButton(QStringLiteral("gearshape"), this); })",
       {"gearshape"}},
      {"a lambda's parameter, not its neighbour",
       "auto footerButton = [&](const QString& label, const QString& icon) { return 0; };\n"
       R"(footerButton(QStringLiteral("posts"), QStringLiteral("text.alignleft"));)",
       {"text.alignleft"}},
      {"members assigned",
       R"(row->trailing = chosen ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");)"
       "\n"
       R"(out.backSymbol = QStringLiteral("pin.slash"); out.title = QStringLiteral("pinned");)",
       {"checkmark.circle.fill", "circle", "pin.slash"}},
      {"the result of a function named for one, through a switch",
       "QString icon(XReport r) {\n  switch (r) {\n    case XReport::deleted:\n"
       R"(      return QStringLiteral("trash");)"
       "\n  }\n  return {};\n}\n"
       R"(QString rawValue(XReport r) { return QStringLiteral("deleted"); })",
       {"trash"}},
      {"an aggregate's field, by its place",
       "struct Key {\n  QString name;\n  QString symbol;\n  QString help;\n};\n"
       "std::vector<Key> keys(bool playing) {\n  return {\n"
       R"(      {QStringLiteral("back"), QStringLiteral("backward.fill"), ::tr(QStringLiteral("Previous"))},)"
       "\n  };\n}",
       {"backward.fill"}},
      {"a named aggregate and a table of them",
       "struct Meter {\n  QString symbol;\n  int value{0};\n  QColor ring;\n};\n"
       "struct Row {\n  QString symbol, title;\n};\n"
       R"(std::array<Meter, 1> meters() { return {Meter{QStringLiteral("timer"), 1, {}}}; })"
       "\n"
       R"(static const QList<Row> table{{QStringLiteral("at"), QStringLiteral("scanner")}};)",
       {"at", "timer"}},
      {"neither comments, keys, raw text, tests nor translated text",
       R"src(// symbol(QStringLiteral("in.a.comment"))
const QString s = object.value(QStringLiteral("symbol")).toString();
const auto pattern = uR"re(symbol("raw.text"))re";
if (symbol == QStringLiteral("eth")) {}
label->setText(::tr(QStringLiteral("hidden")));
const QChar quote = u'"'; symbol(QStringLiteral("after.quote"), 1);)src",
       {"after.quote"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(symbolNames({{QStringLiteral("a.cpp"), QString::fromUtf8(c.code)}}).keys(), c.expected) << c.name;
  // The leading line break puts the call on the second line, so this checks the reported place as
  // well as the name.
  EXPECT_EQ(symbolNames({{QStringLiteral("a.cpp"), QStringLiteral("\n  symbol(QStringLiteral(\"key.fill\"), 13);")}}),
            (QMap<QString, QStringList>{{QStringLiteral("key.fill"), {QStringLiteral("a.cpp:2")}}}));
}

// Runs the same search over the real source tree and compares the result with the names the kit
// knows.
TEST(Symbols, EveryNameTheSourcesAskForIsInTheTable) {
  // The macro is a string literal joined to "/src" by the compiler, and the path has no slash at
  // its end, as sourcesUnder needs.
  const QMap<QString, QStringList> asked = symbolNames(sourcesUnder(QStringLiteral(VELTRAX_SOURCE_DIR "/src")));
  // Not blind: the panel's own rows ask for these.
  ASSERT_TRUE(asked.contains(QStringLiteral("chevron.right")));
  // This and the check above stop the test if the search comes back without names, since the loop
  // below would then pass having compared nothing.
  ASSERT_TRUE(asked.contains(QStringLiteral("backward.fill")));
  const QStringList table = Symbols::names();
  // Expectations do not stop the loop, so one run lists every missing name with the places that
  // ask for it.
  for (auto it = asked.cbegin(); it != asked.cend(); ++it)
    EXPECT_TRUE(table.contains(it.key()))
        << it.key().toStdString() << " asked for at " << it.value().join(QStringLiteral(", ")).toStdString();
}

}  // namespace
