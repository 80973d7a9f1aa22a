/*
 * Changes palettes on views and in the preferences and checks what PaletteMonitor asks and where
 * the answer spreads the palette. A hook takes the place of the dialog: it records each question
 * and returns the answer the test has chosen. Changes are committed in a Transaction and the
 * monitor reacts in queued calls, so a test has to call settle() between a change and its checks.
 * The monitor and the preferences are shared by the whole process, so the fixture puts the hook
 * and both default palettes back when it ends.
 */
#include "config/prefs/Prefs.h"
#include "param/Transaction.h"
#include "session/view/PaletteMonitor.h"
#include "session/view/ViewModelFixture.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include <gtest/gtest.h>

namespace zor::session {
namespace {

using param::Transaction;
using test::ViewModelFixture;
using DepthAmplitudeValue = ViewOptions2dData::DepthAmplitudeValue;

class PaletteMonitorTest : public ViewModelFixture
{
protected:
    // The monitor is created before the defaults change, so it exists for every change a test
    // makes. The hook captures this and reads answer at the time of each question, so a test may
    // choose its answer after its views are set up.
    PaletteMonitorTest()
    {
        PaletteMonitor::instance();
        setDefaults(QStringLiteral("AmpDefault"), QStringLiteral("DepthDefault"));
        PaletteMonitor::setQuestionHook([this](const PaletteMonitor::Question& question) {
            questions.append(question);
            return answer;
        });
    }
    ~PaletteMonitorTest() override
    {
        // The hook goes first because it points into this fixture, and a question asked during the
        // clean-up below must not reach it.
        PaletteMonitor::setQuestionHook(nullptr);
        {
            Transaction guard;
            prefs().defaultPalette.setValue(prefs().defaultPalette.defaultValue());
            prefs().defaultDepthPalette.setValue(prefs().defaultDepthPalette.defaultValue());
            guard.validateAndCommitOrCancel();
        }
        // Queued calls are delivered here, while the base fixture and its session still exist.
        settle();
    }

    config::Prefs& prefs() { return *dynamic_cast<config::Prefs*>(param::Prefs::instance()); }

    // Starts a test from known defaults. The questions are cleared at the end, so a test that
    // wants to see what a new default asks has to set the preference itself.
    void setDefaults(const QString& amplitude, const QString& depth)
    {
        {
            Transaction guard;
            prefs().defaultPalette.setValue(BaseType<QString>(amplitude));
            prefs().defaultDepthPalette.setValue(BaseType<QString>(depth));
            guard.validateAndCommitOrCancel();
        }
        settle();
        questions.clear();
    }

    // A watched view of the session in the mode, showing its mode's default palette.
    View2dData* watchedView(const QString& name, Session& in, enums::viewoptions::DepthAmplitude::E mode)
    {
        View2dData* view = nullptr;
        {
            Transaction guard;
            view = new View2dData(&in.views, name);
            view->options.depthPathMode.setValue(DepthAmplitudeValue(mode));
            guard.validateAndCommitOrCancel();
        }
        // Watching starts after the view and its mode are committed. Whatever the set-up still has
        // queued is then delivered and its questions dropped, so the test sees those of its own
        // changes only.
        PaletteMonitor::connectOptions(view);
        settle();
        questions.clear();
        return view;
    }

    // Commits without processing events, so the monitor's queued call is still pending on return.
    // The test of a closed view relies on that gap.
    void setPalette(View2dData* view, const QString& palette)
    {
        Transaction guard;
        view->options.palette.setValue(BaseType<QString>(palette));
        guard.validateAndCommitOrCancel();
    }
    static QString paletteOf(View2dData* view)
    {
        Transaction guard;
        return view->options.palette.get();
    }
    static void settle()
    {
        // One round is not enough when a handler causes further calls, as when an answer stores a
        // new default and that change is announced in turn.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Joins text and role number so that one list comparison covers wording, role and order: a
    // "No" button with role 6 becomes "No/6".
    static QStringList buttonTexts(const PaletteMonitor::Question& question)
    {
        QStringList texts;
        for (const auto& button : question.buttons)
            texts.append(button.text + QLatin1Char('/') + QString::number(button.role));
        return texts;
    }

    QList<PaletteMonitor::Question> questions;
    // A test that sets no answer refuses each question.
    int answer = PaletteMonitor::noRole;
};

TEST_F(PaletteMonitorTest, oneInstanceWithItsThreeSlotsInOrder)
{
    PaletteMonitor* monitor = PaletteMonitor::instance();
    EXPECT_EQ(PaletteMonitor::instance(), monitor);
    const QMetaObject* meta = monitor->metaObject();
    QStringList names;
    // Starting at methodOffset() leaves out the methods inherited from QObject. The rest may hold
    // signals and other invokable methods too, hence the test for Slot.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Slot)
            names.append(QString::fromLatin1(meta->method(i).name()));
    }
    EXPECT_EQ(names, (QStringList{"paletteChanged", "defaultAmpPaletteChanged", "defaultDepthPaletteChanged"}));
}

TEST_F(PaletteMonitorTest, theDefaultPaletteInALoneViewAsksNothing)
{
    View2dData* view = watchedView(QStringLiteral("v1"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    ASSERT_EQ(paletteOf(view), QStringLiteral("DepthDefault"));
    setPalette(view, QStringLiteral("Other"));
    // Both changes are committed before any event is processed, so by the time the monitor's calls
    // run the view is back on its default palette.
    setPalette(view, QStringLiteral("DepthDefault"));
    questions.clear();
    settle();
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(PaletteMonitorTest, anotherPaletteInALoneViewOffersToKeepItAsDefaultForEveryOpenFile)
{
    const config::test::OpenFile second(QStringLiteral("secondFile"), QStringLiteral("arvixplus"));
    Session& secondSession = test::sessionOf(*second.file);
    // This view counts as alone although the other file also has a depth view: only views of the
    // same session lead to the question about existing views.
    View2dData* view = watchedView(QStringLiteral("v1"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    View2dData* elsewhere =
        watchedView(QStringLiteral("w1"), secondSession, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    View2dData* amplitude =
        watchedView(QStringLiteral("w2"), secondSession, enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE);
    answer = PaletteMonitor::applyRole;
    setPalette(view, QStringLiteral("Chosen"));
    settle();
    ASSERT_EQ(questions.size(), 1);
    const PaletteMonitor::Question& question = questions.first();
    EXPECT_EQ(question.title, QStringLiteral("Apply palette"));
    EXPECT_EQ(question.text,
              QStringLiteral("Would you like to apply this palette to all Depth Mode views in the future?"));
    EXPECT_EQ(buttonTexts(question), (QStringList{"Set as Default/8", "No/6"}));
    // An index into the buttons, not a role: 1 is "No" here, while the question with a plain "Yes"
    // preselects index 0.
    EXPECT_EQ(question.defaultButton, 1);
    EXPECT_EQ(question.icon, 4);
    EXPECT_EQ(question.flags, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    {
        Transaction guard;
        EXPECT_EQ(QString(prefs().defaultDepthPalette.get()), QStringLiteral("Chosen"));
        EXPECT_EQ(QString(prefs().defaultPalette.get()), QStringLiteral("AmpDefault"));
    }
    // The new default reaches the depth view of the other file, while the amplitude view there is
    // left alone because each mode has its own default.
    EXPECT_EQ(paletteOf(elsewhere), QStringLiteral("Chosen"));
    EXPECT_NE(paletteOf(amplitude), QStringLiteral("Chosen"));
    // The new default asks no question of its own.
    questions.clear();
    settle();
    EXPECT_TRUE(questions.isEmpty());
    Transaction guard;
    secondSession.views.removeChild(elsewhere);
    secondSession.views.removeChild(amplitude);
}

TEST_F(PaletteMonitorTest, withAnotherViewOfTheModeYesAppliesThePaletteAndKeepsTheDefault)
{
    View2dData* first = watchedView(QStringLiteral("v1"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    View2dData* second = watchedView(QStringLiteral("v2"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    View2dData* amplitude =
        watchedView(QStringLiteral("v3"), session, enums::viewoptions::DepthAmplitude::AMPLITUDE_MODE);
    // The plain yes copies the palette to the other depth views now and leaves the preference as
    // it was; only the apply role stores a new default.
    answer = PaletteMonitor::yesRole;
    setPalette(first, QStringLiteral("Chosen"));
    settle();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first().text, QStringLiteral("Would you like to apply this palette to all Depth Mode views?"));
    EXPECT_EQ(buttonTexts(questions.first()), (QStringList{"Yes/5", "Yes, and set as Default/8", "No/6"}));
    EXPECT_EQ(questions.first().defaultButton, 0);
    EXPECT_EQ(paletteOf(second), QStringLiteral("Chosen"));
    EXPECT_NE(paletteOf(amplitude), QStringLiteral("Chosen"));
    Transaction guard;
    EXPECT_EQ(QString(prefs().defaultDepthPalette.get()), QStringLiteral("DepthDefault"));
}

TEST_F(PaletteMonitorTest, noChangesNothingElseAndADisabledPaletteIsNotWatched)
{
    View2dData* first = watchedView(QStringLiteral("v1"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    View2dData* second = watchedView(QStringLiteral("v2"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    setPalette(first, QStringLiteral("Chosen"));
    settle();
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(paletteOf(second), QStringLiteral("DepthDefault"));
    View2dData* disabled = nullptr;
    {
        Transaction guard;
        disabled = new View2dData(&session.views, QStringLiteral("v3"));
        // The palette is disabled before connectOptions() is called, which is what keeps it from
        // being watched.
        disabled->options.palette.setEnabled(false);
        guard.validateAndCommitOrCancel();
    }
    PaletteMonitor::connectOptions(disabled);
    questions.clear();
    setPalette(disabled, QStringLiteral("Elsewhere"));
    settle();
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(PaletteMonitorTest, aNewDefaultAsksOnlyWhenAViewOfItsModeIsOpen)
{
    setDefaults(QStringLiteral("AmpDefault"), QStringLiteral("NewDepth"));
    EXPECT_TRUE(questions.isEmpty());
    View2dData* depth = watchedView(QStringLiteral("v1"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    answer = PaletteMonitor::yesRole;
    {
        // The preference is set directly because setDefaults() would clear the very question that
        // is checked below.
        Transaction guard;
        prefs().defaultDepthPalette.setValue(BaseType<QString>(QStringLiteral("Newer")));
        guard.validateAndCommitOrCancel();
    }
    settle();
    ASSERT_EQ(questions.size(), 1);
    // There is no button to set the default, since the palette in question already is the default.
    EXPECT_EQ(buttonTexts(questions.first()), (QStringList{"Yes/5", "No/6"}));
    EXPECT_EQ(paletteOf(depth), QStringLiteral("Newer"));
}

TEST_F(PaletteMonitorTest, aViewClosedBeforeTheQueuedCallIsIgnored)
{
    View2dData* first = watchedView(QStringLiteral("v1"), session, enums::viewoptions::DepthAmplitude::DEPTH_MODE);
    // The call for this change is queued but not delivered until the view has been removed, so the
    // monitor has to notice that its view is gone.
    setPalette(first, QStringLiteral("Chosen"));
    {
        Transaction guard;
        session.views.removeChild(first);
        guard.validateAndCommitOrCancel();
    }
    settle();
    EXPECT_TRUE(questions.isEmpty());
}

} // namespace
} // namespace zor::session
