// The CSV exports of the sample recording in the real main window: what its C-scan shows, and the sheet's command.
#include "zentrelW6/sheet/SheetCSVExport.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessageQueue.h"
#include "views/class/HCScan.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/SampleKit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zor::shelltest::bytesOf;
using zor::shelltest::OpenedSample;

QByteArray headerOf(const QString& fileId)
{
    zor::param::Transaction guard;
    auto* file = dynamic_cast<zor::config::File*>((*(*zor::param::System::instance())[zor::param::filesName])[fileId]);
    return "#Data export from file,plate.duzozi\n#Zentrel version," + QCoreApplication::applicationVersion().toUtf8() +
           "\n#Unit serial," + file->unitSerial().get().value().toUtf8() + "\n#DUZoziFile,1.1\n#CSV File Version,1.3\n";
}

int storedCsvMode()
{
    zor::param::Transaction guard;
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
    return prefs ? int(prefs->csvMode.get().value()) : -1;
}

QString csvNextPath;
QString csvLastStart;
QString answerFileDialog(QWidget*, const QString&, const QString& start, const QString&)
{
    csvLastStart = start;
    return csvNextPath;
}

// Runs the sheet's command with the dialog answered by `answer` once it shows.
void runCommand(Sheet* sheet, const std::function<void(SheetCSVExport*)>& answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<SheetCSVExport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
    sheet->slotCreateCSV();
}

void pressExport(SheetCSVExport* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Export"))
            button->click();
}

class SampleCSVTest : public OpenedSample
{
protected:
    Sheet* sheet() const { return window->findChildren<Sheet*>().value(0); }
};

} // namespace

TEST_F(SampleCSVTest, theCScanExportsTheAmplitudesOfItsStoredSlicesOneRowPerPosition)
{
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    HCScan* view = zor::shelltest::viewOf<HCScan>(window);
    ASSERT_NE(view, nullptr);
    const zor::datasource::SliceList slices = view->storedSliceList().list;
    ASSERT_EQ(slices.slices.size(), 301);
    QByteArray expected = headerOf(window->fileId()) +
                          "#Data Type,ViewData\n"
                          "#The data section contains all data information about the scan (View Data)\n"
                          "#Unit System,Metric\n#Frame,Ampl.\n";
    int echoes = 0;
    for (int k = 0; k < slices.slices.size(); ++k) {
        const zor::datasource::Slice& slice = slices.slices.at(k);
        ASSERT_EQ(slice.count(), 31u) << k;
        QByteArray row = QByteArray::number(k);
        for (quint32 i = 0; i < slice.count(); ++i) {
            const qint16 s = slice.at(i);
            row += ',' + (s > 32752 ? QByteArray() : QByteArray::number(double(float(s) * 200.0f / 32752.0f), 'g', 6));
            echoes += s > 8188 ? 1 : 0;
        }
        expected += row + '\n';
    }
    expected += '\n';
    EXPECT_GT(echoes, 301) << "the hole's echo lies in the gate all along the scan";
    const QString path = sample.dir.filePath(QStringLiteral("cscan.csv"));
    view->exportToCSV(path);
    EXPECT_EQ(bytesOf(path), expected);
}

TEST_F(SampleCSVTest, theDialogOffersEveryRecordedFrameEveryFocalLawAndAllScans)
{
    SheetCSVExport dialog(sheet(), window->fileId());
    EXPECT_TRUE(dialog.dataButton()->isEnabled());
    EXPECT_EQ(dialog.frameFromBox()->minimum(), 1);
    EXPECT_EQ(dialog.frameFromBox()->maximum(), 301) << "the last recorded position too";
    EXPECT_EQ(dialog.frameToBox()->value(), 301);
    ASSERT_NE(dialog.lawFromBox(), nullptr);
    EXPECT_EQ(dialog.lawFromBox()->maximum(), 31);
    EXPECT_EQ(dialog.lawToBox()->value(), 31);
    EXPECT_EQ(dialog.scanBox()->itemText(0), QStringLiteral("All scan(s)"));
    EXPECT_EQ(dialog.scanBox()->count(), 2);
    EXPECT_EQ(dialog.formatBox()->itemText(1), QStringLiteral("Raw Data"));
    dialog.dataButton()->setChecked(true);
    EXPECT_TRUE(dialog.dataOptions()->isEnabled());
    const SheetCSVExport::Choice choice = dialog.choice();
    EXPECT_FALSE(choice.configuration);
    EXPECT_EQ(choice.scan, -1);
    EXPECT_EQ(choice.firstFrame, 0);
    EXPECT_EQ(choice.lastFrame, 301);
    EXPECT_EQ(choice.firstFocalLaw, 0);
    EXPECT_EQ(choice.lastFocalLaw, 31);
    dialog.configurationButton()->setChecked(true);
    EXPECT_FALSE(dialog.dataOptions()->isEnabled());
}

TEST_F(SampleCSVTest, theCommandKeepsTheChoiceAndWritesUnderTheNameAsTyped)
{
    SheetCSVExport::setFileDialog(&answerFileDialog);
    const QString dataPath = sample.dir.filePath(QStringLiteral("frames"));
    csvNextPath = dataPath;
    runCommand(sheet(), [](SheetCSVExport* dialog) {
        dialog->dataButton()->setChecked(true);
        dialog->formatBox()->setCurrentIndex(1);
        dialog->frameFromBox()->setValue(300);
        dialog->lawFromBox()->setValue(2);
        dialog->lawToBox()->setValue(3);
        pressExport(dialog);
    });
    EXPECT_TRUE(csvLastStart.endsWith(QStringLiteral("/plate.csv"))) << qPrintable(csvLastStart);
    EXPECT_EQ(storedCsvMode(), 1);
    const QByteArray rows = bytesOf(dataPath);
    EXPECT_TRUE(rows.startsWith(headerOf(window->fileId()) + "#Data Type,Raw Amplitude Data\n"))
        << rows.left(400).constData();
    EXPECT_NE(rows.indexOf("#Frame,300,of,301\n#Scan,1,of,1\n"), -1);
    EXPECT_NE(rows.indexOf("#Frame,301,of,301\n"), -1);
    EXPECT_NE(rows.indexOf(",FL, 2\n#FL2,#FL3\n"), -1);
    EXPECT_FALSE(QFile::exists(dataPath + QStringLiteral(".csv")));

    // The next dialog opens on the data; a cancel keeps the preference.
    runCommand(sheet(), [](SheetCSVExport* dialog) {
        EXPECT_TRUE(dialog->dataButton()->isChecked());
        dialog->configurationButton()->setChecked(true);
        dialog->reject();
    });
    EXPECT_EQ(storedCsvMode(), 1);

    const QString configPath = sample.dir.filePath(QStringLiteral("setup.csv"));
    csvNextPath = configPath;
    runCommand(sheet(), [](SheetCSVExport* dialog) {
        dialog->configurationButton()->setChecked(true);
        pressExport(dialog);
    });
    EXPECT_EQ(storedCsvMode(), 0);
    const QByteArray setup = bytesOf(configPath);
    EXPECT_NE(setup.indexOf("\n#The inspection section contains general information about the inspection\n"), -1);
    EXPECT_NE(setup.indexOf("\n#Information about the scan #1\n"), -1);
    EXPECT_TRUE(setup.endsWith("\n\n"));

    // A cancelled file dialog writes nothing.
    csvNextPath.clear();
    QFile::remove(configPath);
    runCommand(sheet(), [](SheetCSVExport* dialog) { pressExport(dialog); });
    EXPECT_FALSE(QFile::exists(configPath));
    SheetCSVExport::setFileDialog(nullptr);
}

TEST_F(SampleCSVTest, aReversedRangeIsRefusedBeforeAFileIsAskedAndAFileThatCannotBeWrittenIsSaid)
{
    SheetCSVExport::setFileDialog(&answerFileDialog);
    csvLastStart.clear();
    csvNextPath = sample.dir.filePath(QStringLiteral("reversed.csv"));
    // The dialog stays with what was typed and the reason under it; the user mends the range or cancels.
    QString said;
    bool stayed = false;
    int from = 0;
    int to = 0;
    int reasonInk = 0;
    runCommand(sheet(), [&](SheetCSVExport* dialog) {
        dialog->dataButton()->setChecked(true);
        dialog->frameFromBox()->setValue(200);
        dialog->frameToBox()->setValue(100);
        pressExport(dialog);
        QCoreApplication::processEvents();
        stayed = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        from = dialog->frameFromBox()->value();
        to = dialog->frameToBox()->value();
        QLabel* reason = dialog->problemLabel();
        said = reason && reason->isVisible() ? reason->text() : QString();
        if (reason && reason->isVisible()) {
            const QImage picture = dialog->grab().toImage();
            const QRect place = reason->geometry();
            const QRgb background = picture.pixel(place.topLeft() + QPoint(0, place.height() - 1));
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    reasonInk += picture.pixel(x, y) != background ? 1 : 0;
        }
        dialog->reject();
    });
    QCoreApplication::processEvents();
    EXPECT_TRUE(stayed) << "a refused range keeps the dialog";
    EXPECT_EQ(from, 200);
    EXPECT_EQ(to, 100);
    EXPECT_EQ(said, QStringLiteral("The first frame (200) comes after the last frame (100): "
                                   "choose a first frame that is not after the last one."));
    EXPECT_GT(reasonInk, 100) << "the reason is drawn in the dialog";
    EXPECT_TRUE(csvLastStart.isEmpty()) << "no file is asked for";
    EXPECT_FALSE(QFile::exists(csvNextPath));
    EXPECT_TRUE(shown.messages.isEmpty()) << "said in the dialog, not in a box behind it";
    shown.messages.clear();

    // The same for the focal laws, and for a range given to the export directly.
    SheetCSVExport::Choice choice;
    choice.configuration = false;
    choice.firstFrame = 0;
    choice.lastFrame = 2;
    choice.firstFocalLaw = 9;
    choice.lastFocalLaw = 4;
    EXPECT_FALSE(SheetCSVExport::exportTo(sheet(), window->fileId(), choice, csvNextPath));
    QCoreApplication::processEvents();
    EXPECT_FALSE(QFile::exists(csvNextPath));
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_TRUE(shown.messages.at(0).text.startsWith(QStringLiteral("The first focal law (10) comes after the last "
                                                                    "focal law (4)")))
        << qPrintable(shown.messages.at(0).text);
    shown.messages.clear();

    // A folder that is not there: the user is told why.
    csvNextPath = sample.dir.filePath(QStringLiteral("missing/setup.csv"));
    runCommand(sheet(), [](SheetCSVExport* dialog) {
        dialog->configurationButton()->setChecked(true);
        pressExport(dialog);
    });
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_TRUE(shown.messages.at(0).text.startsWith(QStringLiteral("Error writing CSV file.\n") + csvNextPath +
                                                     QStringLiteral(": ")))
        << qPrintable(shown.messages.at(0).text);
    EXPECT_EQ(shown.messages.at(0).icon, int(zor::gui::MessageQueue::Critical));
    shown.messages.clear();
    EXPECT_FALSE(QFile::exists(sample.dir.filePath(QStringLiteral("missing"))));
    SheetCSVExport::setFileDialog(nullptr);
}

TEST(SampleConfigurationCSVTest, aConfigurationFileOffersNoDataExport)
{
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(zor::shelltest::sampleConfigurationPath());
    ASSERT_NE(window, nullptr);
    {
        SheetCSVExport dialog(window->findChildren<Sheet*>().value(0), window->fileId());
        EXPECT_FALSE(dialog.hasData());
        EXPECT_FALSE(dialog.dataButton()->isEnabled());
        EXPECT_FALSE(dialog.dataOptions()->isEnabled());
    }
    zor::shelltest::closeEveryWindowAndFile();
}
