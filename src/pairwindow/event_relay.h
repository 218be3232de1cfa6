#pragma once
// Hands the events of a watched widget to a function, which returns whether it took the event.

#include <QObject>
#include <functional>

namespace dorvalin {

class EventRelay : public QObject {
 public:
  using Handler = std::function<bool(QObject* watched, QEvent* event)>;
  EventRelay(QObject* parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}

  bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

 private:
  Handler m_handler;
};

}  // namespace dorvalin
