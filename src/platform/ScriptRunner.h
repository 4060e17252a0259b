#pragma once
// Runs the scripts the model writes for other applications. A script either runs and gives a value,
// cannot be made (a form this runner does not carry out), or fails (the application refused,
// is not running or did not answer in time), with the error number when one is known. Results
// arrive on the main thread.

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// A script's value: a text or a list of values, read the way script results are read.
struct ScriptValue {
  enum class Kind { text, list };
  Kind kind = Kind::text;
  QString string;
  std::vector<ScriptValue> items;

  static ScriptValue text(QString s) { return ScriptValue{Kind::text, std::move(s), {}}; }
  static ScriptValue list(std::vector<ScriptValue> items) { return ScriptValue{Kind::list, {}, std::move(items)}; }

  // The text of a text value; none for a list.
  std::optional<QString> stringValue() const {
    if (kind != Kind::text) return std::nullopt;
    return string;
  }
  // The number of items of a list; 0 for a text.
  qsizetype numberOfItems() const { return kind == Kind::list ? qsizetype(items.size()) : 0; }
  // Item `index`, counted from 1; none outside the list.
  std::optional<ScriptValue> item(qsizetype index) const {
    if (kind != Kind::list || index < 1 || index > qsizetype(items.size())) return std::nullopt;
    return items[size_t(index - 1)];
  }
  bool operator==(const ScriptValue&) const = default;
};

struct ScriptResult {
  enum class Status { done, notMade, failed };
  Status status = Status::failed;
  std::optional<ScriptValue> value;  // a script that ran may still give no value
  // A failed run's error number, when the runner knows one: -1743 refused, -1744 consent needed,
  // -10004 a privilege error, -1712 no answer in time.
  std::optional<int> errorNumber{};

  static ScriptResult of(ScriptValue v) { return {Status::done, std::move(v)}; }
};

class HttpClient;
class Workspace;

class ScriptRunner {
public:
  virtual ~ScriptRunner() = default;
  // Runs the script's top level.
  virtual QCoro::Task<ScriptResult> run(QString source) = 0;
  // Calls one handler of the script with the given arguments.
  virtual QCoro::Task<ScriptResult> call(QString source, QString handler, std::vector<ScriptValue> arguments) = 0;
  // Whether a script object can be made from the text: this runner carries out its form.
  virtual bool makes(const QString& source) const = 0;
  // 0 when this process may send scripts to the application of that bundle identifier, -1743
  // otherwise. With `ask` the desktop may ask the user first, where it has such a prompt.
  virtual QCoro::Task<int> permission(QString bundleIdentifier, bool ask) = 0;

  // The desktop's own: browsers through their DevTools endpoints, over `http`, and their front
  // tabs through the desktop's front-tab reader.
  static std::unique_ptr<ScriptRunner> createSystem(HttpClient& http, Workspace& workspace);
};
