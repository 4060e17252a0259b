#pragma once
// The overview's feeders on the model. The music reader comes with the overview pages.

#include <QString>

class Model;

// Reads the battery, the disk, today's events and the music player again. The feeders come with
// the overview pages.
void refreshOverview(Model& m);
// Ends the widget editor and refreshes what it shows.
void endWidgetEditing(Model& m);
// Asks for today's remaining events; with `ask`, missing calendar access is requested.
void readEvents(Model& m, bool ask);
// The music card's connect button: turns the feeder on, reads, and opens the music app when
// nothing is playing then.
void connectMusic(Model& m);
// Sends a command ("read", "play", "back", "next") to the music player and reads its state.
void player(Model& m, const QString& command);
