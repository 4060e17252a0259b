#pragma once
// The inline streaming page of one in-panel service. Inline pages are not built yet: no session
// is ever made, and stopping one ends nothing.

class CinemaSession {
public:
  void stop() {}
};

// The web data a streaming service keeps for the run: made with the first page of the service.
class CinemaStore {};
