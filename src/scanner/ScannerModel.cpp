#include "scanner/ScannerModel.h"

ScannerModel::ScannerModel(SettingsStore& store, bool testing, std::shared_ptr<HttpClient> transport)
    : transport(std::move(transport)) {
  if (!testing) {
    zodivAEdge = store.boolean(QStringLiteral("zodivAEdge"));
    dorEREdEnabled = store.boolean(QStringLiteral("dorEREdEnabled"));
    fxPublicX = store.boolean(QStringLiteral("fxPublicX"));
  }
  scanVisibleX = store.boolean(QStringLiteral("scanVisibleX"));
}

void ScannerModel::stop() {
  ++stops;
  mentionSymbol = std::nullopt;
}

void ScannerModel::submitReview(const QString& text) {
  input = text;
  if (text.startsWith(u'@')) handle = text.mid(1);
}

void ScannerModel::example() {
  handle = QStringLiteral("Demo");
  input = QStringLiteral("@Demo");
  showingSample = true;
}
