/*
 * Finds string literals that end up as symbol names by reading C++ source as text, without a real
 * parser. Each file is first masked, so that brackets and commas inside comments and literals
 * cannot mislead the search. Scan then gathers parameter and field names from all the masked
 * files, because a call and its declaration may stand in different ones. Finally each literal of a
 * plausible shape is followed outwards to the place it lands in, and it counts if that place is
 * named for a symbol.
 */
#include "SourceSymbols.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

// A source with its comments and the insides of its literals blanked, so that brackets, commas
// and names are read from the code alone; positions stay those of the text.
struct Masked {
  QString path;
  QString code;
  QList<QPair<qsizetype, QString>> literals;  // opening quote, content
};

bool identChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

// One pass from left to right that reads `src` and blanks the copy in `code`, so blanking never
// disturbs what is still to be read. For example f("a,b") becomes f("   ") and records the literal
// a,b at position 2.
Masked mask(const SourceFile& file) {
  Masked out{file.path, file.text, {}};
  const QString& src = file.text;
  QString& code = out.code;
  const qsizetype n = src.size();
  auto blank = [&](qsizetype from, qsizetype to) {
    // Stopping at `n` lets callers pass an end beyond the text. Line breaks are kept because line
    // numbers are later counted in the masked code.
    for (qsizetype k = from; k < to && k < n; ++k)
      if (code[k] != u'\n') code[k] = u' ';
  };
  // The end of a quoted run opened at `i`, past its closing `quote`.
  auto closing = [&](qsizetype i, QChar quote) {
    // A backslash skips the character after it, so an escaped quote does not close the run. A line
    // break ends an unclosed run. The skip can step past the text, hence the clamp to the last
    // position.
    qsizetype j = i + 1;
    while (j < n && src[j] != quote && src[j] != u'\n') j += src[j] == u'\\' ? 2 : 1;
    return std::min(j, n - 1);
  };
  for (qsizetype i = 0; i < n;) {
    const QChar c = src[i];
    const QChar before = i > 0 ? src[i - 1] : QChar();
    if (src.mid(i, 2) == QLatin1String("//")) {
      const qsizetype end = src.indexOf(u'\n', i);
      blank(i, end < 0 ? n : end);
      i = end < 0 ? n : end;
    } else if (src.mid(i, 2) == QLatin1String("/*")) {
      const qsizetype end = src.indexOf(QLatin1String("*/"), i + 2);
      blank(i, end < 0 ? n : end + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == u'R' && src.mid(i + 1, 1) == QLatin1String("\"") &&
               (!identChar(before) || QStringLiteral("uUL8").contains(before))) {
      // The closing mark is built from the delimiter: R"re( ends at )re". The whole literal is
      // blanked, quotes included, and not recorded, so raw text never yields a name. The R may
      // follow an encoding prefix such as u or L, but not the end of a longer identifier.
      const qsizetype open = src.indexOf(u'(', i);
      const QString end = u')' + src.mid(i + 2, open - i - 2) + u'"';
      const qsizetype stop = src.indexOf(end, open);
      blank(i, stop < 0 ? n : stop + end.size());
      i = stop < 0 ? n : stop + end.size();
    } else if (c == u'\'' && !before.isDigit()) {
      // An apostrophe after a digit separates digits, as in 1'000, and does not come here. The
      // quotes are blanked as well, so a character literal holding a double quote cannot open a
      // string.
      const qsizetype end = closing(i, u'\'');
      blank(i, end + 1);
      i = end + 1;
    } else if (c == u'"') {
      const qsizetype end = closing(i, u'"');
      // The content comes from the untouched source. The quotes themselves stay in `code`, so the
      // recorded position still points at one.
      out.literals.append({i, src.mid(i + 1, end - i - 1)});
      blank(i + 1, end);
      i = end + 1;
    } else {
      ++i;
    }
  }
  return out;
}

// Words that can stand before a round bracket without naming a function being called or defined.
const QSet<QString> keywords{"if",       "for",       "while",    "switch",   "catch",
                             "return",   "sizeof",    "decltype", "alignof",  "static_assert",
                             "noexcept", "co_return", "co_await", "operator", "defined"};
// Calls that only make a string of the literal: the name lands where the call stands.
const QSet<QString> wrappers{"QStringLiteral", "QLatin1String", "QLatin1StringView", "QString", "QStringView"};

// "symbol" and "glyph" count anywhere in the name and in any case, so backSymbol matches. The
// other three must be the whole name: icon matches, iconSize does not.
bool symbolish(const QString& name) {
  const QString lower = name.toLower();
  return lower.contains(QLatin1String("symbol")) || lower.contains(QLatin1String("glyph")) ||
         name == QLatin1String("icon") || name == QLatin1String("leading") || name == QLatin1String("trailing");
}

// Gives -1 when only spaces, or nothing, come before `i`.
qsizetype previousNonSpace(const QString& m, qsizetype i) {
  --i;
  while (i >= 0 && m[i].isSpace()) --i;
  return i;
}

// The identifier that ends just before `i` (spaces skipped), and where it starts.
QPair<QString, qsizetype> identifierBefore(const QString& m, qsizetype i) {
  // If the nearest character belongs to no identifier the name comes back empty, which callers use
  // to recognise a lambda or a bare bracket.
  qsizetype j = previousNonSpace(m, i);
  const qsizetype end = j + 1;
  while (j >= 0 && identChar(m[j])) --j;
  return {m.mid(j + 1, end - j - 1), j + 1};
}

// Both neighbours are checked, so "return" is not found inside "returned".
bool wordAt(const QString& m, qsizetype j, QLatin1String word) {
  return m.mid(j, word.size()) == word && (j == 0 || !identChar(m[j - 1])) &&
         (j + word.size() >= m.size() || !identChar(m[j + word.size()]));
}

qsizetype statementStart(const QString& m, qsizetype i) {
  qsizetype s = -1;
  for (QChar c : {u';', u'{', u'}'}) s = std::max(s, m.lastIndexOf(c, i - 1));
  return s + 1;
}

// Where the expression holding position `from` goes: the innermost open bracket around it (with
// the place among that bracket's comma-separated items), the `=` it is assigned by, the `return`
// that gives it back, or the start of its statement.
struct Landing {
  enum Kind { bracket, statement, assigned, returned } kind;
  // Position of the bracket, semicolon, `=` or `return` that was met; -1 when the start of the
  // text was reached.
  qsizetype at;
  // Commas passed at the outer level, which makes it the zero-based place among a call's arguments
  // or an aggregate's fields.
  int index;
};

// Walks backwards from `from`. Closing brackets raise the depth, so finished groups are stepped
// over with their commas. In f(g(a, b), "x") the walk from the quote passes one comma at depth 0,
// skips g's brackets and stops at f's bracket with index 1. The marks of a ?: choice are not
// stops, so both branches land in the same place.
Landing landing(const QString& m, qsizetype from) {
  int depth = 0;
  int index = 0;
  for (qsizetype j = from - 1; j >= 0; --j) {
    const QChar c = m[j];
    if (c == u')' || c == u']' || c == u'}') {
      ++depth;
    } else if (c == u'(' || c == u'[' || c == u'{') {
      if (depth == 0) return {Landing::bracket, j, index};
      --depth;
    } else if (depth == 0) {
      // Reached at depth 0 only. An `=` that belongs to ==, <= or += is no assignment, so both of
      // its neighbours are checked.
      if (c == u',')
        ++index;
      else if (c == u';')
        return {Landing::statement, j, index};
      else if (c == u'=' && j > 0 && !QStringLiteral("=!<>+-*/%&|^").contains(m[j - 1]) &&
               (j + 1 >= m.size() || m[j + 1] != u'='))
        return {Landing::assigned, j, index};
      else if (wordAt(m, j, QLatin1String("return")))
        return {Landing::returned, j, index};
    }
  }
  return {Landing::statement, -1, index};
}

// `close` is the position of a closing round bracket, which brings the depth to 1 on the first
// step. Unbalanced text gives 0, before which no name can be found, so enclosingFunction goes on
// outwards.
qsizetype matchingOpen(const QString& m, qsizetype close) {
  int depth = 0;
  for (qsizetype x = close; x >= 0; --x) {
    if (m[x] == u')') ++depth;
    if (m[x] == u'(' && --depth == 0) return x;
  }
  return 0;
}

struct Function {
  QString name;
  QString returns;  // the text before the name: its result type
};

// The named function whose body holds position `at`; lambdas and blocks are looked through.
std::optional<Function> enclosingFunction(const QString& m, qsizetype at) {
  // Climbs one landing at a time. Each landing lies before the last, so the loop ends at a
  // function or at the start of the text.
  for (qsizetype j = at;;) {
    const Landing l = landing(m, j);
    if (l.at < 0) return std::nullopt;
    if (l.kind == Landing::bracket && m[l.at] == u'{') {
      qsizetype h = previousNonSpace(m, l.at);
      // Repeated until a round removes nothing, because several qualifiers may stand between the
      // parameter list and the body, as in `) const override {`.
      for (bool stripped = true; stripped;) {
        stripped = false;
        for (QLatin1String q : {QLatin1String("const"), QLatin1String("override"), QLatin1String("noexcept"),
                                QLatin1String("final"), QLatin1String("mutable")})
          if (h >= q.size() - 1 && wordAt(m, h - q.size() + 1, q)) {
            h = previousNonSpace(m, h - q.size() + 1);
            stripped = true;
          }
      }
      if (h >= 0 && m[h] == u')') {
        // The name before the parameter list decides: a lambda has none, and a block such as if
        // (...) { has a keyword. Both are passed over.
        const auto [name, start] = identifierBefore(m, matchingOpen(m, h));
        if (!name.isEmpty() && !keywords.contains(name)) {
          const qsizetype s = statementStart(m, start);
          // For std::vector<Key> keys(bool playing) { this is the text std::vector<Key>, which
          // typeOfText later reads as a list of Key.
          return Function{name, m.mid(s, start - s)};
        }
      }
    }
    j = l.at;
  }
}

// Answers whether a literal lands in a place named for a symbol. The constructor must see every
// source before the first question, since the answers depend on declarations from any of them.
class Scan {
public:
  explicit Scan(const QList<Masked>& sources) {
    for (const Masked& s : sources) {
      collectParameters(s.code);
      collectFields(s);
    }
  }

  bool asksForSymbol(const Masked& s, qsizetype quote) {
    // Lets fieldsOf prefer the types of the file being asked about.
    current = &s;
    const QString& m = s.code;
    Landing l = landing(m, quote);
    if (l.kind == Landing::bracket && m[l.at] == u'(') {
      // A literal inside a string wrapper lands in the wrapper's own bracket, so the search starts
      // again from the wrapper's name. In symbol(QStringLiteral("x")) the second landing is
      // symbol's bracket at index 0. A translation call is no wrapper, so its text stays there.
      const auto [name, start] = identifierBefore(m, l.at);
      if (wrappers.contains(name)) l = landing(m, start);
    }
    switch (l.kind) {
      case Landing::assigned:
        return symbolish(identifierBefore(m, l.at).first);
      case Landing::returned: {
        const std::optional<Function> f = enclosingFunction(m, l.at);
        return f && symbolish(f->name);
      }
      case Landing::bracket:
        if (m[l.at] == u'(') {
          const QString callee = identifierBefore(m, l.at).first;
          // Grouping brackets have no name before them, and a condition has a keyword.
          if (callee.isEmpty() || keywords.contains(callee)) return false;
          if (symbolish(callee)) return true;
          // Declarations are matched by name alone, so one overload with a fitting parameter at
          // this place is enough.
          for (const QStringList& names : parameters.value(callee))
            if (l.index < names.size() && symbolish(names[l.index])) return true;
          return false;
        }
        if (m[l.at] == u'{') {
          // Covers a variable or member initialised in braces, such as QString icon{"x"}.
          if (symbolish(identifierBefore(m, l.at).first)) return true;
          const std::optional<Type> t = braceType(m, l.at);
          // A literal standing directly in a list is an element, not a field, so its place says
          // nothing.
          if (!t || t->list) return false;
          const QStringList fieldNames = fieldsOf(t->name);
          return l.index < fieldNames.size() && symbolish(fieldNames[l.index]);
        }
        return false;
      case Landing::statement:
        return false;
    }
    return false;
  }

private:
  struct Type {
    QString name;
    bool list;  // a container of `name`
  };

  // Records the parameter names of functions and of lambdas assigned to a name. A plain call
  // followed by a semicolon fits the first pattern too; parameterNames sorts it out by its
  // arguments.
  void collectParameters(const QString& m) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?)"
                       R"((?:[{;:]|->|=\s*(?:0|default|delete)))"));
    static const QRegularExpression lambda(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*=\s*\[[^\]]*\]\s*\(([^()]*)\))"));
    for (const QRegularExpression* pattern : {&declaration, &lambda})
      for (const QRegularExpressionMatch& d : pattern->globalMatch(m)) {
        if (keywords.contains(d.captured(1))) continue;
        // Appended, not replaced: overloads, and a declaration with its definition, each keep a
        // list.
        if (const std::optional<QStringList> names = parameterNames(d.captured(2)))
          parameters[d.captured(1)].append(*names);
      }
  }

  // The names of a declared parameter list; none when the text is a call's arguments.
  static std::optional<QStringList> parameterNames(const QString& list) {
    // Wants a type, then a space, `*` or `&`, then a name. bool open fits; the argument 11 does
    // not, and a single misfit rejects the whole list.
    static const QRegularExpression parameter(
        QStringLiteral(R"(^(?:const\s+)?[\w:]+(?:\s*<.*>)?(?:\s+const)?[\s*&]+(\w+)$)"));
    QStringList names;
    for (const QString& piece : splitTopLevel(list)) {
      // Default values are cut off, so the name is the last word left.
      const QString declared = piece.section(u'=', 0, 0).trimmed();
      if (declared.isEmpty()) continue;
      const QRegularExpressionMatch p = parameter.match(declared);
      if (!p.hasMatch()) return std::nullopt;
      names << p.captured(1);
    }
    if (names.isEmpty()) return std::nullopt;
    return names;
  }

  // Commas inside angle brackets do not split: QMap<int, QString> m, int n gives two pieces. Empty
  // text gives one empty piece, which parameterNames skips.
  static QStringList splitTopLevel(const QString& text) {
    QStringList out;
    int depth = 0;
    QString piece;
    for (QChar c : text) {
      if (c == u'<') ++depth;
      if (c == u'>') --depth;
      if (c == u',' && depth == 0) {
        out << piece;
        piece.clear();
      } else {
        piece += c;
      }
    }
    out << piece;
    return out;
  }

  void collectFields(const Masked& s) {
    // A forward declaration meets its semicolon before any brace and does not match. The match
    // ends at the opening brace, so a nested type is found by a later match of its own.
    static const QRegularExpression type(QStringLiteral(R"(\b(?:struct|class)\s+(\w+)\b[^;{()]*\{)"));
    const QString& m = s.code;
    for (const QRegularExpressionMatch& t : type.globalMatch(m)) {
      if (identifierBefore(m, t.capturedStart()).first == QLatin1String("enum")) continue;
      QStringList names;
      QString statement;
      int depth = 0;
      bool block = false;  // the braces open a body (of a function or a nested type), not a value
      for (qsizetype i = t.capturedEnd(); i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == u'{') {
          // What stands before an outermost brace tells a body from a value. For int value{0}; the
          // statement is kept and its field is read at the semicolon.
          if (depth == 0) {
            const QString head = statement.trimmed();
            block = head.contains(u'(') || head.startsWith(QLatin1String("struct")) ||
                    head.startsWith(QLatin1String("class")) || head.startsWith(QLatin1String("enum")) ||
                    head.startsWith(QLatin1String("union"));
          }
          ++depth;
          continue;
        }
        if (c == u'}') {
          // A closing brace at depth 0 ends the type itself. After a body the collected head is
          // dropped, because no semicolon need follow to end it.
          if (depth == 0) break;
          if (--depth == 0 && block) statement.clear();
          continue;
        }
        if (depth > 0) continue;
        if (c != u';') {
          statement += c;
          continue;
        }
        appendFields(statement, names);
        statement.clear();
      }
      fields[t.captured(1)].append({s.path, names});
    }
  }

  // Appends the fields of one member statement in declaration order; an aggregate's literals are
  // matched to these names by position.
  static void appendFields(const QString& statement, QStringList& names) {
    static const QRegularExpression access(QStringLiteral(R"(^\s*(?:(?:public|private|protected)\s*:\s*)+)"));
    // Matches innermost pairs, so removal has to repeat: QList<QPair<int, QString>> becomes
    // QList<QPair>, then QList. This also takes away commas that would split the declarators.
    static const QRegularExpression angles(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression identifier(QStringLiteral(R"([A-Za-z_]\w*)"));
    QString s = statement;
    s.remove(access);
    s = s.trimmed();
    for (const char* skip : {"using", "friend", "static", "typedef", "template", "enum", "struct", "class"})
      if (s.startsWith(QLatin1String(skip))) return;
    if (s.section(u'=', 0, 0).contains(u'(')) return;  // a function
    while (s.contains(angles)) s.remove(angles);
    const QStringList declarators = s.split(u',');
    // The first declarator carries the type and so needs two identifiers; the later ones need one.
    // QString symbol, title gives symbol and title.
    for (qsizetype k = 0; k < declarators.size(); ++k) {
      const QString d = declarators[k].section(u'=', 0, 0);
      QStringList ids;
      for (const QRegularExpressionMatch& id : identifier.globalMatch(d)) ids << id.captured();
      if (ids.size() >= (k == 0 ? 2 : 1)) names << ids.last();
    }
  }

  // The fields of the type so named, taken from the file's own pair when two types share a name.
  QStringList fieldsOf(const QString& name) const {
    const QList<QPair<QString, QStringList>> found = fields.value(name);
    if (found.isEmpty()) return {};
    // Dropping the extension makes a .cpp file and the header beside it count as one pair. Without
    // a match there, the first type collected under the name is used.
    const QString stem = current->path.section(u'.', 0, -2);
    for (const auto& [path, names] : found)
      if (path.section(u'.', 0, -2) == stem) return names;
    return found.first().second;
  }

  // The type of an aggregate opened at `b`: named before it, declared with it, the result of the
  // function it is returned from, or the element of the list around it.
  std::optional<Type> braceType(const QString& m, qsizetype b) const {
    const auto [name, start] = identifierBefore(m, b);
    // Tested before other names, since `return` would otherwise be taken for a variable.
    if (name == QLatin1String("return")) {
      const std::optional<Function> f = enclosingFunction(m, b);
      return f ? typeOfText(f->returns) : std::nullopt;
    }
    if (!name.isEmpty()) {
      if (fields.contains(name)) return Type{name, false};
      // An unknown name is taken as the variable being declared, so the type is read from the text
      // before it: in QList<Row> table{ that is a list of Row.
      const qsizetype s = statementStart(m, start);
      return typeOfText(m.mid(s, start - s));
    }
    const qsizetype p = previousNonSpace(m, b);
    if (p >= 0 && (m[p] == u',' || m[p] == u'{')) {
      // Starting at p + 1 lets a brace at `p` itself be the landing. The outer brace is then typed
      // the same way and must be a list, whose element type this brace takes. Each recursion moves
      // left, so it ends.
      const Landing outer = landing(m, p + 1);
      if (outer.kind == Landing::bracket && m[outer.at] == u'{')
        if (const std::optional<Type> t = braceType(m, outer.at); t && t->list) return Type{t->name, false};
    }
    if (p >= 0 && m[p] == u'=') {
      const auto [variable, at] = identifierBefore(m, p);
      const qsizetype s = statementStart(m, at);
      return typeOfText(m.mid(s, at - s));
    }
    return std::nullopt;
  }

  // Text ending in a template is read as a container of its first argument, without namespaces:
  // std::array<Meter, 1> gives a list of Meter. Otherwise the last identifier is the type,
  // provided its fields were collected.
  std::optional<Type> typeOfText(const QString& text) const {
    static const QRegularExpression container(QStringLiteral(R"(<\s*([\w:]+)\s*(?:,[^<>]*)?>\s*[&*]?\s*$)"));
    static const QRegularExpression identifier(QStringLiteral(R"([A-Za-z_]\w*)"));
    const QString t = text.trimmed();
    if (const QRegularExpressionMatch c = container.match(t); c.hasMatch())
      return Type{c.captured(1).section(QLatin1String("::"), -1), true};
    QString last;
    for (const QRegularExpressionMatch& id : identifier.globalMatch(t)) last = id.captured();
    if (fields.contains(last)) return Type{last, false};
    return std::nullopt;
  }

  // Function or lambda name to the parameter names of each declaration found.
  QHash<QString, QList<QStringList>> parameters;
  // Type name to the path and ordered field names of each definition found.
  QHash<QString, QList<QPair<QString, QStringList>>> fields;
  const Masked* current = nullptr;
};

}  // namespace

QMap<QString, QStringList> symbolNames(const QList<SourceFile>& files) {
  // Lower-case words and digits joined by dots, starting with a letter. Ordinary words pass too,
  // so this only thins out the literals; where they land decides.
  static const QRegularExpression shape(QStringLiteral(R"(^[a-z][a-z0-9]*(?:\.[a-z0-9]+)*$)"));
  QList<Masked> sources;
  for (const SourceFile& f : files) sources << mask(f);
  // Built after every file is masked and before any literal is judged.
  Scan scan(sources);
  QMap<QString, QStringList> out;
  // The line number is one more than the line breaks before the quote, which is right because
  // masking moves nothing.
  for (const Masked& s : sources)
    for (const auto& [quote, text] : s.literals)
      if (shape.match(text).hasMatch() && scan.asksForSymbol(s, quote))
        out[text] << QStringLiteral("%1:%2").arg(s.path).arg(s.code.left(quote).count(u'\n') + 1);
  return out;
}

QList<SourceFile> sourcesUnder(const QString& root) {
  QList<SourceFile> out;
  QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    // A file that cannot be opened is left out without a report.
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Cuts off the root and the slash after it, so `root` must not end in a slash itself.
    out.append({path.mid(root.size() + 1), QString::fromUtf8(file.readAll())});
  }
  return out;
}
