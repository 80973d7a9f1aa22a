#pragma once

#include <QMessageBox>

namespace zor::gui {

// The program's message box. Posted messages are queued (MessageQueue) and shown one after the other in the GUI
// thread; the direct calls show their box at once, block, and answer the button pressed. Icons are QMessageBox's
// numbers: 1 Information, 2 Warning, 3 Critical, 4 Question.
class MessageBox : public QMessageBox
{
    Q_OBJECT
public:
    // Top-level box. An empty title becomes the application name; no flags become a fixed-size dialog.
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons = NoButton,
               Qt::WindowFlags flags = Qt::WindowFlags());

    // Any thread; returns at once. The title is used as given (empty: the application name).
    static void postMessage(int icon, const QString& text, const QString& title = QString(),
                            const QString& details = QString());

    // GUI thread: one box with Ok. Answers Cancel at once, showing nothing, when the same message (text, details,
    // icon) is on screen from this function.
    static StandardButton showMessage(int icon, const QString& text, const QString& title = QString(),
                                      const QString& details = QString());
    static StandardButton error(const QString& text, const QString& title = QString(),
                                const QString& details = QString());
    static StandardButton warning(const QString& text, const QString& title = QString(),
                                  const QString& details = QString());
    static StandardButton information(const QString& text, const QString& title = QString(),
                                      const QString& details = QString());
    // Yes and No; answers the button clicked.
    static StandardButton question(const QString& text, const QString& title = QString(),
                                   StandardButton defaultButton = No);
    // A question box with the given buttons; answers the button clicked, or No when the box could not be run.
    static StandardButton ask(const QString& text, const QString& title, StandardButtons buttons,
                              StandardButton defaultButton, const QString& details = QString());

    // Lets the queue show what libraries below the widgets post; the application calls it at start-up.
    static void installQueuePresenter();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

} // namespace zor::gui
