#pragma once
// The overview's feeders on the model: battery, disk, today's events and the music player. The
// calendar and the player answer later; every answer lands on the main thread, only the newest
// read of each kind is taken, and one for a widget hidden (or music turned off) meanwhile is dropped.

#include <QString>

#include <optional>

class Model;

// Reads the battery and the disk now, and asks for today's events and the music player's state.
void refreshOverview(Model& m);
// Ends the widget editor and refreshes what it shows.
void endWidgetEditing(Model& m);
// Asks for today's remaining events; with `ask`, missing calendar access is requested.
void readEvents(Model& m, bool ask);
// Sends a command ("read", "play", "back", "next") to the music player and reads its state. A
// command other than "read" while no player runs opens the music app instead. A "read" while a
// call is under way is left out.
void player(Model& m, const QString& command);
// The music card's connect button: turns the feeder on, reads, and opens the music app when
// nothing is playing then.
void connectMusic(Model& m);

// The disk meter: the share in use of `total` bytes with `free` left, in percent truncated
// toward zero; none for a total of 0 or less.
std::optional<qint64> diskInUse(double total, double free);

// The settings that name the music player (the end of its bus name, "vlc") and the music app
// (a desktop-file id); empty: the first player, the default app for MP3 files.
inline constexpr const char* musicPlayerKey = "musicPlayer";
inline constexpr const char* musicAppKey = "musicApp";
