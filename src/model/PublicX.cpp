#include "model/PublicX.h"

#include "model/ProfileEdge.h"
#include "model/UrlParts.h"
#include "platform/HttpClient.h"
#include "platform/Translation.h"

namespace PublicX {

bool validID(QStringView text) {
  if (text.size() < 2 || text.size() > 20) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

std::optional<QString> statusID(QStringView text) {
  if (!ProfileEdge::manualHandle(text)) return std::nullopt;
  const QStringView trimmed = text.trimmed();
  const QString link = trimmed.contains(u"://") ? trimmed.toString() : QStringLiteral("https://") + trimmed.toString();
  const auto parts = UrlParts::split(link);
  if (!parts) return std::nullopt;
  QList<QStringView> pieces = QStringView(parts->path).split(u'/', Qt::SkipEmptyParts);
  if (pieces.size() != 3 || pieces[1] != u"status" || !validID(pieces[2])) return std::nullopt;
  return pieces[2].toString();
}

QString issue(std::exception_ptr error) {
  const QString unavailable = ::tr(QStringLiteral("Unavailable"));
  try {
    if (error) std::rethrow_exception(error);
  } catch (const HttpError& e) {
    // Our own words: the client's message names the address.
    if (e.kind == HttpError::Kind::timeout) {
      const QString timedOut = ::tr(QStringLiteral("The request timed out."));
      return timedOut;
    }
  } catch (const Problem& p) {
    if (p.kind == Problem::Kind::http) return unavailable + QStringLiteral(" · HTTP ") + QString::number(p.status);
  } catch (...) {
  }
  return unavailable;
}

}  // namespace PublicX
