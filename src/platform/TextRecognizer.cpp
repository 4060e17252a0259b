#include "platform/TextRecognizer.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <dlfcn.h>

std::optional<QRectF> RecognizedText::boundingBox(qsizetype start, qsizetype length, QSizeF imageSize) const {
  QRectF united;
  for (qsizetype i = std::max<qsizetype>(start, 0); i < start + length && i < boxes.size(); ++i)
    if (!boxes[i].isEmpty()) united = united.isNull() ? boxes[i] : united.united(boxes[i]);
  if (united.isNull() || imageSize.isEmpty()) return std::nullopt;
  // Image boxes run from the top-left corner; the normalised box from the bottom-left.
  return QRectF(united.x() / imageSize.width(), 1 - united.bottom() / imageSize.height(),
                united.width() / imageSize.width(), united.height() / imageSize.height());
}

namespace {

using Entry = TextRecognizer* (*)(int);

std::unique_ptr<TextRecognizer> load(const QString& path) {
  // A module that cannot be used is the recogniser's failure, never the app's: say why once, for
  // whoever installed it.
  const QByteArray file = QFile::encodeName(path);
  const auto refuse = [](const QByteArray& why) {
    std::fprintf(stderr, "Veltrax: text recognition is unavailable: %s\n", why.constData());
    return nullptr;
  };
  if (path.isEmpty()) return refuse("the executable's folder is unknown");
  void* module = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return refuse(dlerror());
  const auto entry = reinterpret_cast<Entry>(dlsym(module, TextRecognizer::moduleEntry));
  if (!entry) return refuse(dlerror());
  std::unique_ptr<TextRecognizer> engine(entry(TextRecognizer::moduleVersion));
  if (!engine) return refuse(file + ": built for another version of the app");
  // The module stays loaded for the rest of the process: its engine and the threads the engine's
  // libraries start live in it.
  return engine;
}

class ModuleRecognizer final : public TextRecognizer {
public:
  explicit ModuleRecognizer(QString path) : path(std::move(path)) {}

  QList<RecognizedText> recognize(const QImage& image) override { return loaded().recognize(image); }
  std::optional<QString> reread(const QImage& image, const QRect& box, const QString& allowed) override {
    return loaded().reread(image, box, allowed);
  }
  void prepare() override {
    if (TextRecognizer* e = engine()) e->prepare();
  }

private:
  TextRecognizer* engine() {
    std::call_once(once, [this] { inner = load(path); });
    return inner.get();
  }
  TextRecognizer& loaded() {
    if (TextRecognizer* e = engine()) return *e;
    throw Failure{};
  }

  const QString path;
  std::once_flag once;
  std::unique_ptr<TextRecognizer> inner;
};

QString& chosenModule() {
  static QString path;
  return path;
}

QString besideExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return QString();
  return QFile::decodeName(QByteArray((self.parent_path() / TextRecognizer::moduleName).c_str()));
}

}  // namespace

std::unique_ptr<TextRecognizer> TextRecognizer::fromModule(const QString& path) {
  return std::make_unique<ModuleRecognizer>(path);
}

void TextRecognizer::useModule(const QString& path) { chosenModule() = path; }

TextRecognizer& TextRecognizer::system() {
  // Never destroyed: a read may still run on a background thread as the process ends.
  static TextRecognizer* recognizer =
      fromModule(chosenModule().isEmpty() ? besideExecutable() : chosenModule()).release();
  return *recognizer;
}
