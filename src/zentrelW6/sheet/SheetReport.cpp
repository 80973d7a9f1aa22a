/*
 * Turns a sheet into a PDF report. run() shows the options dialog, takes the pictures, asks for a
 * path, collects the cells' views and annotations together with the section flags, and passes all
 * of it to an HReportMaker. The file is looked up by id again at each stage instead of being kept
 * by reference, because it may close while a dialog is open. A failed lookup throws, and the
 * handler at the end of run() drops the report silently.
 */
#include "zentrelW6/sheet/SheetReport.h"

#include "commonUI/MessageBox.h"
#include "config/file/File.h"
#include "config/prefs/Prefs.h"
#include "hreports/hreportmaker/HReportMaker.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/items/LayoutItemModel3D.h"
#include "param/enums/EnumsView.h"
#include "layout/widget/HLayoutWidget.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "zentrelW6/dialogs/ReportDialog.h"
#include "zentrelW6/sheet/Sheet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>
#include <QProgressDialog>
#include <QSettings>
#include <QStyle>

#include <atomic>
#include <memory>

namespace {

std::atomic<SheetReport::FileDialog> reportFileDialogHook{nullptr};

QString reportText(const char* text)
{
    return QCoreApplication::translate("Sheet", text);
}

// Callers need no null test: a child that is not a File raises the same exception as a missing
// one, and run() catches it.
zor::config::File& reportedFile(const QString& fileId)
{
    zor::param::Param* files = (*zor::param::System::instance())[zor::param::filesName];
    auto* file = dynamic_cast<zor::config::File*>((*files)[fileId]);
    if (!file)
        throw zor::param::ChildNotFoundException(files, fileId);
    return *file;
}

// The bits of the report's sections.
enum ContentBit : int {
    Expanded = 0x1,
    // Two bits that are switched on together by one preference, as with View3DInfo below.
    InspectionInfo = 0x2 | 0x4000,
    ProbeInfo = 0x4,
    WedgeInfo = 0x8,
    ScanInfo = 0x10,
    EncoderInfo = 0x20,
    DacInfo = 0x40,
    CursorsInfo = 0x100,
    DgsInfo = 0x200,
    View3DInfo = 0x400 | 0x1000,
    WarningInfo = 0x8000,
    AnnotationsInfo = 0x10000,
};

} // namespace

void SheetReport::setFileDialog(FileDialog dialog)
{
    reportFileDialogHook.store(dialog);
}

// Joins the preferences into one mask, 0 when there are none. With the cursor and probe sections
// on and report type 0 the result is 0x100 | 0x4 | 0x1 = 0x105.
int SheetReport::contentFlags()
{
    zor::param::Transaction guard;
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
    if (!prefs)
        return 0;
    int flags = 0;
    const auto add = [&flags](const zor::param::Leaf& leaf, int bits) {
        if (leaf.value().toBool())
            flags |= bits;
    };
    add(prefs->cursorsInfo, CursorsInfo);
    add(prefs->annotationsInfo, AnnotationsInfo);
    add(prefs->inspectionInfo, InspectionInfo);
    add(prefs->probeInfo, ProbeInfo);
    add(prefs->wedgeInfo, WedgeInfo);
    add(prefs->scanInfo, ScanInfo);
    add(prefs->encoderInfo, EncoderInfo);
    add(prefs->dacInfo, DacInfo);
    add(prefs->dgsInfo, DgsInfo);
    add(prefs->view3DInfo, View3DInfo);
    add(prefs->warningInfo, WarningInfo);
    if (int(prefs->reportType.get().value()) == 0)
        flags |= Expanded;
    return flags;
}

// The test ignores case and looks only at the end of the name: "a.PDF" stays as it is, "a" becomes
// "a.pdf" and "a.txt" becomes "a.txt.pdf".
QString SheetReport::reportPath(const QString& answer)
{
    if (answer.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return answer;
    return answer + QStringLiteral(".pdf");
}

void SheetReport::run(Sheet* sheet, const QString& fileId)
{
    if (fileId.isEmpty())
        return;
    {
        // The inner block destroys the options dialog before the sheet's picture is taken.
        ReportDialog options(fileId, sheet);
        if (options.exec() != QDialog::Accepted)
            return;
    }
    try {
        // Taken before the progress window is created, so that window cannot be part of the
        // picture.
        const QPixmap sheetPicture = sheet->grabPixmap();
        QProgressDialog progress(reportText("In Progress... Please wait..."), QString(), 0, 100,
                                 QApplication::activeWindow(), Qt::Dialog);
        progress.setWindowTitle(reportText("Report"));
        progress.setMinimumSize(400, 500);
        progress.setCancelButton(nullptr);
        progress.setValue(1);

        HLayoutDoc layout;
        layout.configFiles.append(HLayoutDoc::ConfigFile());
        // The thumbnail is drawn from a temporary document with this sheet in its one window, not
        // scaled down from the picture above.
        layout.windows.append(HLayoutDoc::Window{sheet->toLayoutSheet()});
        layout.endSave();
        QPixmap thumbnail(66, 44);
        {
            // This transaction and the next each end with their block, so neither is open while
            // the file dialog waits for the user.
            zor::param::Transaction guard;
            HLayoutWidget::renderToPixmap(layout, &reportedFile(fileId).config(), &thumbnail,
                                          QApplication::style()->standardPalette(), true);
        }
        QString proposed;
        {
            zor::param::Transaction guard;
            proposed = reportedFile(fileId).get().completeBaseName() + QStringLiteral(".pdf");
        }

        QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
        const QString folder =
            settings.value(QStringLiteral("lastdirectory"), qApp->property("MyFilesPath")).toString();
        const QString start = folder + QDir::separator() + proposed;
        const QString caption = reportText("Save report as...");
        const QString filter = reportText("Report files (*.pdf)");
        const FileDialog hook = reportFileDialogHook.load();
        const QString answer =
            hook ? hook(sheet, caption, start, filter) : QFileDialog::getSaveFileName(sheet, caption, start, filter);
        progress.setValue(20);
        if (answer.isEmpty())
            return;
        settings.setValue(QStringLiteral("lastdirectory"), QFileInfo(answer).absolutePath());
        const QString path = reportPath(answer);
        progress.setValue(40);

        std::unique_ptr<HReportMaker> maker;
        QList<ReportViewEntry> views;
        QStringList annotations;
        int flags = 0;
        {
            zor::param::Transaction guard;
            // Called only for its exception: if the file closed during the file dialog, the
            // command stops here, before a maker is built.
            reportedFile(fileId);
            maker = std::make_unique<HReportMaker>(fileId, QString());
            sheet->collectReportItems(views, fileId);
            sheet->appendAnnotationNames(annotations);
            flags = contentFlags();
        }
        // The measurements box's plan and the inspection view's overall scene, each from a temporary 3D item.
        QPixmap view3d;
        QPixmap view3d2;
        // Both conditions are needed: flags of 0x1401 render the two pictures, while 0x1400, the
        // same section without Expanded, leaves both pixmaps null.
        if ((flags & Expanded) && (flags & 0x1000)) {
            progress.setValue(60);
            view3d = LayoutItemModel3D::renderReportPicture(fileId, QString(),
                                                            zor::enums::Model3D::DisplayMode::PLAN_VIEW, &progress);
            progress.setValue(80);
            view3d2 = LayoutItemModel3D::renderReportPicture(fileId, QString(),
                                                             zor::enums::Model3D::DisplayMode::OVERALL_VIEW, &progress);
        }
        progress.setValue(90);
        maker->setImages(thumbnail, sheetPicture, view3d, view3d2);
        maker->setContents(views, &annotations, flags);
        // A failure shows the maker's error text; a report that was written can still carry a
        // warning, which is shown only in that case.
        if (!maker->createReport(path))
            zor::gui::MessageBox::postMessage(QMessageBox::Critical,
                                              reportText("Error creating report file.") + QStringLiteral("\n") +
                                                  maker->errorString(),
                                              QString(), QString());
        else if (!maker->warningString().isEmpty())
            zor::gui::MessageBox::postMessage(QMessageBox::Warning, maker->warningString(), QString(), QString());
        // Destroys the maker while the lists and pictures given to it still exist; it was declared
        // before them and would otherwise outlive them.
        maker.reset();
        // Reaching the maximum makes QProgressDialog reset and close itself by default.
        progress.setValue(100);
    } catch (const zor::param::ChildNotFoundException&) {
        // The window's file closed meanwhile: nothing to report.
    }
}
