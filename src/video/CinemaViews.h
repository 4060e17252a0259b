#pragma once
// The inline streaming page inside the player: CinemaContent is the page area (the page zoomed
// onto its video by CinemaViewport, a pop-up over it, the failure panel over both) and
// CinemaTools the row of controls in the bar (Back, then title, host and Refresh, or the
// transport buttons and the view toggle). Both follow the session and its transport and lay
// their widgets out again in place; their decisions are CinemaLook's.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CinemaSession;
class CinemaTransport;
class ClampedText;
class MovieWeb;
class PlainButton;
class QLabel;
class Spinner;
class WebView;

// The three transport buttons; empty while the transport has no state.
class CinemaButtons final : public QWidget {
public:
  CinemaButtons(CinemaTransport& transport, QWidget* parent = nullptr);
  void refresh();

private:
  CinemaTransport& transport;
  PlainButton *back, *play, *ahead;
};

class CinemaTools final : public QWidget {
public:
  CinemaTools(std::shared_ptr<CinemaSession> session, std::function<void()> back, QWidget* parent = nullptr);
  const CinemaSession* session() const { return held.get(); }
  void refresh();

private:
  std::shared_ptr<CinemaSession> held;
  std::function<void()> fallback;
  PlainButton* backButton;
  QWidget* titles;
  QLabel *title, *host;
  Spinner* spinner;
  PlainButton* reload;
  CinemaButtons* buttons;
  PlainButton* toggle;
  bool pending = false;
};

// Shows the page zoomed onto the transport's video rectangle, clipped to it and centred.
class CinemaViewport final : public QWidget {
public:
  CinemaViewport(CinemaSession& session, QWidget* parent = nullptr);
  // Takes the session's page in, once: a session whose engine was missing makes it on Retry.
  void adopt();
  void place();
  // The clipping frame and the page inside it, for tests.
  QWidget* clip() const { return frame; }

protected:
  void resizeEvent(QResizeEvent*) override { place(); }

private:
  CinemaSession& session;
  QWidget* frame;
  const WebView* adopted = nullptr;
};

class CinemaContent final : public QWidget {
public:
  CinemaContent(std::shared_ptr<CinemaSession> session, QWidget* parent = nullptr);
  ~CinemaContent() override;
  const CinemaSession* session() const { return held.get(); }
  void refresh();
  // Lets go of the session's views, which belong to the session.
  void release();

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  std::shared_ptr<CinemaSession> held;
  CinemaViewport* viewport;
  QWidget* popupLayer;
  MovieWeb* popup;
  QWidget* failure;
  bool pending = false;
};
