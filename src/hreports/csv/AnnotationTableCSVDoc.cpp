/*
 * Exports box annotations in three stages: build() collects the annotation names, writeHeader()
 * writes the titles, and writeRows() looks each name up again and writes its cells. Each stage
 * opens its own transaction, and writeRows() one per row, so that none stays open while the
 * progress dialog is updated. Header and rows both take their columns from columns(), which keeps
 * titles and cells in the same order.
 */
#include "hreports/csv/AnnotationTableCSVDoc.h"

#include "config/file/File.h"
#include "config/prefs/Prefs.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/enums/EnumsView.h"
#include "ptwutils/lib/HLogger.h"
#include "session/AnnotationBox.h"
#include "session/AnnotationMeasures.h"
#include "session/Session.h"
#include "session/view/View.h"

#include <QProgressDialog>

#include <functional>
#include <vector>

namespace zor::session {

namespace {

using Prefs = config::Prefs;

// Joins a preference, which switches the column on and gives its title, to the function that makes
// the cell text from a box.
struct Column
{
    Prefs::AnnotationPrefsItem* item;
    std::function<QString(const Box&)> cell;
};

// The columns in the table's order; under the caller's transaction.
std::vector<Column> columns()
{
    auto* prefs = dynamic_cast<Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
    if (!prefs)
        throw param::ChildNotFoundException(param::System::instance(), QStringLiteral("prefs"));
    Prefs::AnnotationPrefs& p = prefs->annotationPrefs;
    auto& general = p.generalPrefs;
    std::vector<Column> all = {
        {&general.generalViewPref, annotationViewTitle},
        {&general.generalTypePref, [](const Box& box) { return cursorTypeName(int(box.cursorType.get().value())); }}};
    for (const AnnotationMeasure& measure : annotationMeasures(p))
        all.push_back({measure.pref, measure.text});
    // The index is captured by value because the function runs after this loop has ended. A box
    // that is not an AnnotationBox gives an empty cell, which keeps later columns in place.
    for (int i = 0; i < general.commentPrefCount(); ++i)
        all.push_back({general.commentPref(i), [i](const Box& box) {
                           const auto* annotation = dynamic_cast<const AnnotationBox*>(&box);
                           return annotation ? annotation->annotationText(i) : QString();
                       }});
    // Filtered only after the full list is built, so switching a column off does not change the
    // order of the others.
    std::vector<Column> shown;
    for (Column& column : all)
        if (column.item->get().value())
            shown.push_back(std::move(column));
    return shown;
}

Session& sessionOf(config::File& file)
{
    auto* session = dynamic_cast<Session*>(&file.session());
    if (!session)
        throw param::ChildNotFoundException(&file, QStringLiteral("session"));
    return *session;
}

} // namespace

AnnotationTableCSVDoc::AnnotationTableCSVDoc(QWidget* parent)
    : CSVDoc(parent)
{}

AnnotationTableCSVDoc::~AnnotationTableCSVDoc() = default;

void AnnotationTableCSVDoc::build(QSaveFile& file)
{
    // The base class attaches the writer and clears the file id when the file is not found, which
    // the next test relies on.
    CSVDoc::build(file);
    if (fileId().isEmpty())
        return;
    writer.writeRow(QStringLiteral("#Annotation Table :"));
    try {
        // Only names are kept past this transaction; a pointer could outlive its annotation.
        param::Transaction guard;
        for (const param::Param* annotation : sessionOf(openFile()).annotations.children())
            m_annotationNames.append(annotation->objectName());
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("AnnotationTableCSVDoc::build failed to find file... ") + e.message());
        return;
    }
    createProgressDialog(tr("Generating CSV Annotation File..."), tr("Cancel"), 0, 100, tr("Export"), true);
    writeHeader();
    // The header counts for the first tenth; writeRows() reads this value back as its starting
    // point.
    setProgress(10);
    writeRows();
    setProgress(100);
    finish();
}

void AnnotationTableCSVDoc::writeHeader()
{
    param::Transaction guard;
    const std::vector<Column> shown = columns();
    writer.addCell(QStringLiteral("Name"));
    for (const Column& column : shown)
        writer.addCell(column.item->uiNameLong());
    // An empty list of columns still gives the row its one empty cell.
    if (shown.empty())
        writer.addCell(QString());
    writer.endRow();
}

void AnnotationTableCSVDoc::writeRows()
{
    const int base = progressDialog->value();
    const int maximum = progressDialog->maximum();
    // No names would mean a division by zero. With 45 names and a range of 10 to 100 the step is
    // 2, so the first row moves the bar to 12.
    const double progressStep = m_annotationNames.isEmpty() ? 0.0 : double(maximum - base) / m_annotationNames.size();
    for (int i = 1; i <= m_annotationNames.size(); ++i) {
        {
            param::Transaction guard;
            // Just the part after the last slash is the key within the annotation list.
            const QString name = m_annotationNames.at(i - 1).split(QLatin1Char('/')).last();
            auto* box = dynamic_cast<Box*>(sessionOf(openFile()).annotations[name]);
            // The cast gives null for anything that is not a Box. Annotations with another cursor
            // type are skipped and write no row.
            if (!box || int(box->cursorType.get().value()) != enums::CursorType::BOX)
                continue;
            const std::vector<Column> shown = columns();
            writer.addCell(box->shortName.get().value());
            for (const Column& column : shown)
                writer.addCell(column.cell(*box));
            if (shown.empty())
                writer.addCell(QString());
            writer.endRow();
        }
        // The block above has closed the transaction, as updating a modal dialog can run the event
        // loop. The cap of 99 keeps the last row from reaching the maximum, which would reset the
        // dialog early.
        setProgress(qMin(99, int(i * progressStep + base)));
    }
}

} // namespace zor::session
