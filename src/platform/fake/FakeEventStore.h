#pragma once
// A scripted calendar store for tests. Reads and access requests wait until the test answers
// them, as the real store answers later from its own thread.

#include "platform/EventStore.h"

#include <utility>

class FakeEventStore final : public EventStore {
public:
  struct Read {
    Date from, to;
    std::function<void(Answer)> done;
  };

  bool access = false;  // full access
  bool grants = false;  // what a request answers; a grant gives access from then on
  std::vector<CalendarEvent> stored;
  std::vector<Read> reads;
  std::vector<std::function<void(bool)>> requests;
  int requested = 0;

  void events(Date from, Date to, std::function<void(Answer)> done) override {
    reads.push_back(Read{from, to, std::move(done)});
  }
  void requestFullAccess(std::function<void(bool)> done) override {
    ++requested;
    requests.push_back(std::move(done));
  }

  // Answers one waiting read, the oldest by default, with what the store holds now.
  void answerRead(size_t index = 0) {
    Read read = std::move(reads.at(index));
    reads.erase(reads.begin() + qsizetype(index));
    read.done(access ? Answer{true, stored} : Answer{});
  }
  void answerReads() {
    while (!reads.empty()) answerRead();
  }
  void answerRequests() {
    for (auto& done : std::exchange(requests, {})) {
      if (grants) access = true;
      done(grants);
    }
  }
};
