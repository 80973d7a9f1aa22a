/*
 * Writes the set-up of the open file as CSV rows by walking its parameter tree in one pass under
 * one transaction. build goes through inspection, part, probes and scans in that order and hands
 * their children to writeParam, which calls itself for nested groups. Group names travel down as a
 * comma-separated prefix; addPrefixCells leaves them pending in the writer, and the writeRow call
 * that follows completes the row.
 */
#include "hreports/csv/ConfigCSVDoc.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "param/model/Units.h"
#include "ptwutils/lib/HLogger.h"

#include <QDebug>
#include <QProgressDialog>

namespace zor::config {

ConfigCSVDoc::ConfigCSVDoc(QWidget* parent, int index)
    : CSVDoc(parent)
{
    scanIndex = index;
}

ConfigCSVDoc::ConfigCSVDoc(QWidget* parent)
    : ConfigCSVDoc(parent, -1)
{}

ConfigCSVDoc::~ConfigCSVDoc() = default;

// build writes its rows itself without calling runSteps, so no row depends on this override.
void ConfigCSVDoc::exportFrame()
{
    qDebug() << "ConfigCSVDoc::exportFrame step:" << step;
}

void ConfigCSVDoc::addPrefixCells(const QString& prefix)
{
    // The prefix "A::B,C," gives the cells B and C; skipping empty pieces keeps its trailing comma
    // from adding an empty cell.
    for (const QString& piece : prefix.split(QLatin1Char(','), Qt::SkipEmptyParts))
        writer.addCell(piece.split(QStringLiteral("::")).last());
}

namespace {

// A value of the measured types, whose "value" holds no text of its own: it is written as its contents string.
bool holdsMeasuredValue(const param::Leaf& leaf)
{
    return leaf.typePath().contains(QLatin1String("[param::LeafT<datatype::"));
}

// The "value" of a plain leaf as text; values of the program's own types (choices) have none.
QString plainValueText(const QVariant& value)
{
    // The empty text sends writeParam to the contents string of the leaf.
    return value.userType() >= QMetaType::User ? QString() : value.toString();
}

} // namespace

void ConfigCSVDoc::writeParam(param::Param* parameter, const QString& prefix)
{
    if (parameter->type() == param::Param::LEAF) {
        // Left before the prefix cells are added, as they would otherwise stay pending and lead
        // the next row.
        if (!parameter->isUiEnabled())
            return;
        auto* leaf = static_cast<param::Leaf*>(parameter);
        addPrefixCells(prefix);
        const QString value = holdsMeasuredValue(*leaf) ? QString() : plainValueText(leaf->value());
        const QString contents = leaf->contentsString();
        // The contents string is split at its commas and gets no unit cell; a value is followed by
        // its unit.
        if (value.isEmpty() && !contents.isEmpty())
            writer.writeRow(parameter->uiNameLong(), contents);
        else
            writer.writeRow(parameter->uiNameLong(), value, datatype::unitSymbol(leaf->unit(), false));
        return;
    }
    // A group with fewer than two children is dropped together with what lies below it, while a
    // list is kept even when empty.
    if (parameter->type() != param::Param::LIST && parameter->children().size() < 2)
        return;
    addPrefixCells(prefix);
    const QString name = parameter->uiNameLong().remove(QStringLiteral("List of "));
    writer.writeRow(name.split(QStringLiteral("::")).last());
    // The full name goes into the prefix; addPrefixCells cuts it to the part after the last "::"
    // as the title row does.
    const QString childPrefix = prefix + name + QLatin1Char(',');
    for (param::Param* child : parameter->children())
        writeParam(child, childPrefix);
}

void ConfigCSVDoc::writeChildren(param::Param* parameter)
{
    for (param::Param* child : parameter->children())
        writeParam(child, QString());
}

void ConfigCSVDoc::build(QSaveFile& file)
{
    CSVDoc::build(file);
    // Held to the end of the function, since openFile and writeParam both rely on the caller's
    // transaction.
    param::Transaction guard;
    if (fileId().isEmpty())
        return;
    createProgressDialog(tr("Generating CSV Config File..."), tr("Cancel"), 0, 100, tr("Export"), false);
    try {
        Config& config = openFile().config();
        writer.writeRow(QStringLiteral("#The inspection section contains general information about the inspection"));
        writeChildren(&config.inspection());
        writer.writeRow(QStringLiteral("#The material section contains information about the inspected material"));
        writeChildren(&config.part());
        writer.writeRow(
            QStringLiteral("#The probe section contains informations about the probes used for the inspection."));
        setProgress(50);
        int probeNumber = 1;
        for (param::Param* probe : config.probes().children()) {
            writer.writeRow(QStringLiteral("#Information about the probe #") + QString::number(probeNumber));
            for (param::Param* child : probe->children()) {
                // The wedge list gets no title row of its own: each wedge has a heading, numbered
                // from 1 again for every probe, and its children start with an empty prefix.
                if (child->objectName() != QLatin1String("wedge")) {
                    writeParam(child, QString());
                    continue;
                }
                int wedgeNumber = 1;
                for (param::Param* wedge : child->children()) {
                    writer.writeRow(QStringLiteral("#Information about the wedge #%1 associated with the probe #%2")
                                        .arg(wedgeNumber++)
                                        .arg(probeNumber));
                    writeChildren(wedge);
                }
            }
            probeNumber += 2;
        }
        const QList<param::Param*>& scans = config.scans().children();
        if (scanIndex == -1) {
            for (int i = 0; i < scans.size(); ++i) {
                writer.writeRow(QStringLiteral("#Information about the scan #") + QString::number(i + 1));
                writeChildren(scans.at(i));
            }
        } else {
            // The index counts from 0 and the heading from 1, so index 2 is headed scan #3. An
            // index outside the list throws to the handler below, which logs it.
            if (scanIndex < 0 || scanIndex >= scans.size())
                throw param::ChildNotFoundException(&config.scans(), QString::number(scanIndex));
            writer.writeRow(QStringLiteral("#Information about the scan #") + QString::number(scanIndex + 1));
            writeChildren(scans.at(scanIndex));
        }
        // No cell is pending here, so this writes one blank line after the last section.
        writer.endRow();
        setProgress(100);
        delete progressDialog;
        progressDialog = nullptr;
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ConfigCSVDoc::build failed... ") + e.message());
    }
}

} // namespace zor::config
