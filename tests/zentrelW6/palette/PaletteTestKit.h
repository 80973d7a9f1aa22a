#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRgb>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace zor::palettetest {

// Answers every modal widget of type T that opens while it lives: the hook runs on it and must close it.
template <typename T>
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(T&)> hook)
        : m_hook(std::move(hook))
        , m_timer(std::make_unique<QTimer>())
    {
        m_timer->setInterval(5);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
            T* widget = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!widget || !widget->isVisible())
                return;
            ++m_count;
            m_hook(*widget);
        });
        m_timer->start();
    }

    int count() const { return m_count; }

private:
    std::function<void(T&)> m_hook;
    std::unique_ptr<QTimer> m_timer;
    int m_count = 0;
};

// The button of a message box showing that text, or null.
inline QAbstractButton* boxButton(QMessageBox& box, const char* text)
{
    for (QAbstractButton* button : box.buttons())
        if (button->text() == QLatin1String(text))
            return button;
    return nullptr;
}
inline void click(QMessageBox& box, const char* text)
{
    if (QAbstractButton* button = boxButton(box, text))
        button->click();
    else
        box.reject();
}

inline bool near(QRgb pixel, QColor wanted, int tolerance = 8)
{
    return qAbs(qRed(pixel) - wanted.red()) <= tolerance && qAbs(qGreen(pixel) - wanted.green()) <= tolerance &&
           qAbs(qBlue(pixel) - wanted.blue()) <= tolerance;
}

inline QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

namespace mouse {

inline void send(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButtons held)
{
    QMouseEvent event(type, pos, widget.mapToGlobal(pos), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}
inline void press(QWidget& w, QPoint p)
{
    send(w, QEvent::MouseButtonPress, p, Qt::LeftButton);
}
inline void drag(QWidget& w, QPoint p)
{
    send(w, QEvent::MouseMove, p, Qt::LeftButton);
}
inline void release(QWidget& w, QPoint p)
{
    send(w, QEvent::MouseButtonRelease, p, Qt::NoButton);
}
inline void doubleClick(QWidget& w, QPoint p)
{
    send(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
}

} // namespace mouse

} // namespace zor::palettetest
