/*
 * Takes the user from a choice dialog to a written CSV file. run() builds the dialog, which reads
 * the file's counts before it sets its widgets, and copies the choice out before the dialog is
 * destroyed. It then stores the mode, asks for a path and calls exportTo(), which picks one of two
 * document writers. rangeProblem() is the one range test, shared by the Export button, run() and
 * exportTo(), so a direct caller of exportTo() is held to the same rule.
 */
#include "zentrelW6/sheet/SheetCSVExport.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hreports/csv/ConfigCSVDoc.h"
#include "hreports/csv/DataCSVDoc.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessageQueue.h"
#include "storage/Storage.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <atomic>

namespace {

// Shared by the whole process; while it is null, run() uses the Qt file dialog.
std::atomic<SheetCSVExport::FileDialog> fileDialogHook{nullptr};

// Texts are looked up in the translation context "Sheet", not under this class's name, so new ones
// need their translations there.
QString sheetText(const char* text)
{
    return QCoreApplication::translate("Sheet", text);
}

zor::config::File& fileNamed(const QString& fileId)
{
    return zor::config::openFile(fileId);
}

zor::config::Prefs* prefs()
{
    return dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
}

// Without preferences the answer is 0, which buildWidgets() takes as the configuration mode.
int csvMode()
{
    zor::param::Transaction guard;
    zor::config::Prefs* p = prefs();
    return p ? int(p->csvMode.get().value()) : 0;
}

// Commits only a changed mode, so a second export in the same mode writes nothing. The other
// transactions in this file only read and are not committed.
void storeCsvMode(int mode)
{
    zor::param::Transaction guard;
    zor::config::Prefs* p = prefs();
    if (!p || int(p->csvMode.get().value()) == mode)
        return;
    p->csvMode.setValue(zor::config::Prefs::CsvExportMode::TType(zor::enums::Prefs::CsvExportMode::E(mode)));
    guard.validateAndCommitOrCancel();
}

} // namespace

SheetCSVExport::SheetCSVExport(QWidget* sheet, const QString& fileId)
    : QDialog(sheet)
{
    // Has to come before buildWidgets(), which takes the ranges, the scan entries and the enabled
    // states from the fields filled here.
    readFile(fileId);
    buildWidgets(csvMode());
}

SheetCSVExport::~SheetCSVExport() = default;

void SheetCSVExport::setFileDialog(FileDialog dialog)
{
    fileDialogHook.store(dialog);
}

void SheetCSVExport::readFile(const QString& fileId)
{
    zor::param::Transaction guard;
    zor::config::File& file = fileNamed(fileId);
    m_hasData = file.isAnalysis();
    m_proposedName = file.get().completeBaseName() + QStringLiteral(".csv");
    zor::config::Config& config = file.config();
    try {
        m_frames = file.storage().frameCount();
    } catch (const zor::Storage::Exception&) {
        m_frames = -1;
    }
    // An encoded set-up plans its positions; the dialog offers those the file holds.
    if (config.encoders().setup.isEncoded()) {
        // The smaller count wins: 100 planned positions and 80 recorded frames offer 80. An
        // unreadable count of -1 would also win qMin(), so it is tested first and replaced by the
        // plan.
        const int planned = int(config.encoders().frameQty.get().value());
        m_frames = m_frames < 0 ? planned : qMin(planned, m_frames);
    }
    const QList<zor::param::Param*>& scans = config.scans().children();
    for (int i = 0; i < scans.size(); ++i) {
        auto* scan = dynamic_cast<zor::config::Scan*>(scans.at(i));
        if (!scan)
            continue;
        // The number kept is the position among all children, not among the entries: if the middle
        // one of three children is not a Scan, the entries carry 0 and 2.
        m_scanEntries.append({scan->uiNameLong(), i});
        m_beams = qMax(m_beams, int(scan->beamQty.get().value()));
    }
}

void SheetCSVExport::buildWidgets(int mode)
{
    auto* layout = new QVBoxLayout(this);
    m_configuration = new QRadioButton(sheetText("Configuration details"), this);
    m_data = new QRadioButton(sheetText("Data"), this);
    // The mode alone decides which button is checked, so Data can be checked and disabled at once
    // when the file has no data; run() deals with that after the dialog closes.
    m_configuration->setChecked(mode == 0);
    m_data->setChecked(mode != 0);
    m_data->setEnabled(m_hasData);
    layout->addWidget(m_configuration);
    layout->addWidget(m_data);

    m_options = new QGroupBox(sheetText("Data Options"), this);
    m_options->setEnabled(m_hasData && mode != 0);
    connect(m_data, &QRadioButton::toggled, m_options, &QWidget::setEnabled);
    auto* grid = new QGridLayout(m_options);
    grid->addWidget(new QLabel(sheetText("Can generate large files"), m_options), 0, 0, 1, 4);
    grid->addWidget(new QLabel(sheetText("Data Format:"), m_options), 1, 0);
    m_format = new QComboBox(m_options);
    // choice() reads the item data back as a number, not the text or the position: here 1 means
    // raw, and in the scan box -1 means all scans.
    m_format->addItem(QStringLiteral("Amplitude"), QStringLiteral("0"));
    m_format->addItem(QStringLiteral("Raw Data"), QStringLiteral("1"));
    grid->addWidget(m_format, 1, 1, 1, 3);
    grid->addWidget(new QLabel(sheetText("Scan(s):"), m_options), 2, 0);
    m_scans = new QComboBox(m_options);
    m_scans->addItem(sheetText("All scan(s)"), QStringLiteral("-1"));
    for (const QPair<QString, int>& entry : m_scanEntries)
        m_scans->addItem(entry.first, QString::number(entry.second));
    grid->addWidget(m_scans, 2, 1, 1, 3);
    grid->addWidget(new QLabel(sheetText("Frame from:"), m_options), 3, 0);
    m_frameFrom = new QSpinBox(m_options);
    m_frameFrom->setRange(1, m_frames);
    grid->addWidget(m_frameFrom, 3, 1);
    grid->addWidget(new QLabel(sheetText("to:"), m_options), 3, 2);
    m_frameTo = new QSpinBox(m_options);
    m_frameTo->setRange(1, m_frames);
    // The range must be set first: a new QSpinBox stops at 99, so 500 frames set earlier would be
    // cut to 99.
    m_frameTo->setValue(m_frames);
    grid->addWidget(m_frameTo, 3, 3);
    // Still -1 when no scan was found; the law boxes then stay null and choice() keeps the default
    // focal laws, 0 and -1.
    if (m_beams != -1) {
        const int beams = qMax(m_beams, 0);
        grid->addWidget(new QLabel(sheetText("FL from:"), m_options), 4, 0);
        m_lawFrom = new QSpinBox(m_options);
        m_lawFrom->setRange(1, beams);
        grid->addWidget(m_lawFrom, 4, 1);
        grid->addWidget(new QLabel(sheetText("to:"), m_options), 4, 2);
        m_lawTo = new QSpinBox(m_options);
        m_lawTo->setRange(1, beams);
        m_lawTo->setValue(beams);
        grid->addWidget(m_lawTo, 4, 3);
    }
    layout->addWidget(m_options);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00000;"));
    m_problem->hide();
    layout->addWidget(m_problem);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* exportButton = new QPushButton(sheetText("Export"), this);
    auto* cancelButton = new QPushButton(sheetText("Cancel"), this);
    exportButton->setDefault(true);
    // accept() is virtual, so the click reaches the override below with its range check.
    connect(exportButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(exportButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);
}

SheetCSVExport::Choice SheetCSVExport::choice() const
{
    Choice c;
    c.configuration = m_configuration->isChecked();
    c.raw = m_format->currentData().toString().toInt() != 0;
    c.scan = m_scans->currentData().toString().toInt();
    // Only the first value is shifted: frames 5 to 10 on screen become 4 and 10, which covers the
    // six indexes 4 to 9.
    c.firstFrame = m_frameFrom->value() - 1;
    c.lastFrame = m_frameTo->value();
    if (m_lawFrom) {
        c.firstFocalLaw = m_lawFrom->value() - 1;
        c.lastFocalLaw = m_lawTo->value();
    }
    return c;
}

void SheetCSVExport::accept()
{
    const QString problem = rangeProblem(choice());
    if (!problem.isEmpty()) {
        m_problem->setText(problem);
        m_problem->show();
        // Skipping the base call leaves exec() running, so the user can correct the values and try
        // again.
        return;
    }
    QDialog::accept();
}

QString SheetCSVExport::rangeProblem(const Choice& choice)
{
    if (choice.configuration)
        return QString();
    // Equal limits are an empty range here, because the last value is exclusive. Frames 5 to 5
    // arrive as 4 and 5 and pass; 6 to 5 arrive as 5 and 5 and are refused, and the message adds 1
    // to show the 6 again.
    if (choice.firstFrame >= choice.lastFrame)
        return sheetText("The first frame (%1) comes after the last frame (%2): choose a first frame that is not "
                         "after the last one.")
            .arg(choice.firstFrame + 1)
            .arg(choice.lastFrame);
    // A last law of 0 or below, such as the default -1, sets no range and skips the test.
    if (choice.lastFocalLaw > 0 && choice.firstFocalLaw >= choice.lastFocalLaw)
        return sheetText("The first focal law (%1) comes after the last focal law (%2): choose a first focal law "
                         "that is not after the last one.")
            .arg(choice.firstFocalLaw + 1)
            .arg(choice.lastFocalLaw);
    return QString();
}

bool SheetCSVExport::exportTo(QWidget* parent, const QString& fileId, const Choice& choice, const QString& path)
{
    const QString problem = rangeProblem(choice);
    if (!problem.isEmpty()) {
        zor::gui::postMessage(zor::gui::MessageQueue::Warning, problem);
        return false;
    }
    if (choice.configuration) {
        zor::config::ConfigCSVDoc doc(parent, -1);
        doc.setFileId(fileId);
        return doc.exportToFile(path);
    }
    // A negative first law is raised to 0 because the cast to unsigned would turn it into a huge
    // number.
    zor::session::DataCSVDoc doc(parent, choice.scan, choice.firstFrame, choice.lastFrame,
                                 unsigned(qMax(choice.firstFocalLaw, 0)), choice.lastFocalLaw, choice.raw);
    // The dialog counts the recorded frames from 1, which are not frame ids on a raster's lines.
    doc.setCountsRecordedFrames(true);
    doc.setFileId(fileId);
    return doc.exportToFile(path);
}

void SheetCSVExport::run(QWidget* sheet, const QString& fileId)
{
    if (fileId.isEmpty())
        return;
    Choice chosen;
    bool hasData = false;
    QString proposed;
    try {
        SheetCSVExport dialog(sheet, fileId);
        if (dialog.exec() != QDialog::Accepted)
            return;
        chosen = dialog.choice();
        hasData = dialog.hasData();
        proposed = dialog.proposedName();
    } catch (const zor::param::ChildNotFoundException&) {
        return;
    }
    // Stored as soon as the dialog is accepted, so the mode is remembered even if the user then
    // cancels the file dialog.
    storeCsvMode(chosen.configuration ? 0 : 1);
    // Reached when the stored mode checked Data for a file that has none: the command ends without
    // asking for a path.
    if (!chosen.configuration && !hasData)
        return;
    // A reversed range is said before a file is asked for.
    const QString problem = rangeProblem(chosen);
    if (!problem.isEmpty()) {
        zor::gui::postMessage(zor::gui::MessageQueue::Warning, problem);
        return;
    }
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    // The report command keeps its folder under another key, so the two do not move each other's
    // starting folder.
    const QString folder = settings.value(QStringLiteral("lastdirectorycsv"), qApp->property("MyFilesPath")).toString();
    const QString start = folder + QDir::separator() + proposed;
    const QString caption = sheetText("Export CSV to...");
    const QString filter = sheetText("CSV (*.csv)");
    const FileDialog hook = fileDialogHook.load();
    const QString path =
        hook ? hook(sheet, caption, start, filter) : QFileDialog::getSaveFileName(sheet, caption, start, filter);
    if (path.isEmpty())
        return;
    settings.setValue(QStringLiteral("lastdirectorycsv"), QFileInfo(path).absolutePath());
    try {
        exportTo(sheet, fileId, chosen, path);
    } catch (const zor::param::ChildNotFoundException&) {
        // The file closed meanwhile: nothing to export.
    }
}
