#include "platform/PowerSources.h"

#include <QDir>
#include <QFile>

#include <charconv>

namespace {

// One attribute file of a supply, without its line end; none when it cannot be read. Attribute
// files are a page at most.
std::optional<QByteArray> attribute(const QString& supply, const char* name) {
  QFile file(supply + u'/' + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray text = file.read(4096);
  while (text.endsWith('\n')) text.chop(1);
  return text;
}

// A whole number written in decimal and nothing else: "57.5" and "57 " are not one.
std::optional<qint64> wholeNumber(const QByteArray& text) {
  qint64 value = 0;
  const char* end = text.constData() + text.size();
  auto [stop, ec] = std::from_chars(text.constData(), end, value);
  if (text.isEmpty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

class SysfsPowerSources final : public PowerSources {
public:
  explicit SysfsPowerSources(QString f) : folder(std::move(f)) {}

  std::optional<PowerSource> firstSource() const override {
    const QDir dir(folder);
    // The folder holds links to the devices; its order is the kernel's, so sort by name.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
      const QString supply = dir.filePath(name);
      const std::optional<QByteArray> type = attribute(supply, "type");
      if (type != "Battery" && type != "UPS") continue;
      if (attribute(supply, "scope") == "Device") continue;
      PowerSource source;
      if (const std::optional<QByteArray> capacity = attribute(supply, "capacity"))
        source.currentCapacity = wholeNumber(*capacity);
      return source;
    }
    return std::nullopt;
  }

private:
  QString folder;
};

}  // namespace

std::unique_ptr<PowerSources> PowerSources::createSystem(QString folder) {
  return std::make_unique<SysfsPowerSources>(std::move(folder));
}
