#pragma once
// What the player surface shows for a state of the player: the title slot, the bar's buttons and
// their states, the editing panel's content and the player area. Widget-free; the surface lays
// it out.

#include <QString>

#include <optional>
#include <vector>

struct MovieLook {
  // The player's state as the surface reads it.
  struct State {
    bool right = true, large = false, editing = false, loading = false, failed = false;
    bool feed = false, cinema = false, file = false, clip = false, web = false;
    bool controlsVisible = true, choosing = false, readingFile = false;
    std::optional<QString> service;    // the chosen service's title
    bool netflixChosen = false;        // the chosen service is Netflix (else Apple TV)
    bool mirrorRegion = false;         // the mirror shows a crop
    std::optional<QString> fileTitle;  // the playing file's name
    QString hint;
  };

  enum class Title { mirrorTools, cinemaTools, service, video, youtube };
  enum class Editor { none, sourceList, servicePage };
  enum class Area { empty, mirror, cinema, file, web, retry };

  Title title = Title::youtube;
  QString titleSymbol;  // "play.rectangle.fill" or "film" (video and YouTube slots)
  QString titleText;    // "Video", the file's name, "YouTube", or the service's title
  bool spinner = false;
  bool sources = false;  // the sources and size buttons
  QString sourcesSymbol, sourcesLabel;
  bool sourcesEnabled = true;
  QString sizeSymbol;
  bool leftSelected = false, rightSelected = false;
  bool barVisible = true;
  Editor editor = Editor::none;
  Area area = Area::empty;
  bool fileControls = false;
  // The source list.
  bool listEnabled = true;
  bool fileBusy = false;
  bool mirrorBusy = false;
  QString listHint;  // the explanation in grey, or the player's message in orange
  bool message = false;
  // The service page: its link field's placeholder.
  QString servicePlaceholder;
  // The mirror tools: the hint while the whole window shows, "Full window" while a crop does.
  bool fullWindowButton = false;

  // The two columns of service buttons: the heading and, per service, its title and tooltip.
  struct ServiceButton {
    int service;  // MovieService::Case
    QString title, tooltip;
  };
  struct ServiceColumn {
    QString symbol, heading;
    std::vector<ServiceButton> buttons;
  };
  static ServiceColumn services(bool inPanel);

  static MovieLook of(const State& s);
};
