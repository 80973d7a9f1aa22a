// The analysis bars under the views (Index Frame, Scan Frame, Focal Law, ...) show their whole text in a small main
// window: a 1013 x 777 window on a raster in the layout of a sectorial view, an A-scan, a B-scan, a merged C-scan
// and a merged top view cut the text to "dex Frame - :" and "Focal Law - 2" where the value was 21. Where a bar is
// too narrow for its name beside its widest value, the name is shortened, never the value.
#include "zentrelW6/ZentrelMainWindow.h"

#include "views/class/HView.h"
#include "zentrelW6/analysis/AnalysisBar.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace bartext {

using namespace zor;
using shelltest::spin;
namespace raster = shelltest::raster;

// The columns of the picture that hold a glyph: pixels much darker than the line edit's background.
bool litColumns(const QImage& picture, int& first, int& last)
{
    first = -1;
    last = -1;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 110) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first >= 0;
}

class SampleBarTextTest : public ::testing::Test
{
protected:
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    static QString recorded(const QString& layout)
    {
        if (!folder)
            folder = new QTemporaryDir;
        static int made = 0;
        const QString name = QStringLiteral("raster%1").arg(++made);
        QString failure;
        const QString path = raster::record(folder->path(), name, raster::threeLines(), layout, failure);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return path;
    }

    void TearDown() override
    {
        shown.expectNone();
        shelltest::closeEveryWindowAndFile();
    }

    // Opens a copy of the recording at each size and checks every visible bar there.
    void expectWholeBars(const QString& source, const char* what)
    {
        ASSERT_FALSE(source.isEmpty()) << what;
        for (const QSize size : {QSize(1013, 777), QSize(1280, 960)}) {
            SCOPED_TRACE(std::string(what) + " at " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            shown.install();
            shelltest::closeEveryWindowAndFile();
            const QString path = copy.filePath(QStringLiteral("opened.duzozi"));
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(source, path));
            ZentrelMainWindow* window = shelltest::openSampleWindow(path);
            ASSERT_NE(window, nullptr);
            window->showNormal();
            window->resize(size);
            QList<AnalysisBar*> bars;
            ASSERT_TRUE(spin(
                [&] {
                    QCoreApplication::processEvents();
                    const QList<HView*> views = shelltest::viewsOf<HView>(window);
                    if (views.isEmpty() || window->size() != size)
                        return false;
                    for (HView* view : views)
                        if (!view->widget() || view->widget()->size().isEmpty() ||
                            view->viewState().imageWidth != view->widget()->width())
                            return false;
                    bars.clear();
                    for (AnalysisBar* bar : window->findChildren<AnalysisBar*>())
                        if (bar->isVisible())
                            bars.append(bar);
                    return !bars.isEmpty();
                },
                15000))
                << "views laid out and bars shown";
            for (AnalysisBar* bar : bars)
                expectWhole(bar);
        }
    }

    // The bar's line edit holds its text at the widest value of its range, and draws the whole text of its value.
    static void expectWhole(AnalysisBar* bar)
    {
        QDoubleSpinBox* spin = bar->spinBox();
        auto* edit = spin->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        const QFontMetrics metrics(edit->font());
        int widest = 0;
        for (const double value : {spin->minimum(), spin->maximum()})
            widest = std::max(widest,
                              metrics.horizontalAdvance(spin->prefix() + spin->textFromValue(value) + spin->suffix()));
        const QString text = spin->prefix() + spin->textFromValue(spin->value()) + spin->suffix();
        // The line edit's own margins beside the text (2 px each side in Qt's line edit).
        const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
        EXPECT_GE(room, widest) << "the bar \"" << text.toStdString() << "\" (" << spin->maximum() << " at most) has "
                                << room << " px for its text of " << widest << " px (a spin box of " << spin->width()
                                << " px in a bar of " << bar->width() << " px)";
        // On its picture: the glyphs run from the prefix's first letter to the value's last digit.
        const QImage picture = edit->grab().toImage();
        int first = 0;
        int last = 0;
        ASSERT_TRUE(litColumns(picture, first, last)) << "the bar \"" << text.toStdString() << "\" draws no text";
        const QRect ink = metrics.boundingRect(text);
        EXPECT_GE(last - first + 1, ink.width() - 2)
            << "the bar \"" << text.toStdString() << "\" draws " << last - first + 1 << " px of its text's "
            << ink.width() << " px (columns " << first << ".." << last << " of " << picture.width() << ")";
    }

    static inline QTemporaryDir* folder = nullptr;
    QTemporaryDir copy;
    raster::UnexpectedMessages shown;
    shelltest::StrayPointerShield strayPointer;
};

// Every layout a raster opens its annotation views in, the Index Frame, Scan Frame and Focal Law bars among them.
TEST_F(SampleBarTextTest, everyBarShowsItsWholeTextOnARasterInASmallAndALargeWindow)
{
    for (const char* layout : raster::boxLayouts) {
        SCOPED_TRACE(layout);
        expectWholeBars(recorded(QString::fromLatin1(layout)), layout);
    }
}

// A recording of one line: the Scan Frame bar runs to its last frame, the widest value of the bars.
TEST_F(SampleBarTextTest, everyBarShowsItsWholeTextOnARecordingOfOneLine)
{
    expectWholeBars(shelltest::samplePath(), "the plate sample");
}

} // namespace bartext
