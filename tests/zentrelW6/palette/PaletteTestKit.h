/*
 * Helpers for driving widget tests without a user: they answer modal dialogs, send mouse events,
 * compare pixels and prepare the shared palette registry. A modal dialog blocks its caller in a
 * nested event loop, so answers come from a timer that keeps firing inside that loop. Mouse events
 * go straight to the widget and are handled before the helper returns. The fixture changes
 * process-wide state, namely the registry, an application property and the dialog's file
 * questions, and its destructor puts these back or empties them.
 */
#pragma once

#include "layout/LayoutResources.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HXmlColorPalette.h"
#include "zentrelW6/palette/PalettesDialog.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRgb>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zor::palettetest {

// Answers every modal widget of type T that opens while it lives: the hook runs on it and must close it.
template <typename T>
class ModalAnswer
{
public:
    // Must exist before the call that opens the dialog, since that call returns only once the
    // dialog is closed. The timer captures this, so the object has to stay where it was built.
    explicit ModalAnswer(std::function<void(T&)> hook)
        : m_hook(std::move(hook))
        , m_timer(std::make_unique<QTimer>())
    {
        m_timer->setInterval(5);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
            // The cast filters by type, so two answers for different dialog types can live side by
            // side and each leaves the other's dialog alone.
            T* widget = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!widget || !widget->isVisible())
                return;
            // Counts hook runs, not dialogs: a widget left open by its hook is counted again on
            // the next tick.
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
    // The match is exact and includes the mnemonic, so "&Save" is found but "Save" is not.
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

// Compares channel by channel and ignores alpha. With tolerance 8, a wanted red of 128 accepts 120
// to 136.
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

// The held argument is the button state after the event, which is why a release passes NoButton
// while a press and a move pass LeftButton.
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

// The built-in palettes registered, a user's documents folder with an empty palette folder, and the file questions
// answered by the test: each returns the next of its queued answers (empty when none is left) and records its call.
class PaletteRegistryFixture : public ::testing::Test
{
protected:
    PaletteRegistryFixture()
    {
        zor::layout::initLayoutResources();
        QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/"));
        oldFilesPath = qApp->property("MyFilesPath");
        qApp->setProperty("MyFilesPath", documents.path());
        folder = documents.path() + QStringLiteral("/db/palettes");
        QDir().mkpath(folder);
        globalViewPalettes().clear();
        HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
        PalettesDialog::setFileQuestions(
            [this](QWidget*, const QString& title, const QString& start, const QString& filter) {
                // Recorded as title, start path and filter, in that order.
                asked.append({title, start, filter});
                return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
            },
            [this](QWidget*, const QString& title, const QString& start, const QString& filter) {
                asked.append({title, start, filter});
                return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
            });
    }
    ~PaletteRegistryFixture() override
    {
        // The installed lambdas capture this fixture, so they must be gone before its members are.
        PalettesDialog::setFileQuestions({}, {});
        globalViewPalettes().clear();
        qApp->setProperty("MyFilesPath", oldFilesPath);
    }

    QString inFolder(const QString& name) const { return folder + QLatin1Char('/') + name; }
    QStringList folderFiles() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir documents;
    QString folder;
    QVariant oldFilesPath;
    QStringList saveAnswers;
    QStringList openAnswers;
    QList<QStringList> asked;
};

} // namespace zor::palettetest
