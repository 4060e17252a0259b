// A keystroke in the X Scanner's search field to its painted frame, on the Demo report: the key
// reaches the field, the scanner's change brings the page up to date on the next turn of the
// loop, and the window paints. Median of 50 keystrokes, offscreen; aim under 8 ms.
#include "BenchLook.h"
#include "BenchModules.h"
#include "Measure.h"
#include "dex/DEXLookup.h"
#include "dex/Market.h"
#include "model/Model.h"
#include "model/fake/FakeAppActions.h"
#include "platform/SettingsStore.h"
#include "platform/fake/FakeClock.h"
#include "scanner/ScannerModel.h"
#include "scanner/ScannerView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdio>

namespace {

// Counts the window's paints, so a run ends once its frame is drawn.
class Paints final : public QObject {
public:
  int count = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  useBuiltModules();
  MemorySettingsStore store;
  FakeClock clock;
  FakeAppActions actions;
  auto scanner = std::make_shared<ScannerModel>(ScannerParts{store, true, clock});
  Model m(true, ModelParts{store, clock, actions, scanner, std::make_shared<Market>(), std::make_shared<DEXLookup>()});
  ScannerView view(m, benchLook());
  view.resize(360, 800);
  view.show();
  scanner->example();
  QApplication::processEvents();
  QLineEdit* field = nullptr;
  for (QLineEdit* f : view.findChildren<QLineEdit*>())
    if (f->isVisible() && f->accessibleName() == QStringLiteral("X handle or link")) field = f;
  if (!field) {
    std::fprintf(stderr, "scanner page: no search field\n");
    return 1;
  }
  field->setFocus();
  field->end(false);
  Paints paints;
  view.installEventFilter(&paints);
  std::vector<double> runs;
  for (int i = 0; i < 50; ++i) {
    const int before = paints.count;
    const QChar letter = QChar(u'a' + i % 26);
    runs.push_back(timed([&] {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, letter);
      QApplication::sendEvent(field, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, letter);
      QApplication::sendEvent(field, &release);
      // The page's update, then the frame.
      QApplication::processEvents();
      view.repaint();
      while (paints.count == before) QApplication::processEvents();
    }));
  }
  std::printf("scanner page: keystroke to painted frame on the Demo report, median of 50: %.2f ms (aim < 8 ms)\n",
              median(runs));
  return 0;
}
