// The recogniser's module: nothing of it, nor of Tesseract, is in the process until the first read
// needs it; a module that is missing or cannot be used fails the reads and nothing else.
#include "platform/TextRecognizer.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

#include <dlfcn.h>

namespace {

// Whether a library is in the process, by its path or its soname.
bool loaded(const QByteArray& library) {
  void* handle = dlopen(library.constData(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle;
}

QImage strip(const QString& text) {
  QImage image(560, 63, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor::fromRgbF(0.098f, 0.098f, 0.098f));
  QPainter p(&image);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPixelSize(42);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

TEST(RecognizerModule, TheFirstReadLoadsTheEngine) {
  const QByteArray module = VELTRAX_OCR_MODULE;
  EXPECT_FALSE(loaded(module)) << "the module is in the process before any read";
  EXPECT_FALSE(loaded("libtesseract.so.5")) << "the test binary links Tesseract";
  EXPECT_FALSE(loaded("liblept.so.5"));
  const std::unique_ptr<TextRecognizer> engine = TextRecognizer::fromModule(QFile::decodeName(module));
  EXPECT_FALSE(loaded(module));

  const QList<RecognizedText> lines = engine->recognize(strip(QStringLiteral("$WETH")));
  EXPECT_TRUE(loaded(module));
  EXPECT_TRUE(loaded("libtesseract.so.5"));
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0].text, "$WETH");
  for (const auto model : {TextRecognizer::Model::english, TextRecognizer::Model::latinScript})
    EXPECT_EQ(engine->reread(strip(QStringLiteral("0x0bd7")), QRect(0, 0, 560, 63), QStringLiteral("0123456789abcdefx"),
                             model),
              std::optional<QString>(QStringLiteral("0x0bd7")))
        << int(model);
}

// A desktop without the Latin-script data reads with the English model alone.
TEST(RecognizerModule, WithoutTheLatinScriptDataTheEnglishModelRereads) {
  QTemporaryDir data;
  const QStringList english = QDir(QStringLiteral("/usr/share/tesseract-ocr")).entryList({"[0-9]*"}, QDir::Dirs);
  ASSERT_FALSE(english.isEmpty());
  ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/tesseract-ocr/%1/tessdata/eng.traineddata").arg(english.last()),
                          data.filePath("eng.traineddata")));
  const QByteArray before = qgetenv("TESSDATA_PREFIX");
  qputenv("TESSDATA_PREFIX", QFile::encodeName(data.path()));
  const std::unique_ptr<TextRecognizer> engine = TextRecognizer::fromModule(QStringLiteral(VELTRAX_OCR_MODULE));
  for (int twice = 0; twice < 2; ++twice)
    EXPECT_EQ(engine->reread(strip(QStringLiteral("0x0bd7")), QRect(0, 0, 560, 63), QStringLiteral("0123456789abcdefx"),
                             TextRecognizer::Model::latinScript),
              std::optional<QString>(QStringLiteral("0x0bd7")));
  if (before.isNull())
    qunsetenv("TESSDATA_PREFIX");
  else
    qputenv("TESSDATA_PREFIX", before);
}

// The threads of this process, by the kernel's count.
int threadsNow() {
  return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The engine asks for four threads in its own code; each would spin on a core while it waits, and
// a loaded machine made reads ten times slower. A read runs on its caller's thread alone.
TEST(RecognizerModule, AReadTakesNoThreadsOfItsOwn) {
  const std::unique_ptr<TextRecognizer> engine = TextRecognizer::fromModule(QStringLiteral(VELTRAX_OCR_MODULE));
  int before = 0, during = 0;
  QList<RecognizedText> lines;
  // A thread of the test's own, whose engine threads would stay beside it for its next read.
  std::thread reader([&] {
    engine->prepare();
    before = threadsNow();
    lines = engine->recognize(strip(QStringLiteral("$WETH 0x0bd7")));
    during = threadsNow();
  });
  reader.join();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(during, before);
}

TEST(RecognizerModule, AModuleThatCannotBeUsedFailsEveryRead) {
  QTemporaryDir dir;
  QFile text(dir.filePath("veltrax-ocr.so"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a library\n");
  text.close();
  Dl_info qt{};
  ASSERT_TRUE(dladdr(reinterpret_cast<void*>(&qVersion), &qt));
  const struct {
    QString path;
    const char* what;
  } modules[] = {{dir.filePath("absent/veltrax-ocr.so"), "missing"},
                 {text.fileName(), "no library"},
                 {QFile::decodeName(qt.dli_fname), "no entry point"},
                 {QStringLiteral(VELTRAX_REFUSING_MODULE), "another version"}};
  for (const auto& m : modules) {
    const std::unique_ptr<TextRecognizer> engine = TextRecognizer::fromModule(m.path);
    EXPECT_NO_THROW(engine->prepare()) << m.what;
    EXPECT_THROW(engine->recognize(strip(QStringLiteral("$WETH"))), TextRecognizer::Failure) << m.what;
    EXPECT_THROW(engine->reread(strip(QStringLiteral("$WETH")), QRect(0, 0, 560, 63), QStringLiteral("$WETH")),
                 TextRecognizer::Failure)
        << m.what;
  }
}

}  // namespace
