#pragma once
// Observable state: an object-wide change signal and fields that publish their values.
//
// Ordering matters to callers: a published assignment first sends the owner's change signal,
// then hands the new value to every subscriber, and only then stores it. Subscribers that need
// the new value take it from their argument, not from the field.

#include <QObject>

#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

// Keeps a subscription alive; cancels it when destroyed or cancelled.
class Subscription {
public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancelFn(std::move(cancel)) {}
  Subscription(Subscription&& other) noexcept : cancelFn(std::exchange(other.cancelFn, {})) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      cancelFn = std::exchange(other.cancelFn, {});
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    if (auto fn = std::exchange(cancelFn, {})) fn();
  }

  // Merges several subscriptions into one that cancels them all.
  static Subscription all(std::vector<Subscription> parts) {
    auto held = std::make_shared<std::vector<Subscription>>(std::move(parts));
    return Subscription([held] { held->clear(); });
  }

private:
  std::function<void()> cancelFn;
};

// A multicast list of receivers. Receivers added or cancelled while a value is being sent
// take effect from the next send.
template <class... Args>
class Stream {
public:
  using Receiver = std::function<void(const Args&...)>;

  Subscription sink(Receiver fn) {
    auto slot = std::make_shared<Receiver>(std::move(fn));
    receivers->push_back(slot);
    std::weak_ptr<std::vector<std::shared_ptr<Receiver>>> list = receivers;
    std::weak_ptr<Receiver> weakSlot = slot;
    return Subscription([list, weakSlot] {
      auto held = list.lock();
      auto s = weakSlot.lock();
      if (!s) return;
      *s = nullptr;
      if (held) std::erase(*held, s);
    });
  }

  void send(const Args&... args) const {
    auto snapshot = *receivers;
    for (const auto& slot : snapshot)
      if (*slot) (*slot)(args...);
  }

  bool empty() const { return receivers->empty(); }

private:
  std::shared_ptr<std::vector<std::shared_ptr<Receiver>>> receivers =
      std::make_shared<std::vector<std::shared_ptr<Receiver>>>();
};

// Base of the long-lived state objects. `objectWillChange` fires before any published field of
// the object takes a new value.
class ObservableObject : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  void sendWillChange() { emit objectWillChange(); }
signals:
  void objectWillChange();
};

// A published field. With an observer attached it is an "observed" field: the observer runs
// after every assignment, also when the value is unchanged. The initial value runs nothing.
template <class T>
class Published {
public:
  Published(ObservableObject* owner, T initial) : owner(owner), value(std::move(initial)) {}
  Published(const Published&) = delete;
  Published& operator=(const Published&) = delete;

  const T& get() const { return value; }
  const T& operator*() const { return value; }
  const T* operator->() const { return &value; }

  void set(T newValue) {
    if (owner) owner->sendWillChange();
    stream.send(newValue);
    value = std::move(newValue);
    if (didSet) didSet();
  }
  Published& operator=(T newValue) {
    set(std::move(newValue));
    return *this;
  }
  // An in-place change (insert into a map or set, append to a list, flip a flag) is one
  // assignment: it signals once.
  template <class Fn>
  void modify(Fn&& change) {
    T next = value;
    std::forward<Fn>(change)(next);
    set(std::move(next));
  }

  // The current value at once, then every assigned value at the moment of assignment.
  Subscription sink(std::function<void(const T&)> fn) {
    fn(value);
    return stream.sink(std::move(fn));
  }

  void observe(std::function<void()> observer) { didSet = std::move(observer); }

private:
  ObservableObject* owner;
  T value;
  Stream<T> stream;
  std::function<void()> didSet;
};

// Calls `fn` with the latest value of every field: once when all have delivered their current
// value, then after each later assignment to any of them.
template <class Fn, class... T>
Subscription combineLatest(Fn fn, Published<T>&... fields) {
  struct State {
    std::tuple<T...> latest;
    bool ready = false;
  };
  auto state = std::make_shared<State>(State{std::tuple<T...>(fields.get()...), false});
  auto fire = [state, fn] {
    if (state->ready) std::apply(fn, state->latest);
  };
  std::vector<Subscription> parts;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (parts.push_back(fields.sink([state, fire](const T& v) {
      std::get<I>(state->latest) = v;
      fire();
    })),
     ...);
  }
  (std::index_sequence_for<T...>{});
  state->ready = true;
  fire();
  return Subscription::all(std::move(parts));
}

// combineLatest reduced to a bare signal.
template <class... T>
Subscription combineSignal(std::function<void()> fn, Published<T>&... fields) {
  return combineLatest([fn](const T&...) { fn(); }, fields...);
}
