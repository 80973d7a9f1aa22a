/*
 * Pins down what a view does for operations it does not implement itself. A plain TestView stands
 * for the base behaviour: neutral answers, no log output, no change to the caller's data. A
 * recording subclass overrides the same operations and turns each call into a line of text, so the
 * tests can compare the whole sequence after driving the view by key step, gesture event or a slot
 * looked up by name. The last test checks the display name chosen for a view type.
 */
#include "views/class/HView.h"

#include "views/ViewsTestKit.h"
#include "views/class/TestView.h"

#include <QGestureEvent>
#include <QMetaObject>
#include <QPanGesture>
#include <QPinchGesture>
#include <QStringList>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>

using namespace zor;
using namespace zor::views::test;

namespace {

// Records what reaches the operations that the views without their own version leave to the base.
class DefaultsRecordingView : public TestView
{
public:
    DefaultsRecordingView()
        : TestView(QStringLiteral("noFile"), {})
    {}

    // Writes the inherited flag directly, so a test can switch zoom mode on without the user
    // action that would normally do it.
    void setZoom(bool zoom) { mZoomMode = zoom; }

    void scrollVertical(double delta) override { calls.append(QStringLiteral("vertical %1").arg(delta)); }
    void scrollHorizontal(double delta) override { calls.append(QStringLiteral("horizontal %1").arg(delta)); }
    void pinch(QGesture*) override { calls.append(QStringLiteral("pinch")); }
    void pan(QGesture*) override { calls.append(QStringLiteral("pan")); }
    // The overrides declare no default arguments. When a slot is invoked without a file name, the
    // value recorded here therefore comes from the base declaration, and the brackets make an
    // empty name visible as "export []".
    void exportToCSV(QString fileName) override { calls.append(QStringLiteral("export [%1]").arg(fileName)); }
    void saveRefAScanToCSV(QString fileName, QVector<signed short>* data) override
    {
        // Records whether a buffer was passed, not its contents, which is enough to tell the
        // defaulted null pointer from a real one.
        calls.append(QStringLiteral("save [%1] %2").arg(fileName).arg(data ? "data" : "null"));
    }
    void saveEnvelopeToRefAScan(QVector<signed short>& data, bool flag) override
    {
        calls.append(QStringLiteral("envelope %1 %2").arg(data.size()).arg(flag));
    }
    void getRefAScanData(QVector<signed short>* data) override
    {
        calls.append(QStringLiteral("get %1").arg(data ? "data" : "null"));
    }
    void loadRefAScan(QVector<signed short> data) override { calls.append(QStringLiteral("load %1").arg(data.size())); }

    // Calls in order of arrival. The tests compare the whole list, so an extra, missing or
    // reordered call fails them.
    QStringList calls;
};

// The indices -1 and 7 have nothing behind them in this view, so the operations must return 0.0 or
// an empty result. The final count proves that no cursor was created as a side effect.
TEST(HViewDefaultsTest, theOptionalOperationsAnswerNeutrallyAndMakeNoCursor)
{
    TestView view(QStringLiteral("noFile"), {});
    EXPECT_EQ(view.sliceValue(3), 0.0);
    EXPECT_TRUE(view.addAngularBox(-1).isEmpty());
    EXPECT_TRUE(view.addCorrectedBox(7).isEmpty());
    EXPECT_TRUE(view.addHyperbolicCursor(-1).isEmpty());
    EXPECT_EQ(view.cursorManager().count(), 0);
}

TEST(HViewDefaultsTest, anArrowScrollsFivePerStepOnlyInZoomMode)
{
    DefaultsRecordingView view;
    // Outside zoom mode the same steps must leave the list empty, which shows that the later
    // entries depend on the flag alone.
    view.stepKey(-1, 1);
    view.stepKey(1, 2);
    EXPECT_TRUE(view.calls.isEmpty());
    view.setZoom(true);
    view.stepKey(-1, 1);
    view.stepKey(1, 2);
    view.stepKey(-2, 3);
    // The first argument is a signed step count and the second picks the direction: 1 scrolls
    // horizontally, 2 and 3 vertically. For example stepKey(-2, 3) gives -2 * 5 = -10, vertical.
    EXPECT_EQ(view.calls, (QStringList{"horizontal -5", "vertical 5", "vertical -10"}));
}

TEST(HViewDefaultsTest, aGestureEventWithBothGesturesReachesPinchThenPan)
{
    DefaultsRecordingView view;
    QPanGesture panGesture;
    QPinchGesture pinchGesture;
    // The pan comes first in the event's list, yet pinch is expected first, so the order is set by
    // gesture() and not by the event. The event keeps plain pointers, so both gestures are
    // declared before it and outlive it.
    QGestureEvent both({&panGesture, &pinchGesture});
    view.gesture(&both);
    EXPECT_EQ(view.calls, (QStringList{"pinch", "pan"}));
    // The base leaves both alone.
    TestView plain(QStringLiteral("noFile"), {});
    plain.gesture(&both);
}

TEST(HViewDefaultsTest, theExportAndReferenceSlotsBySignatureReachTheOperationsWithTheirDefaults)
{
    DefaultsRecordingView view;
    QVector<signed short> data(3);
    // invokeMethod finds a slot by name and argument types and returns false when no signature
    // matches, hence the ASSERT around each call. The recording class has no Q_OBJECT of its own,
    // so the base's slot is found and reaches the override by virtual dispatch.
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "exportToCSV", Qt::DirectConnection));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&view, "exportToCSV", Qt::DirectConnection, Q_ARG(QString, QStringLiteral("a.csv"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "saveRefAScanToCSV", Qt::DirectConnection));
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "saveRefAScanToCSV", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("r.csv"))));
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "saveRefAScanToCSV", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("s.csv")),
                                          Q_ARG(QVector<signed short>*, &data)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "saveEnvelopeToRefAScan", Qt::DirectConnection,
                                          Q_ARG(QVector<signed short>&, data)));
    // Passing false explicitly separates the two forms: the call above, without a flag, records
    // "envelope 3 1", this one "envelope 3 0".
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "saveEnvelopeToRefAScan", Qt::DirectConnection,
                                          Q_ARG(QVector<signed short>&, data), Q_ARG(bool, false)));
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "getRefAScanData", Qt::DirectConnection));
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "getRefAScanData", Qt::DirectConnection,
                                          Q_ARG(QVector<signed short>*, &data)));
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&view, "loadRefAScan", Qt::DirectConnection, Q_ARG(QVector<signed short>, data)));
    EXPECT_EQ(view.calls,
              (QStringList{"export []", "export [a.csv]", "save [] null", "save [r.csv] null", "save [s.csv] data",
                           "envelope 3 1", "envelope 3 0", "get null", "get data", "load 3"}));
}

TEST(HViewDefaultsTest, theBaseExportAndReferenceSlotsDoNothingAndReportNothing)
{
    TestView view(QStringLiteral("noFile"), {});
    QVector<signed short> data(2, 5);
    ErrorLog log;
    view.exportToCSV();
    view.saveRefAScanToCSV();
    view.saveRefAScanToCSV(QStringLiteral("x.csv"), &data);
    view.saveEnvelopeToRefAScan(data);
    view.getRefAScanData(&data);
    view.loadRefAScan(data);
    view.circularRulerShown();
    EXPECT_EQ(log.take(), std::string());
    // The buffer was handed over by reference and by pointer, so the base could have written to
    // it. Two elements of 5 must still be there.
    EXPECT_EQ(data, QVector<signed short>(2, 5));
}

} // namespace

// Exports propose the type's display name; a type past the named ones says so.
TEST(HViewDefaultsTest, theTypeNameOfAnExportIsTheDisplayNameOrTheOutOfRangeText)
{
    const struct
    {
        int type;
        const char* name;
    } cases[] = {{1, "A-scan"}, {4, "Thickness B-Scan"}, {36, "Merged C-Scan"}, {47, "enums::View2dType::E::47(BAD)"}};
    for (const auto& c : cases) {
        // The type is the last constructor argument. Type 47 has no display name, so the expected
        // text carries the number itself.
        TestView view(QStringLiteral("noFile"), {}, false, c.type);
        EXPECT_EQ(view.viewTypeName(), QString::fromLatin1(c.name)) << c.type;
    }
}
