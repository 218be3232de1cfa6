#pragma once
// Input as the window system delivers it: keys go to a top-level window, which hands them to its
// focus widget (shortcuts and event filters included); clicks land on whatever lies under the
// point and move the focus as a real click does. A test never picks the inner widget a key goes to.

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest>

namespace dorvalin::testing {

// The window that gets the keys: the active popup or modal window, else the active window.
inline QWindow* KeyWindow() {
  QWidget* top = QApplication::activePopupWidget();
  if (!top) top = QApplication::activeModalWidget();
  if (!top) top = QApplication::activeWindow();
  return top ? top->windowHandle() : nullptr;
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWindow* window = KeyWindow();
  QVERIFY2(window, "no window has the keyboard");
  QTest::keyClick(window, key, modifiers);
  QCoreApplication::processEvents();
}

// Types Latin-1 text key by key.
inline void TypeText(const QString& text) {
  for (QChar c : text) {
    QWindow* window = KeyWindow();
    QVERIFY2(window, "no window has the keyboard");
    QTest::keyClick(window, c.toLatin1());
  }
  QCoreApplication::processEvents();
}

// A left click (or `button`) at `widget`'s centre, through its top-level window.
inline void ClickOn(QWidget* widget, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QVERIFY(widget && widget->isVisible());
  QWidget* top = widget->window();
  const QPoint at = widget->mapTo(top, widget->rect().center());
  QTest::mouseClick(top->windowHandle(), button, modifiers, at);
  QCoreApplication::processEvents();
}

inline void DoubleClickOn(QWidget* widget, QPoint at = QPoint()) {
  QVERIFY(widget && widget->isVisible());
  QWidget* top = widget->window();
  if (at.isNull()) at = widget->rect().center();
  const QPoint point = widget->mapTo(top, at);
  QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
  QCoreApplication::processEvents();
}

// Shows `window` and waits until it has the keyboard.
inline bool ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

// WCAG contrast of two colours (1 to 21).
inline double Contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
  return la > lb ? la / lb : lb / la;
}

// A dark desktop palette, as a dark theme gives it.
inline QPalette DarkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230);
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    p.setColor(g, QPalette::Window, window);
    p.setColor(g, QPalette::WindowText, text);
    p.setColor(g, QPalette::Base, base);
    p.setColor(g, QPalette::AlternateBase, window);
    p.setColor(g, QPalette::Text, text);
    p.setColor(g, QPalette::Button, QColor(60, 60, 64));
    p.setColor(g, QPalette::ButtonText, text);
    p.setColor(g, QPalette::Link, QColor(90, 160, 255));
    p.setColor(g, QPalette::Highlight, QColor(42, 100, 180));
    p.setColor(g, QPalette::HighlightedText, Qt::white);
  }
  return p;
}

// The background a widget's text stands on: its own when it fills it, else its nearest
// ancestor's that does, else the window's.
inline QColor BackgroundOf(const QWidget* widget, QPalette::ColorRole role = QPalette::Window) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(role);
  return widget->palette().color(role);
}

}  // namespace dorvalin::testing
