/*
 * Drives the log level dialog as a user would and checks what it offers and what an answer
 * changes. runDialog starts a timer, opens the dialog, and lets the timer copy the visible state
 * and then accept or cancel. The tests set the run-time level first, because the dialog preselects
 * it and compares the answer with it. That level and the settings entry are shared by the whole
 * process.
 */
#include "commonUI/HLoggerLevelDialog.h"

#include "ptwutils/lib/HLogger.h"

#include <QApplication>
#include <QInputDialog>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct DialogSeen
{
    QString title;
    QString label;
    QStringList items;
    QString preselected;
    bool editable = false;
};

// Opens the level dialog and answers it: accepted with the text, or cancelled when the text is null.
DialogSeen runDialog(const QString& answer)
{
    DialogSeen seen;
    // The timer must start before show, which blocks while the dialog is open. It ticks until an
    // input dialog is the active modal widget.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer.stop();
        // Copied before the answer is typed in, or preselected would hold the answer instead of
        // the level the dialog started with.
        seen = {dialog->windowTitle(), dialog->labelText(), dialog->comboBoxItems(), dialog->textValue(),
                dialog->isComboBoxEditable()};
        if (answer.isNull()) {
            dialog->reject();
        } else {
            dialog->setTextValue(answer);
            dialog->accept();
        }
    });
    timer.start();
    HLoggerLevelDialog::show(nullptr);
    return seen;
}

class HLoggerLevelDialogTest : public testing::Test
{
protected:
    // The level is static, so without this reset the next test would start at the level left here.
    void TearDown() override { HLogger::setRunTimeLevel(HLogger::notLoadedLevel); }

    static QVariant storedLevel() { return QSettings().value(QLatin1String(HLogger::settingsKey)); }
};

} // namespace

TEST_F(HLoggerLevelDialogTest, offersTheLevelsWithTheCurrentOneSelected)
{
    HLogger::setRunTimeLevel(HLogger::Warn);
    const DialogSeen seen = runDialog(QString());
    EXPECT_EQ(seen.title, QStringLiteral("Minimum log level"));
    EXPECT_EQ(seen.label, QStringLiteral("new level"));
    EXPECT_EQ(seen.items, (QStringList{"trace", "debug", "info", "warn", "error", "fatal", "no logs"}));
    EXPECT_EQ(seen.preselected, QStringLiteral("warn"));
    EXPECT_TRUE(seen.editable);
}

TEST_F(HLoggerLevelDialogTest, answerSetsAndStoresTheLevelOnlyWhenItChanges)
{
    struct Case
    {
        QString answer;
        int expectedLevel;
        bool stored;
    };
    // Known names give their position in the list, so "error" is 4, and an unknown name gives -1,
    // which is stored too. "info" is already the current level, and an empty or null answer picks
    // none, so the marker 77 must survive.
    const Case cases[] = {
        {QStringLiteral("error"), 4, true}, {QStringLiteral("no logs"), 6, true}, {QStringLiteral("verbose"), -1, true},
        {QStringLiteral("info"), 2, false}, {QStringLiteral(""), 2, false},       {QString(), 2, false},
    };
    for (const Case& c : cases) {
        // Set again in each round, since an earlier answer such as "error" has moved the level.
        HLogger::setRunTimeLevel(HLogger::Info);
        // A marker in the settings tells whether the dialog stored anything.
        QSettings().setValue(QLatin1String(HLogger::settingsKey), 77);
        runDialog(c.answer);
        EXPECT_EQ(HLogger::runTimeLevel(), c.expectedLevel) << c.answer.toStdString();
        EXPECT_EQ(storedLevel().toInt(), c.stored ? c.expectedLevel : 77) << c.answer.toStdString();
    }
}
