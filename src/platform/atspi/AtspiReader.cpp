#include "platform/atspi/AtspiReader.h"

#include "platform/AccessibilityTrust.h"
#include "platform/DesktopModule.h"
#include "platform/FrontTab.h"

AtspiReader& AtspiReader::shared() {
  static AtspiReader* reader = new AtspiReader;
  return *reader;
}

AtspiReader::AtspiReader() = default;

void AtspiReader::perform(std::function<void()> job, AXReadLimits limits) {
  {
    std::lock_guard lock(mutex);
    // A job handed in while the reader stops is dropped like those waiting.
    if (stopping) return;
    jobs.push_back({std::move(job), false, std::move(limits)});
    if (!worker.joinable()) worker = std::thread([this] { run(); });
  }
  wake.notify_one();
}

void AtspiReader::cleanUp(std::function<void()> release) {
  {
    std::lock_guard lock(mutex);
    jobs.push_back({std::move(release), true});
  }
  wake.notify_one();
}

void AtspiReader::stop() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex);
    if (!worker.joinable() || worker.get_id() == std::this_thread::get_id()) return;
    stopping = true;
    for (auto it = jobs.begin(); it != jobs.end();) {
      if (it->release) {
        ++it;
      } else {
        dropped.push_back(std::move(*it));
        it = jobs.erase(it);
      }
    }
  }
  wake.notify_one();
  // While `stopping` holds, nothing else touches `worker`.
  worker.join();
  {
    std::lock_guard lock(mutex);
    stopping = false;
  }
  // Out of the lock: what the dropped jobs held may hand in its releases.
  dropped.clear();
}

void AtspiReader::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return !jobs.empty() || stopping; });
      // Stopping, the releases still run: only the reader's thread may make libatspi calls.
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    budget = Budget(job.limits);
    job.run();
  }
}

AtspiReader::Tree* AtspiReader::tree() const {
  if (loaded) return loadedTree.get();
  // libatspi ends the process when it finds no accessibility bus: neither it nor the module is
  // loaded before the bus has answered.
  if (!AccessibilityTrust::trusted()) return nullptr;
  loaded = true;
  if (DesktopModule* desktop = DesktopModule::shared()) {
    auto* self = const_cast<AtspiReader*>(this);
    loadedTree = desktop->tree(Tree::Context{
        budget, pointsPerPixel, [self](std::function<void()> release) { self->cleanUp(std::move(release)); }});
  }
  if (loadedTree) loadedTree->connect();
  return loadedTree.get();
}

std::optional<AXElement> AtspiReader::elementAtPosition(qint64 pid, QPointF point) const {
  Tree* t = tree();
  return t ? t->elementAtPosition(pid, point) : std::nullopt;
}

std::optional<AXValue> AtspiReader::attribute(const AXElement& element, const QString& name) const {
  Tree* t = tree();
  if (!t) return std::nullopt;
  return t->attributes(element, {name}).value(0);
}

QList<std::optional<AXValue>> AtspiReader::attributes(const AXElement& element, const QStringList& names) const {
  if (Tree* t = tree()) return t->attributes(element, names);
  return QList<std::optional<AXValue>>(names.size());
}

std::optional<AXValue> AtspiReader::parameterized(const AXElement& element, const QString& name,
                                                  const AXValue& parameter) const {
  Tree* t = tree();
  return t ? t->parameterized(element, name, parameter) : std::nullopt;
}

bool AtspiReader::hasTree(qint64 pid) const {
  Tree* t = tree();
  return t && t->hasTree(pid);
}

std::optional<QString> AtspiReader::frontDocumentURL(
    qint64 pid, const std::optional<std::vector<FrontTab::Window>>& windows) const {
  Tree* t = tree();
  if (!t) return std::nullopt;
  return t->frontDocumentURL(
      pid, [&windows](std::vector<FrontTab::Frame> frames) { return FrontTab::frontFrame(std::move(frames), windows); },
      &FrontTab::documentURL);
}
