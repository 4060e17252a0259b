#pragma once
// The overview's feeders on the model. The music reader comes with the overview pages.

#include <QString>

class Model;

// Reads the battery, the disk, today's events and the music player again. The feeders come with
// the overview pages.
void refreshOverview(Model& m);
// Ends the widget editor and refreshes what it shows.
void endWidgetEditing(Model& m);
// Sends a command ("read", "play", "back", "next") to the music player and reads its state.
void player(Model& m, const QString& command);
