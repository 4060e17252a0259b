#pragma once
// The overview's feeders on the model. The music reader comes with the overview pages.

#include <QString>

class Model;

// Sends a command ("read", "play", "back", "next") to the music player and reads its state.
void player(Model& m, const QString& command);
