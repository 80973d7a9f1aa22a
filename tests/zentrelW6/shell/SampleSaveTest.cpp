// The sample recording of the build, saved under another name from the real main window and opened again.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "config/file/FileList.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "storage/Storage.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zor::shelltest::ShownMessages;
using zor::shelltest::spin;
using zor::view::HSLScan;

namespace {

using zor::shelltest::bytesOf;
using zor::shelltest::fileWithId;
using zor::shelltest::pathOf;

QByteArray storedSessionLayout(const QString& id)
{
    zor::param::Transaction guard;
    zor::config::File* file = fileWithId(id);
    return file ? file->sessionLayout().get() : QByteArray();
}

// Every frame of a data file by id, read from a container of its own.
QHash<quint64, QByteArray> framesOf(const QString& path)
{
    QHash<quint64, QByteArray> frames;
    zor::Storage container(path, zor::Storage::ReadOnly);
    for (quint64 id : container.frameIds())
        frames.insert(id, container.readFrame(id).toByteArray());
    return frames;
}

// A layout with the numbers this run gives (cursor layout ids, object names) replaced by their order of first
// appearance, and without the file's path: two openings of one file then read the same.
QString numberedInOrder(const QByteArray& layout)
{
    QString text = QString::fromUtf8(layout);
    text.replace(QRegularExpression(QStringLiteral(" file=\"[^\"]*\"")), QString());
    const QRegularExpression numbered(
        QStringLiteral("((?:\\b(?:id|datacursor|cursoridA|cursoridB)=\")|View|CursorPos)(\\d+)"));
    QHash<QString, int> ids;
    QHash<QString, int> names;
    QString out;
    int from = 0;
    for (QRegularExpressionMatchIterator it = numbered.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QHash<QString, int>& order = m.captured(1).endsWith(QLatin1Char('"')) ? ids : names;
        const int n = order.value(m.captured(2), order.size());
        order.insert(m.captured(2), n);
        out += text.mid(from, m.capturedStart(2) - from) + QString::number(n);
        from = m.capturedEnd(2);
    }
    return out + text.mid(from);
}

} // namespace

TEST(SampleSaveTest, saveAsWritesANewDataFileThatReopensWithTheSameSheetViewsGatesAndFrames)
{
    zor::shelltest::SampleCopy sample;
    const QByteArray original = bytesOf(sample.path());
    QTemporaryDir target;
    const QString copy = QFileInfo(target.filePath(QStringLiteral("copy.duzozi"))).absoluteFilePath();
    ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(sample.path());
    ASSERT_NE(window, nullptr);
    const QString id = window->fileId();
    // What the user sees before saving; the gates take their places once the views have drawn.
    const zor::shelltest::SampleViews before = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(before.missing.isEmpty()) << "the sample's views draw, but not " << qPrintable(before.missing);
    const int sheets = window->tabWidget()->count();
    const QByteArray layout = window->tabWidget()->fileLayoutDoc(id).toByteArray();
    const auto gates = zor::shelltest::gatePositionsOf(id);
    ASSERT_EQ(gates.size(), 2) << "the A-scan's two gates";
    ASSERT_EQ(gates.first().size(), 2);
    ASSERT_GT(gates.first().first().second, 0.0) << "G1 starts below the surface";

    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), id));
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    EXPECT_EQ(pathOf(id), copy) << "the window shows the file written";
    EXPECT_EQ(bytesOf(sample.path()), original) << "the file saved from is left as it was";
    zor::shelltest::closeEveryWindowAndFile();

    {
        zor::Storage written(copy, zor::Storage::ReadOnly);
        EXPECT_EQ(written.value(QStringLiteral("sessionLayout")).toByteArray(), layout)
            << "the sheets as shown are stored";
    }
    const QHash<quint64, QByteArray> frames = framesOf(sample.path());
    ASSERT_GT(frames.size(), 0);
    EXPECT_TRUE(framesOf(copy) == frames) << "every frame byte for byte";

    ZentrelMainWindow* again = zor::shelltest::openSampleWindow(copy);
    ASSERT_NE(again, nullptr);
    const QString reopened = again->fileId();
    EXPECT_EQ(again->tabWidget()->count(), sheets);
    EXPECT_EQ(zor::shelltest::viewsOf<HSLScan>(again).size(), 1);
    EXPECT_EQ(zor::shelltest::viewsOf<HAScan>(again).size(), 1);
    EXPECT_EQ(zor::shelltest::viewsOf<HCScan>(again).size(), 1);
    EXPECT_EQ(storedSessionLayout(reopened), layout) << "read back equal";
    // The copy's views draw the pictures the original's drew (their cursors aside, which show which view is the
    // current one), and then the gates are back in place.
    const zor::shelltest::SampleViews after = zor::shelltest::sampleViewsDrawn(again);
    EXPECT_TRUE(after.missing.isEmpty()) << "the copy's views draw, but not " << qPrintable(after.missing);
    EXPECT_EQ(after.fan.size(), before.fan.size());
    EXPECT_EQ(after.aScan.size(), before.aScan.size());
    EXPECT_EQ(after.cScan.size(), before.cScan.size());
    EXPECT_TRUE(zor::shelltest::samePicture(after.fan, before.fan)) << "the sectorial view";
    EXPECT_TRUE(zor::shelltest::samePicture(after.aScan, before.aScan)) << "the A-scan";
    EXPECT_TRUE(zor::shelltest::samePicture(after.cScan, before.cScan)) << "the C-scan";
    EXPECT_EQ(numberedInOrder(again->tabWidget()->fileLayoutDoc(reopened).toByteArray()), numberedInOrder(layout))
        << "the sheet, its views, options and cursors come back as they were saved";
    EXPECT_EQ(zor::shelltest::gatePositionsOf(reopened), gates);
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    zor::shelltest::closeEveryWindowAndFile();
}
