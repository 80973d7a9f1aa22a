// The CSV exports of the sample recording in the real main window: what its C-scan shows, and the sheet's command.
#include "zentrelW6/sheet/SheetCSVExport.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessageQueue.h"
#include "views/class/HCScan.h"
#include "config/file/FileList.h"
#include "session/Session.h"
#include "session/CursorPos.h"
#include "session/Cursor.h"
#include "storage/Storage.h"
#include "views/class/HViewFrame.h"
#include "views/class/HAScan.h"
#include "views/class/hslscan/HSLScan.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/SampleKit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// Builds the preamble the exports are compared with byte for byte. The version and the unit serial
// are taken from the running application and the open file, so they need no constant here; the
// file name is fixed text, so the sample has to be open as plate.duzozi.
QByteArray headerOf(const QString& fileId)
{
    zor::param::Transaction guard;
    auto* file = dynamic_cast<zor::config::File*>((*(*zor::param::System::instance())[zor::param::filesName])[fileId]);
    return "#Data export from file,plate.duzozi\n#Zentrel version," + QCoreApplication::applicationVersion().toUtf8() +
           "\n#Unit serial," + file->unitSerial().get().value().toUtf8() + "\n#DUZoziFile,1.1\n#CSV File Version,1.3\n";
}

// Reads the preference back from the parameter tree instead of from a dialog. In the tests below 0
// goes with the configuration and 1 with the data; -1 stands for missing preferences and so equals
// neither.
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
    // The timer has to be armed before the command is called: the command does not return while
    // its modal dialog is open, so the answer runs from the dialog's own event loop. The ASSERT
    // leaves only this lambda, not the test that called runCommand.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<SheetCSVExport*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
    sheet->slotCreateCSV();
}

// Finds the button by its visible text, so the label "Export" must match exactly. With another
// label nothing is clicked, and the dialog opened by runCommand stays unanswered.
void pressExport(SheetCSVExport* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("Export"))
            button->click();
}

class SampleCSVTest : public OpenedSample
{
protected:
    // value(0) gives a null pointer instead of failing when the window holds no sheet.
    Sheet* sheet() const { return window->findChildren<Sheet*>().value(0); }
};

} // namespace

// Rebuilds the whole sheet from the view's own stored slices and compares it as bytes, so a change
// in number format, column order or line ends fails as surely as a wrong amplitude.
TEST_F(SampleCSVTest, theCScanExportsTheAmplitudesOfItsStoredSlicesOneRowPerPosition)
{
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    HCScan* view = zor::shelltest::viewOf<HCScan>(window);
    ASSERT_NE(view, nullptr);
    const zor::datasource::SliceList slices = view->storedSliceList().list;
    // One slice for each recorded position, and below one sample in it for each of the 31 focal
    // laws; the row number k counts from 0.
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
            // 32752 is 200 %, so 16376 gives 100 and 8188 gives 50. Anything above 32752 is no
            // amplitude and leaves its cell empty, though the comma stays and the columns keep
            // their places. The sum is done in float and only then widened, because the six
            // printed digits must round alike.
            row += ',' + (s > 32752 ? QByteArray() : QByteArray::number(double(float(s) * 200.0f / 32752.0f), 'g', 6));
            // Counts samples above 50 %. More than 301 of them means more than one per position on
            // average, which keeps the comparison from passing on a scan without echoes.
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

// The dialog is only constructed, not run, so its boxes can be read and set directly without
// runCommand.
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
    // The entry for all scans and the recording's single scan.
    EXPECT_EQ(dialog.scanBox()->count(), 2);
    EXPECT_EQ(dialog.formatBox()->itemText(1), QStringLiteral("Raw Data"));
    dialog.dataButton()->setChecked(true);
    EXPECT_TRUE(dialog.dataOptions()->isEnabled());
    // The boxes count from 1 with both ends included, while the choice counts from 0 and its last
    // value is one past the end. Frames 1 to 301 become 0 and 301, focal laws 1 to 31 become 0 and
    // 31, and a scan of -1 means all of them.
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
    // The replacement holds for the whole class, not for one dialog, so each test that sets it
    // puts nullptr back at its end.
    SheetCSVExport::setFileDialog(&answerFileDialog);
    const QString dataPath = sample.dir.filePath(QStringLiteral("frames"));
    csvNextPath = dataPath;
    runCommand(sheet(), [](SheetCSVExport* dialog) {
        dialog->dataButton()->setChecked(true);
        // Index 1 is the "Raw Data" entry. The last frame is left at its default of 301, so the
        // export covers frames 300 and 301 with focal laws 2 and 3.
        dialog->formatBox()->setCurrentIndex(1);
        dialog->frameFromBox()->setValue(300);
        dialog->lawFromBox()->setValue(2);
        dialog->lawToBox()->setValue(3);
        pressExport(dialog);
    });
    // The name offered is the recording's base name with the csv suffix; the path written is the
    // one the dialog returned.
    EXPECT_TRUE(csvLastStart.endsWith(QStringLiteral("/plate.csv"))) << qPrintable(csvLastStart);
    EXPECT_EQ(storedCsvMode(), 1);
    const QByteArray rows = bytesOf(dataPath);
    EXPECT_TRUE(rows.startsWith(headerOf(window->fileId()) + "#Data Type,Raw Amplitude Data\n"))
        << rows.left(400).constData();
    EXPECT_NE(rows.indexOf("#Frame,300,of,301\n#Scan,1,of,1\n"), -1);
    EXPECT_NE(rows.indexOf("#Frame,301,of,301\n"), -1);
    EXPECT_NE(rows.indexOf(",FL, 2\n#FL2,#FL3\n"), -1);
    // The typed name had no suffix, and none may be added to it.
    EXPECT_FALSE(QFile::exists(dataPath + QStringLiteral(".csv")));

    // The next dialog opens on the data; a cancel keeps the preference.
    runCommand(sheet(), [](SheetCSVExport* dialog) {
        EXPECT_TRUE(dialog->dataButton()->isChecked());
        dialog->configurationButton()->setChecked(true);
        dialog->reject();
    });
    // The configuration button was checked before the cancel, so a 1 here shows that the
    // preference is stored on export and not when the button changes.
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
    // The previous command wrote this file; it has to go first, or its presence would say nothing
    // about the cancelled one.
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
    // The dialog's state is copied out while it is still open, since the checks run after
    // runCommand has returned. Capturing by reference works because the answer is run before that
    // return.
    bool stayed = false;
    int from = 0;
    int to = 0;
    int reasonInk = 0;
    runCommand(sheet(), [&](SheetCSVExport* dialog) {
        dialog->dataButton()->setChecked(true);
        dialog->frameFromBox()->setValue(200);
        dialog->frameToBox()->setValue(100);
        pressExport(dialog);
        // Lets the reason be laid out and shown before its visibility, its place and its pixels
        // are read.
        QCoreApplication::processEvents();
        stayed = dialog->isVisible() && QApplication::activeModalWidget() == dialog;
        from = dialog->frameFromBox()->value();
        to = dialog->frameToBox()->value();
        QLabel* reason = dialog->problemLabel();
        said = reason && reason->isVisible() ? reason->text() : QString();
        if (reason && reason->isVisible()) {
            const QImage picture = dialog->grab().toImage();
            const QRect place = reason->geometry();
            // The label's bottom left pixel is taken as the background, and each pixel that
            // differs counts as ink. The label's geometry is relative to its parent and the
            // picture to the dialog, so the two match only while the label is a direct child of
            // the dialog and the picture is not scaled.
            const QRgb background = picture.pixel(place.topLeft() + QPoint(0, place.height() - 1));
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x)
                    reasonInk += picture.pixel(x, y) != background ? 1 : 0;
        }
        // A refused export leaves the dialog open, so it must be closed here for the command to
        // return.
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
    // Only the focal laws are reversed; the frames are in order. The first law counts from 0 and
    // the last is one past the end, so 9 and 4 are reported as 10 and 4.
    choice.configuration = false;
    choice.firstFrame = 0;
    choice.lastFrame = 2;
    choice.firstFocalLaw = 9;
    choice.lastFocalLaw = 4;
    EXPECT_FALSE(SheetCSVExport::exportTo(sheet(), window->fileId(), choice, csvNextPath));
    // With no dialog to show the reason, the refusal arrives as a message, which is read after
    // pending events have run.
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
    // The export must not create the folder either.
    EXPECT_FALSE(QFile::exists(sample.dir.filePath(QStringLiteral("missing"))));
    SheetCSVExport::setFileDialog(nullptr);
}

TEST(SampleConfigurationCSVTest, aConfigurationFileOffersNoDataExport)
{
    ZentrelMainWindow* window = zor::shelltest::openSampleWindow(zor::shelltest::sampleConfigurationPath());
    ASSERT_NE(window, nullptr);
    {
        // The block destroys the dialog before its window and file are closed below.
        SheetCSVExport dialog(window->findChildren<Sheet*>().value(0), window->fileId());
        EXPECT_FALSE(dialog.hasData());
        EXPECT_FALSE(dialog.dataButton()->isEnabled());
        EXPECT_FALSE(dialog.dataOptions()->isEnabled());
    }
    zor::shelltest::closeEveryWindowAndFile();
}

// Exports every view while the file is whole, cuts the file underneath the open window, then
// exports again with the cursor first on a frame that is left and then on one that is lost. The
// order matters: the first exports are the reference for the second.
TEST_F(SampleCSVTest, aViewsExportOverARecordingCutWhileOpenIsRefusedInWordsNamingTheFirstLostFrame)
{
    const zor::shelltest::SampleViews drawn = zor::shelltest::sampleViewsDrawn(window);
    ASSERT_TRUE(drawn.missing.isEmpty()) << qPrintable(drawn.missing);
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_NE(aScan, nullptr);
    zor::session::CursorPos* point = nullptr;
    {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(window->fileId());
        ASSERT_NE(file, nullptr);
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        ASSERT_NE(session, nullptr);
        zor::session::Cursor* master = session->cursorByName(aScan->masterCursorName());
        ASSERT_NE(master, nullptr);
        point = master->point[0u];
    }
    // Takes a frame counted from 0, so showFrame(3) puts the cursor on frame 4. The move takes
    // effect only with the commit.
    const auto showFrame = [&](int frame) {
        zor::param::Transaction guard;
        point->scanFrameLeaf().setValue(zor::datatype::IntegerIndex(frame));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    };
    // Every view of the window, and what each exports over the whole recording with the cursor on frame 4.
    QList<HView*> views;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (frame->view())
            views.append(frame->view());
    ASSERT_GE(views.size(), 3);
    showFrame(3);
    const auto exported = [&](int k, const char* when) {
        return sample.dir.filePath(QStringLiteral("view%1-%2.csv").arg(k).arg(QLatin1String(when)));
    };
    QList<QByteArray> whole;
    for (int k = 0; k < views.size(); ++k) {
        views.at(k)->exportToCSV(exported(k, "whole"));
        whole.append(bytesOf(exported(k, "whole")));
        EXPECT_FALSE(whole.last().isEmpty()) << k;
    }

    // Another program keeps the frames in front of frame 151 of the scan bar: where the index puts it.
    qint64 cut = 0;
    {
        // The block closes this second reader before the file is resized. Key 150 is frame 151
        // counted from 1; cutting at its offset leaves frames 1 to 150 whole and makes 151 the
        // first one lost. A missing key gives 0, which the check below stops.
        zor::Storage reader(sample.path(), zor::Storage::ReadOnly);
        const QHash<quint64, qint64>& index = reader.lockFrameIndex();
        cut = index.value(150, 0);
        reader.unlockFrameIndex(false);
    }
    ASSERT_GT(cut, 32);
    ASSERT_TRUE(QFile::resize(sample.path(), cut));
    const auto wordsOf = [&](int frame) {
        return QStringLiteral("Error writing CSV file.\nThe CSV file was not written: frame %1 of \"%2\" cannot be read "
                              "any more. Another program shortened or changed the file while it was open; close it "
                              "and open it again.")
            .arg(frame)
            .arg(QFileInfo(sample.path()).absoluteFilePath());
    };
    const QString words = wordsOf(151);
    // Compares whole texts, so a box that names another frame or another path is not counted.
    const auto refusalsIn = [&](const QString& said) {
        int n = 0;
        for (const auto& message : shown.messages)
            n += message.text == said ? 1 : 0;
        return n;
    };
    const auto refusals = [&] { return refusalsIn(words); };
    // A view's export is refused in those words, or, for a frame the file still holds whole, is what it was.
    int refused = 0;
    for (int k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(qPrintable(QStringLiteral("view %1, %2").arg(k).arg(views.at(k)->metaObject()->className())));
        views.at(k)->exportToCSV(exported(k, "cut"));
        if (QFile::exists(exported(k, "cut"))) {
            EXPECT_TRUE(bytesOf(exported(k, "cut")) == whole.at(k)) << "rows of the frames the file lost";
            continue;
        }
        ++refused;
        // The count must equal the refusals so far, so each refused view adds exactly one box. The
        // box may come after the export has returned, hence the wait.
        EXPECT_TRUE(spin([&] { return refusals() == refused; }, 10000)) << "no box names the lost frame";
    }
    // The C-scan's rows cover every frame.
    const int cScan = views.indexOf(zor::shelltest::viewOf<HCScan>(window));
    ASSERT_GE(cScan, 0);
    EXPECT_FALSE(QFile::exists(exported(cScan, "cut"))) << "the C-scan's rows of the lost frames were written";

    // On a frame the file lost, every view's export is refused: one that writes the frame at the cursor (the
    // A-scan, the sectorial view) names that frame, the first lost one of what it was asked for; the others write
    // rows of the whole recording and name its first lost frame.
    showFrame(200);
    for (int k = 0; k < views.size(); ++k) {
        SCOPED_TRACE(qPrintable(QStringLiteral("view %1, %2").arg(k).arg(views.at(k)->metaObject()->className())));
        const bool ofTheFrame = qobject_cast<HAScan*>(views.at(k)) || qobject_cast<zor::view::HSLScan*>(views.at(k));
        const QString said = ofTheFrame ? wordsOf(201) : words;
        // The boxes of the earlier round are still in the list, so each export is measured by one
        // more than there were before it.
        const int before = refusalsIn(said);
        views.at(k)->exportToCSV(exported(k, "lost"));
        EXPECT_FALSE(QFile::exists(exported(k, "lost")));
        EXPECT_TRUE(spin([&] { return refusalsIn(said) == before + 1; }, 10000)) << "no box names the lost frame";
    }
    // The reader told the loss in its own box; nothing else was said.
    for (const auto& message : shown.messages)
        EXPECT_TRUE(message.text == words || message.text == wordsOf(201) ||
                    message.title == QStringLiteral("Error reading file"))
            << qPrintable(message.text);
    shown.messages.clear();
}
