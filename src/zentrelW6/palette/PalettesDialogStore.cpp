// The commands of the palette editor that move palettes between the editor, the registry and files.

#include "zentrelW6/palette/PalettesDialog.h"

#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HColorPalette.h"
#include "layout/palette/HXmlColorPalette.h"
#include "ptwutils/lib/Exception.h"
#include "zentrelW6/palette/PaletteColor.h"
#include "zentrelW6/palette/PalettesDialogPrivate.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>

#include <algorithm>

namespace {

constexpr int messageTime = 4000;

// The question lives in a function-local static and is handed out by reference, so
// setFileQuestions writes the same object the export slot calls, and every dialog of the process
// shares it.
PalettesDialog::FileQuestion& saveQuestion()
{
    static PalettesDialog::FileQuestion question;
    return question;
}

PalettesDialog::FileQuestion& openQuestion()
{
    static PalettesDialog::FileQuestion question;
    return question;
}

// Sizes are compared before contents, so files of different length are not read. A file that
// cannot be opened counts as different, which makes an import take another name.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    return fa.readAll() == fb.readAll();
}

// Whether a registered palette was read from (or is stored in) that file.
bool isRegisteredFile(const QString& path)
{
    // The canonical path resolves links and "..", so two spellings of one file compare equal. It
    // is empty for a missing file, and two missing files would otherwise seem the same.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    const QMap<QString, HColorPalette>& registry = globalViewPalettes();
    return std::any_of(registry.cbegin(), registry.cend(), [&](const HColorPalette& p) {
        return !p.fileName.isEmpty() && QFileInfo(p.fileName).canonicalFilePath() == canonical;
    });
}

} // namespace

void PalettesDialog::setFileQuestions(FileQuestion save, FileQuestion open)
{
    saveQuestion() = std::move(save);
    openQuestion() = std::move(open);
}

QString PalettesDialogPrivate::paletteFolder()
{
    return QDir::fromNativeSeparators(qApp->property("MyFilesPath").toString()) + QStringLiteral("/db/palettes");
}

QString PalettesDialogPrivate::fileBaseName(const QString& name)
{
    static const QRegularExpression refused(
        QStringLiteral("[\\s~!#$%^&*\\[\\]{}/\";:<>,|`?=\\\\@\u00bc\u00b3\u00b2\u00a6\u00af\u00ac\u00a4\u00a2\u00a3"
                       "\u00b1\u00bd\u00be]"));
    QString base = name;
    base.remove(refused);
    // A leading dot hides the file from the folder's listing, so that it would never be read again.
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);
    return base.isEmpty() ? QStringLiteral("Palette") : base;
}

QString PalettesDialogPrivate::baseName(const QString& name)
{
    // "Heat (Copy)" and "Heat (Copy 2)" both give "Heat", so a copy of a copy is numbered on
    // instead of becoming "Heat (Copy) (Copy)".
    static const QRegularExpression suffix(QStringLiteral("\\s\\(Copy\\s*[0-9]*\\)$"));
    QString base = name;
    return base.remove(suffix);
}

QString PalettesDialogPrivate::copyName(const QString& base, int n) const
{
    const QMap<QString, HColorPalette>& registry = globalViewPalettes();
    // With "Heat (Copy)" registered, base "Heat" and n = 1 try that name first and then return
    // "Heat (Copy 2)".
    for (int k = n;; ++k) {
        const QString candidate = k == 1 ? base + QStringLiteral(" (") + tr("Copy") + QStringLiteral(")")
                                         : base + QStringLiteral(" (") + tr("Copy") + QLatin1Char(' ') +
                                               QString::number(k) + QStringLiteral(")");
        if (!registry.contains(candidate))
            return candidate;
    }
}

QString PalettesDialogPrivate::uniqueName(const QString& name) const
{
    if (!globalViewPalettes().contains(name))
        return name;
    return copyName(baseName(name), 1);
}

QGradientStops PalettesDialogPrivate::storedStops()
{
    const QGradientStops edited = ramp->ramp();
    if (scaleCombo->currentIndex() != 0)
        return edited;
    // As the ramp itself mirrors on "100-0-100": each stop on the right half, its mirror image on the left.
    QGradientStops stops;
    // Stops at 0, 0.4 and 1 move to 0.5, 0.7 and 1, and their mirror images are 0.3 and 0. Sorted,
    // the stored ramp stands at 0, 0.3, 0.5, 0.7 and 1.
    for (const QGradientStop& stop : edited)
        stops.append(QGradientStop(0.5 + stop.first / 2.0, stop.second));
    // A stop at the centre is its own mirror image and is left out here, or 0.5 would be stored
    // twice.
    for (const QGradientStop& stop : edited) {
        if (0.5 + stop.first / 2.0 != 0.5)
            stops.append(QGradientStop(1.0 - (0.5 + stop.first / 2.0), stop.second));
    }
    // The mirror images were appended behind the right half, so the list is out of order until
    // here.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    return stops;
}

// Takes the editor as it stands, unsaved edits included, and writes to the member fileName, which
// callers set first. The registry is left to them as well.
HColorPalette PalettesDialogPrivate::savePalette(const QString& name)
{
    HColorPalette palette;
    palette.name = name;
    palette.noDataColor = noDataButton->color;
    palette.noIftColor = noIftButton->color;
    palette.filteredColor = filteredButton->color;
    palette.stops = storedStops();
    palette.fileName = fileName;
    palette.readOnly = false;
    try {
        HXmlColorPalette().save(palette, fileName);
    } catch (const zor::Exception& e) {
        statusBar->showMessage(tr("Can't save palette, error: %1").arg(e.message()), messageTime);
        throw zor::Exception(QStringLiteral("PalettesDialogPrivate: Can't save palette, error: %1").arg(e.message()),
                             zor::Exception::StorageError);
    }
    // Reached only after a successful write, so a failed one leaves the ramp marked as edited. The
    // flag falls before the signal, for listeners that ask for it.
    ramp->setModified(false);
    Q_EMIT ramp->rampChanged();
    statusBar->showMessage(tr("Palette '%1' saved as '%2'.").arg(palette.name, fileName), messageTime);
    return palette;
}

// Writes the file first and touches the registry only afterwards, so a failed write leaves the
// registered palettes as they were. Save and Rename rewrite the current file, while Save As gets a
// new one.
void PalettesDialog::storePalette(const QString& name, bool keepFile)
{
    const QString folder = PalettesDialogPrivate::paletteFolder();
    QString writtenName = name;
    if (!keepFile) {
        const QString base = PalettesDialogPrivate::fileBaseName(name);
        // With "Heat.xml" and "Heat2.xml" present the loop settles on "Heat3.xml", so Save As does
        // not overwrite a file.
        QString candidate = folder + QDir::separator() + base + QStringLiteral(".xml");
        for (int k = 2; QFileInfo::exists(candidate); ++k)
            candidate = folder + QDir::separator() + base + QString::number(k) + QStringLiteral(".xml");
        d->fileName = candidate;
    }
    // A taken name would make the folder loader skip the file at the next start: Save As and Rename take a free one.
    // A palette renamed to its own name keeps it.
    if (globalViewPalettes().contains(name) && !(keepFile && name == d->shownName)) {
        writtenName = d->uniqueName(name);
        d->statusBar->showMessage(PalettesDialogPrivate::tr("Palette renamed to '%1'.").arg(writtenName), messageTime);
    }
    // Filled only once the registry holds the palette under its new name, so a failed write sends
    // no rename signal.
    QString renamedFrom;
    try {
        const QString oldName = d->shownName;
        const HColorPalette palette = d->savePalette(writtenName);
        if (keepFile)
            globalViewPalettes().remove(oldName);
        if (!palette.stops.isEmpty()) {
            globalViewPalettes()[palette.name] = palette;
            d->fillPaletteList();
            // fillPaletteList rebuilds the list and leaves no entry current, so the position is
            // looked up only after it.
            const int entry = d->entryOf(palette.name);
            // The list's change slot shows the stored palette.
            d->paletteCombo->setCurrentIndex(entry);
            if (keepFile && !oldName.isEmpty() && oldName != palette.name)
                renamedFrom = oldName;
        }
    } catch (const zor::Exception&) {
        // savePalette put the reason in the status bar.
    }
    // The old name is no longer registered: the views that showed it would fall back at their next open.
    if (!renamedFrom.isEmpty())
        Q_EMIT paletteRenamed(renamedFrom, writtenName);
    Q_EMIT palettesChanged(name);
}

void PalettesDialog::slotSaveBtn()
{
    if (d->readOnly || d->shownName.isEmpty())
        return;
    storePalette(d->shownName, true);
}

bool PalettesDialog::saveAs()
{
    const QString proposal = d->uniqueName(d->shownDisplayName());
    bool ok = false;
    const QString typed =
        QInputDialog::getText(this, tr("Save As New Palette"), tr("Palette name:"), QLineEdit::Normal, proposal, &ok);
    if (!ok || typed.isEmpty())
        return false;
    storePalette(typed, false);
    return true;
}

void PalettesDialog::slotSaveAsBtn()
{
    saveAs();
}

void PalettesDialog::slotRenameBtn()
{
    if (d->readOnly || d->shownName.isEmpty())
        return;
    bool ok = false;
    const QString typed =
        QInputDialog::getText(this, tr("Rename Palette"), tr("Palette name:"), QLineEdit::Normal, d->shownName, &ok);
    // Rename also stores the edits made so far, since storePalette writes the whole editor state
    // back to the same file.
    if (ok && !typed.isEmpty())
        storePalette(typed, true);
}

void PalettesDialog::slotExportPaletteBtn()
{
    const QString folder = PalettesDialogPrivate::paletteFolder();
    const QString title = tr("Save Palette As");
    const QString filter = tr("Xml files (*.xml)");
    QString chosen = saveQuestion() ? saveQuestion()(this, title, folder, filter)
                                    : QFileDialog::getSaveFileName(this, title, folder, filter);
    if (chosen.isEmpty())
        return;
    if (!chosen.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".xml");
    // savePalette writes to the member fileName, so the chosen path stands there for one call. It
    // must be put back even after a failure, or the next Save would go to the exported file.
    const QString remembered = d->fileName;
    d->fileName = chosen;
    try {
        d->savePalette(d->shownDisplayName());
    } catch (const zor::Exception&) {
        // The reason is in the status bar.
    }
    d->fileName = remembered;
}

// target and copied are filled in as the work proceeds, so the caller still has them after an
// exception: it names target in its message and deletes it only when copied is true.
void PalettesDialog::importFile(const QString& chosen, QString& target, bool& copied)
{
    const QString folder = PalettesDialogPrivate::paletteFolder();
    const QFileInfo source(chosen);
    const bool inFolder = source.absoluteDir().canonicalPath() == QDir(folder).canonicalPath();
    target = source.absoluteFilePath();
    // A file of a registered palette stays that palette's: the import works on a copy.
    if (!inFolder || isRegisteredFile(target)) {
        QDir().mkpath(folder);
        const QString stem = source.completeBaseName();
        const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
        target = folder + QDir::separator() + source.fileName();
        // Never over another file: the next free name, unless that file is this one's copy already.
        for (int k = 2; QFileInfo::exists(target) && (!sameBytes(target, chosen) || isRegisteredFile(target)); ++k)
            target = folder + QDir::separator() + stem + QString::number(k) + suffix;
        // A target that exists here is an unregistered file with the same bytes. It is read in
        // place and copied stays false, so a refused import does not delete it.
        if (!QFileInfo::exists(target)) {
            if (!QFile::copy(chosen, target))
                throw zor::Exception(tr("The file could not be copied into the palette folder."),
                                     zor::Exception::StorageError);
            copied = true;
        }
    }
    HXmlColorPalette reader;
    HColorPalette palette;
    reader.load(palette, target);
    // This comes before the search for the ends, because an empty list would give end iterators
    // that must not be read. Two stops both at 0.5 pass here and fail the next check.
    if (palette.stops.size() < 2)
        throw zor::Exception(tr("Empty palette: Palette must have at least 2 color elements."),
                             zor::Exception::StorageError);
    const auto [low, high] =
        std::minmax_element(palette.stops.cbegin(), palette.stops.cend(),
                            [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    if (!(high->first > low->first))
        throw zor::Exception(tr("Flat palette: the color elements must not all stand at one position."),
                             zor::Exception::StorageError);
    palette.readOnly = false;
    palette.fileName = target;
    if (globalViewPalettes().contains(palette.name)) {
        palette.name = d->uniqueName(palette.name);
        // The file must carry the name it is registered under, or the next start skips it as a duplicate.
        HXmlColorPalette().save(palette, target);
    }
    // The refusals thrown above come before this point, so they leave the editor and the registry
    // unchanged.
    d->showPalette(palette);
    globalViewPalettes()[palette.name] = palette;
    d->fillPaletteList();
    d->paletteCombo->setCurrentIndex(d->entryOf(palette.name));
    d->statusBar->showMessage(tr("Palette file '%1' loaded.").arg(palette.name), messageTime);
}

void PalettesDialog::slotImportPaletteBtn()
{
    // The import replaces the palette shown, so pending edits are settled first, and a cancel
    // there ends the import.
    if (!maybeSave())
        return;
    const QString folder = PalettesDialogPrivate::paletteFolder();
    const QString title = tr("Open Palette File");
    const QString filter = tr("Xml Files (*.xml)");
    const QString chosen = openQuestion() ? openQuestion()(this, title, folder, filter)
                                          : QFileDialog::getOpenFileName(this, title, folder, filter);
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    QString target = chosen;
    bool copied = false;
    try {
        importFile(chosen, target, copied);
    } catch (const zor::Exception& e) {
        // Only a copy made by this import is removed; the user's own file and one already in the
        // folder stay.
        if (copied)
            QFile::remove(target);
        QMessageBox box;
        box.setText(tr("Palette file '%1' could not be imported.").arg(target));
        box.setInformativeText(e.message());
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setIcon(QMessageBox::Critical);
        box.exec();
    }
}
