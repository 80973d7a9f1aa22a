#pragma once

// The annotation of a sample window as its user reads it: its measures as the annotation table shows them and the
// values behind them, the frames its corners hold, and the same again after the file is saved and opened again and
// after a session is saved and loaded.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/Transaction.h"
#include "session/AnnotationBox.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/docks/AnnotationTableView.h"
#include "zentrelW6/docks/AnnotationWidget.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace zor::shelltest::annotated {

inline zor::session::Session* sessionOf(const QString& fileId)
{
    zor::config::File* file = zor::shelltest::fileWithId(fileId);
    return file ? dynamic_cast<zor::session::Session*>(&file->session()) : nullptr;
}

// What the user reads of a box: its measures as the annotation table shows them.
struct Readings
{
    QString max;
    QString mean;
    QString area;
    QString dropArea;
    QString dropScan1;
    QString dropScan2;
    QString centerScan;

    bool operator==(const Readings& o) const
    {
        return max == o.max && mean == o.mean && area == o.area && dropArea == o.dropArea && dropScan1 == o.dropScan1 &&
               dropScan2 == o.dropScan2 && centerScan == o.centerScan;
    }
};

inline void PrintTo(const Readings& r, std::ostream* out)
{
    *out << "max " << qPrintable(r.max) << ", mean " << qPrintable(r.mean) << ", area " << qPrintable(r.area)
         << ", drop area " << qPrintable(r.dropArea) << ", drop scan " << qPrintable(r.dropScan1) << ".."
         << qPrintable(r.dropScan2) << ", centre scan " << qPrintable(r.centerScan);
}

// The only annotation of the window's file, or null. Inside a transaction.
inline zor::session::AnnotationBox* onlyAnnotation(const QString& fileId)
{
    zor::session::Session* session = sessionOf(fileId);
    if (!session || session->annotations.children().size() != 1)
        return nullptr;
    return dynamic_cast<zor::session::AnnotationBox*>(session->annotations.children().first());
}

// The annotation's readings once its view has measured it (its maximum is a number), or empty ones.
inline Readings measuredReadings(const QString& fileId, int ms = 15000)
{
    Readings r;
    zor::shelltest::spin(
        [&] {
            zor::param::Transaction guard;
            zor::session::AnnotationBox* box = onlyAnnotation(fileId);
            if (!box || !box->boxMaxValue.hasResult())
                return false;
            r = {box->maxText(),         box->meanText(),        box->boxArea.contentsString(), box->dbDropAreaText(),
                 box->dbDropScan1Text(), box->dbDropScan2Text(), box->centerScanText()};
            return true;
        },
        ms);
    return r;
}

// The frames and focal laws the annotation's corners name, and the values its leaves hold.
struct Measured
{
    int firstFrame = 0;
    int lastFrame = -1;
    int firstLaw = 0;
    int lastLaw = -1;
    double max = -1.0;
    double mean = -1.0;
    double area = -1.0;
    double dropArea = -1.0;
    double dropScan1 = 0.0;
    double dropScan2 = 0.0;
    QList<double> corners;
};

// The annotation as it stands: each corner's frame must be the one its scan position names.
inline Measured measured(ZentrelMainWindow* window)
{
    Measured m;
    zor::param::Transaction guard;
    const zor::config::EncodersConfig& encoders = zor::shelltest::fileWithId(window->fileId())->config().encoders();
    const double step = encoders.scanAxis.step.get().value();
    const double first = encoders.scanAxis.firstFramePos.get().value();
    zor::session::AnnotationBox* box = onlyAnnotation(window->fileId());
    if (!box)
        return m;
    int frames[2] = {0, 0};
    int laws[2] = {0, 0};
    for (unsigned p = 0; p < 4; ++p) {
        const zor::session::CursorPos& point = *box->point[p];
        EXPECT_EQ(point.scanFrame(), int(std::lround((point.scanEncoder() - first) / step)))
            << "corner " << p << " at " << point.scanEncoder() << " mm";
        m.corners << point.scanEncoder() << double(point.focalLaw()) << double(point.scanFrame())
                  << point.scanCoordinate(0) << point.scanCoordinate(2);
        if (p == 0 || p == 3) {
            frames[p / 3] = point.scanFrame();
            laws[p / 3] = point.focalLaw();
        }
    }
    m.firstFrame = std::min(frames[0], frames[1]);
    m.lastFrame = std::max(frames[0], frames[1]);
    m.firstLaw = std::min(laws[0], laws[1]);
    m.lastLaw = std::max(laws[0], laws[1]);
    const auto value = [](const auto& leaf) { return leaf.hasResult() ? leaf.get().value() : -1.0; };
    m.max = value(box->boxMaxValue);
    m.mean = value(box->boxMeanValue);
    m.area = box->boxArea.get().value();
    m.dropArea = value(box->dbDropArea);
    m.dropScan1 = value(box->dbDropScan1);
    m.dropScan2 = value(box->dbDropScan2);
    return m;
}

inline void expectSame(ZentrelMainWindow* window, const Readings& before, const Measured& at, const char* when)
{
    SCOPED_TRACE(when);
    AnnotationWidget* dock = window->annotationDock();
    ASSERT_TRUE(dock);
    dock->show();
    EXPECT_EQ(measuredReadings(window->fileId()), before);
    // The row came with "--" in its measures; its columns widen to the texts that replaced them, none cut.
    AnnotationTableView* table = dock->table();
    const auto cutColumns = [&] {
        QStringList cut;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            if (!table->isColumnHidden(c) &&
                table->columnWidth(c) < static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c))
                cut << table->model()->index(0, c).data().toString();
        return cut;
    };
    EXPECT_TRUE(zor::shelltest::spin([&] { return table->model()->rowCount() == 1 && cutColumns().isEmpty(); }))
        << "cut: " << qPrintable(cutColumns().join(QStringLiteral(" | ")));
    const Measured again = measured(window);
    EXPECT_EQ(again.corners, at.corners);
    EXPECT_EQ(again.max, at.max);
    EXPECT_EQ(again.mean, at.mean);
    EXPECT_EQ(again.area, at.area);
    EXPECT_EQ(again.dropArea, at.dropArea);
    EXPECT_EQ(again.dropScan1, at.dropScan1);
    EXPECT_EQ(again.dropScan2, at.dropScan2);
}

// Saves the file, closes it and opens it again; then the same for a session. Each time the annotation reads
// what it read before, to the last digit.
inline void expectSameAfterSaveAndReopenAndSessionLoad(ZentrelMainWindow*& window, const Readings& before,
                                                       const Measured& at)
{
    QTemporaryDir folder;
    const QString copy = QFileInfo(folder.filePath(QStringLiteral("annotated.duzozi"))).absoluteFilePath();
    ASSERT_TRUE(window->saveFileTo(QFileInfo(copy), window->fileId()));
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::openSampleWindow(copy);
    ASSERT_TRUE(window);
    expectSame(window, before, at, "after the file is opened again");

    const QString session = folder.filePath(QStringLiteral("annotated.utsession"));
    window->saveSessionTo(session);
    ASSERT_TRUE(QFileInfo::exists(session));
    zor::shelltest::closeEveryWindowAndFile();
    window = zor::shelltest::showSampleWindow();
    window->loadSession(session);
    ASSERT_FALSE(window->fileId().isEmpty());
    expectSame(window, before, at, "after the session is loaded");
}

} // namespace zor::shelltest::annotated
