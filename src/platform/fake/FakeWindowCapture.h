#pragma once
// Scripted window streams: windows by size, every stream started kept for the test to send its
// frames and its end.

#include "platform/WindowCapture.h"

#include <QHash>

#include <vector>

class FakeWindowCapture final : public WindowCapture {
public:
  class Stream final : public WindowStream {
  public:
    ~Stream() override {
      if (alive) *alive = false;
    }
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  };
  struct Started {
    quint64 window;
    QSize size;
    Stream* stream;
    std::shared_ptr<bool> alive;
  };

  std::optional<QSize> windowSize(quint64 window) const override {
    const auto it = sizes.constFind(window);
    return it == sizes.cend() ? std::nullopt : std::optional(*it);
  }
  double scale() const override { return pixelRatio; }
  std::unique_ptr<WindowStream> start(quint64 window, QSize size) override {
    if (refuse || !sizes.contains(window)) return nullptr;
    auto stream = std::make_unique<Stream>();
    started.push_back({window, size, stream.get(), stream->alive});
    return stream;
  }
  // The latest stream, when it still runs.
  Stream* live() const { return !started.empty() && *started.back().alive ? started.back().stream : nullptr; }

  QHash<quint64, QSize> sizes;
  double pixelRatio = 1;
  bool refuse = false;
  std::vector<Started> started;
};
