#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace zor::session {

class View2dData;

// Notices when the user picks another palette for a view or as a default, and offers to apply it to every view of
// the same mode (amplitude or depth) and to keep it as the default. One instance for the run of the program.
class PaletteMonitor : public QObject
{
    Q_OBJECT

public:
    // A question for the user. The session has no widgets: the application installs the hook that shows it.
    struct Question
    {
        struct Button
        {
            QString text;
            int role;           // a QMessageBox::ButtonRole
            int standardButton; // a QMessageBox::StandardButton, 0 for a button of its own text
        };
        int icon; // QMessageBox::Question
        QString title;
        QString text;
        QList<Button> buttons;
        int defaultButton; // index in buttons
        Qt::WindowFlags flags;
    };
    // Answers the role of the clicked button; called outside any parameter transaction.
    using QuestionHook = std::function<int(const Question&)>;

    // The roles the monitor asks with.
    static constexpr int yesRole = 5;
    static constexpr int noRole = 6;
    static constexpr int applyRole = 8;

    // Created on the first call.
    static PaletteMonitor* instance();
    ~PaletteMonitor() override;

    static void setQuestionHook(QuestionHook hook);

    void connectPreferences();
    void disconnectPreferences();
    // Watches the view's palette option while it is enabled.
    static void connectOptions(View2dData* view);
    static void disconnectOptions(View2dData* view);

    // Sets the palette in every open file's 2D view of the mode whose palette option is enabled and unlocked.
    static void applyToViews(const QString& palette, int mode);
    // Asks whether a new default applies to the open views of the mode; no (6) without one.
    static int askApplyDefault(int mode);

public Q_SLOTS:
    void paletteChanged();
    void defaultAmpPaletteChanged();
    void defaultDepthPaletteChanged();

private:
    PaletteMonitor();
    void viewPaletteChanged(QObject* sender);
    void defaultChanged(int mode);
};

} // namespace zor::session
