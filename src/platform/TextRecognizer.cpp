#include "platform/TextRecognizer.h"

#include "platform/Module.h"

#include <mutex>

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

// A module that cannot be used is the recogniser's failure, never the app's; the loader says why
// once, for whoever installed it. Its engine and the threads the engine's libraries start live in
// the module.
std::unique_ptr<TextRecognizer> load(const QString& path) {
  return std::unique_ptr<TextRecognizer>(
      Module::create<TextRecognizer>(path, TextRecognizer::moduleEntry, TextRecognizer::moduleVersion));
}

class ModuleRecognizer final : public TextRecognizer {
public:
  explicit ModuleRecognizer(QString path) : path(std::move(path)) {}

  QList<RecognizedText> recognize(const QImage& image) override { return loaded().recognize(image); }
  std::optional<QString> reread(const QImage& image, const QRect& box, const QString& allowed, Model model) override {
    return loaded().reread(image, box, allowed, model);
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

}  // namespace

std::unique_ptr<TextRecognizer> TextRecognizer::fromModule(const QString& path) {
  return std::make_unique<ModuleRecognizer>(path);
}

void TextRecognizer::useModule(const QString& path) {
  chosenModule() = path;
}

TextRecognizer& TextRecognizer::system() {
  // Never destroyed: a read may still run on a background thread as the process ends.
  static TextRecognizer* recognizer = fromModule(Module::chosenOrBeside(chosenModule(), moduleName)).release();
  return *recognizer;
}
