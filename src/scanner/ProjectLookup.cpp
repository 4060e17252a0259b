// The scanned handle's projects in the DeFi protocols list.
#include "platform/Translation.h"
#include "scanner/ProjectDirectory.h"
#include "scanner/ScannerModel.h"

void ScannerModel::projectsFor(const QString& name) {
  loadTop();
  // The older lookup is cancelled before the new one starts; the token checks after the wait then
  // keep its late answer or failure from overwriting the newer status and projects.
  if (basicTask) basicTask->cancel();
  status = QStringLiteral("…");
  basicTask = spawn([owner = self(), name](CancelToken token) -> QCoro::Task<> {
    try {
      const QList<XProject> found = co_await owner->directory.projects(name, token);
      if (token.cancelled()) co_return;
      owner->projects = found;
      owner->status = found.isEmpty() ? ::tr(QStringLiteral("No matches")) : QString();
    } catch (const Cancelled&) {
    } catch (const std::exception&) {
      if (!token.cancelled()) owner->status = ::tr(QStringLiteral("Unavailable"));
    }
  });
}
