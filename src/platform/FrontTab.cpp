#include "platform/FrontTab.h"

#include "platform/BrowserScripts.h"

#include <QStringList>

namespace {

class UnreadableFrontTab final : public FrontTab {
public:
  bool readable(const QString&) const override { return false; }
  QCoro::Task<int> permission(QString) override { co_return -1743; }
  QCoro::Task<ScriptResult> read(FrontTabScript) override {
    co_return ScriptResult{ScriptResult::Status::notMade, std::nullopt};
  }
};

}  // namespace

std::optional<FrontTabScript> FrontTab::readScript(const QString& source) {
  const QStringList lines = source.split(u'\n');
  if (lines.size() != 8) return std::nullopt;
  const QString prefix = QStringLiteral("  tell application id \"");
  const QString& tell = lines[1];
  if (!tell.startsWith(prefix) || !tell.endsWith(u'"') || tell.size() <= prefix.size() + 1) return std::nullopt;
  const QString bundle = tell.mid(prefix.size(), tell.size() - prefix.size() - 1);
  if (bundle.contains(u'"')) return std::nullopt;
  for (bool explicitly : {false, true})
    if (source == BrowserScripts::frontTabURL(bundle, explicitly)) return FrontTabScript{bundle, explicitly, Seconds(2)};
  return std::nullopt;
}

std::unique_ptr<FrontTab> FrontTab::createSystem(Workspace&) { return std::make_unique<UnreadableFrontTab>(); }
