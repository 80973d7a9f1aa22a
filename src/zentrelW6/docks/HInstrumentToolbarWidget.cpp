/*
 * Fills the tool box with the pages of one file and watches whether the focal laws of its scans
 * still compute. Config changes reach three slots: two set the add and delete buttons of the scan
 * and probe pages, while slotCheckFocalLaws tests the scans, marks the row to blame and emits
 * setUpMessageChanged when the answer differs from the last. An edit in a settings tree leaves its
 * path, its tree and a flag for the next check; without the flag, the check compares values with
 * m_fitting, recorded when the laws last computed.
 */
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"

#include "commonUI/menubuilder/MenuBuilder.h"
#include "commonUI/ParamItemDelegate.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/ProductLimits.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "flc/Error.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "zentrelW6/docks/ProbeParamListView.h"
#include "zentrelW6/docks/ScanParamListView.h"
#include "zentrelW6/docks/ViewsAndExtractionsTreeView.h"
#include "zentrelW6/docks/WedgeParamListView.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QVBoxLayout>

namespace {

// Each sentence of a reason once, in order: a setting reached along two ways (the wedge under the transmitting and
// under the receiving probe) tells the same twice.
QString onceEach(const QString& reason)
{
    // Keeps the first occurrence: the lines "a", "b", "a" become "a", "b". An empty reason stays
    // empty.
    QStringList sentences;
    for (const QString& sentence : reason.split(QLatin1Char('\n')))
        if (!sentences.contains(sentence))
            sentences.append(sentence);
    return sentences.join(QLatin1Char('\n'));
}

} // namespace

HInstrumentToolbarWidget::HInstrumentToolbarWidget(const QString& fileId, QWidget* parent, const QString& name)
    : QToolBox(parent)
    , m_fileId(fileId)
{
    setObjectName(name);

    m_viewsTree = new ViewsAndExtractionsTreeView(fileId, this, QString());
    m_viewsTree->setHeaderHidden(true);
    m_viewsTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // The tree gives out drags but its viewport takes no drops.
    m_viewsTree->setDragEnabled(true);
    m_viewsTree->viewport()->setAcceptDrops(false);
    m_viewsTree->setDropIndicatorShown(true);
    connect(m_viewsTree, &ViewsAndExtractionsTreeView::layoutFilesChanged, this,
            &HInstrumentToolbarWidget::layoutFilesChanged);
    connect(this, &HInstrumentToolbarWidget::refreshLayoutList, m_viewsTree,
            &ViewsAndExtractionsTreeView::refreshLayoutList);

    m_inspection = new ParamTreeView(this, name + QStringLiteral("_inspection_tab"));
    m_part = new ParamTreeView(this, name + QStringLiteral("_part_tab"));
    m_probes = new ProbeParamListView(fileId, this, name + QStringLiteral("_probe_tab"));
    m_wedges = new WedgeParamListView(fileId, this, name + QStringLiteral("_wedge_tab"));
    m_scans = new ScanParamListView(fileId, this, name + QStringLiteral("_scan_tab"));
    m_geometry = new ParamTreeView(this, name + QStringLiteral("_geo_tab"));
    m_encoder = new ParamTreeView(this, name + QStringLiteral("_encoder_tab"));

    m_measurementPool = new ParamTreeView(this, name + QStringLiteral("_measpool_tab"));
    m_measurementReference = new ParamTreeView(this, name + QStringLiteral("_measpool_ref"));
    // Two trees share one tool box page: the reference in a strip of fixed height on top, the pool
    // in the space that remains.
    m_measurementPage = new QWidget(this);
    m_measurementLayout = new QVBoxLayout(m_measurementPage);
    m_measurementReference->setFixedHeight(30);
    m_measurementReference->setContentsMargins(0, 2, 0, 2);
    m_measurementLayout->addWidget(m_measurementReference);
    m_measurementPool->setFilterEnabled(false);
    m_measurementPool->setRootIsDecorated(false);
    m_measurementPool->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_measurementPool->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_measurementLayout->addWidget(m_measurementPool);
    m_measurementLayout->setContentsMargins(0, 0, 0, 0);

    m_inspection->setParams(MenuBuilder::menuInspection(fileId));
    m_part->setParams(MenuBuilder::menuPart(fileId));
    m_geometry->setParams(MenuBuilder::menuGeometry(fileId));
    m_encoder->setParams(MenuBuilder::menuEncoder(fileId));
    m_measurementReference->setParams(
        {QStringLiteral("files/%1/config/inspection/encodedAxisReference/@").arg(fileId)});

    addItem(m_viewsTree, QIcon(QStringLiteral(":/icons/tabs/view.png")), tr("Views"));
    addItem(m_inspection, QIcon(QStringLiteral(":/icons/tabs/inspection.png")), tr("Inspection"));
    addItem(m_part, QIcon(QStringLiteral(":/icons/tabs/part.png")), tr("Part"));
    addItem(m_probes, QIcon(QStringLiteral(":/icons/tabs/probe.png")), tr("Probe"));
    addItem(m_wedges, QIcon(QStringLiteral(":/icons/tabs/wedge.png")), tr("Wedge"));
    addItem(m_scans, QIcon(QStringLiteral(":/icons/tabs/scans.png")), tr("Scan"));
    addItem(m_geometry, QIcon(QStringLiteral(":/icons/tabs/geometry.png")), tr("Geometry"));
    addItem(m_encoder, QIcon(QStringLiteral(":/icons/tabs/encode.png")), tr("Encoder"));
    addItem(m_measurementPage, QIcon(QStringLiteral(":/icons/tabs/measurement.png")), tr("Measurements"));

    connect(m_inspection, &ParamTreeView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_part, &ParamTreeView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_probes, &ParamListView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_wedges, &ParamListView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_scans, &ParamListView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_geometry, &ParamTreeView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_encoder, &ParamTreeView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_measurementReference, &ParamTreeView::signalHelpWanted, this,
            &HInstrumentToolbarWidget::signalHelpWanted);
    connect(m_measurementPool, &ParamTreeView::signalHelpWanted, this, &HInstrumentToolbarWidget::signalHelpWanted);

    // A set-up that no longer computes is told on the row whose edit did it.
    for (ParamTreeView* tree : settingsTrees()) {
        // The trees must all exist by now, as settingsTrees() reads their pointers. The views and
        // measurement trees are not among them, so edits there are never blamed.
        connect(tree->paramDelegate(), &zor::param::ParamItemDelegate::valueWritten, this,
                [this, tree](const QString& path) {
                    m_lastEdited = path;
                    m_lastEditedIn = tree;
                    m_editHeard = true;
                    // Heard once its change went out, whatever the edit reached: the next change is another's.
                    QMetaObject::invokeMethod(this, "slotCheckFocalLaws", Qt::QueuedConnection);
                });
    }

    // Tells whether the file was open. Without it the trees get no root, nothing is connected and
    // the first refresh below is left out.
    bool bound = false;
    {
        zor::param::Transaction guard;
        if (zor::config::File* file = zor::config::findOpenFile(fileId)) {
            m_inspection->setRoot(zor::param::System::instance(), false);
            m_inspection->setFileId(fileId);
            m_part->setRoot(file, true);
            m_geometry->setRoot(file, true);
            m_encoder->setRoot(file, true);
            m_measurementReference->setRoot(zor::param::System::instance(), false);
            m_measurementReference->setFileId(fileId);
            m_measurementPool->setRoot(&file->measurementsPool(), true);
            zor::config::Config& config = file->config();
            config.scans().connectAffected(this, SLOT(slotRefreshScanButtons()));
            config.probes().connectAffected(this, SLOT(slotRefreshProbeButtons()));
            // A change of paut() refreshes both pages' buttons, in addition to each list
            // refreshing its own.
            config.paut().connectAffected(this, SLOT(slotRefreshScanButtons()));
            config.paut().connectAffected(this, SLOT(slotRefreshProbeButtons()));
            // A probe, wedge or part edit stands even when no scan's laws can be computed from it: the user is told.
            config.scans().connectAffectedRecursive(this, SLOT(slotCheckFocalLaws()));
            config.probes().connectAffectedRecursive(this, SLOT(slotCheckFocalLaws()));
            config.part().connectAffectedRecursive(this, SLOT(slotCheckFocalLaws()));
            bound = true;
        }
    }
    if (bound) {
        slotRefreshScanButtons();
        slotRefreshProbeButtons();
        // Once the window listens: a file may open with a set-up that gives no laws.
        QMetaObject::invokeMethod(this, "slotCheckFocalLaws", Qt::QueuedConnection);
    }
    // An explicit minimum takes precedence over the one Qt derives from the pages, so the dock can
    // be made very narrow.
    setMinimumWidth(20);
}

HInstrumentToolbarWidget::~HInstrumentToolbarWidget() = default;

void HInstrumentToolbarWidget::slotRefreshScanButtons()
{
    try {
        zor::param::Transaction guard;
        zor::config::File& file = zor::config::openFile(m_fileId);
        // Deleting needs two scans, so the page cannot remove the last one.
        m_scans->setDeleteEnabled(file.config().scans().children().size() >= 2);
        m_scans->setAddEnabled(zor::products::canAddScan(m_fileId));
        m_scans->setAddVisible(zor::products::scanQtyAdjustable(m_fileId));
    } catch (const zor::Exception&) {
        // The file has gone since the change was queued: the buttons stay.
    }
}

// Runs both on config changes and on a heard edit, so it may run twice for one change; the
// comparison with m_focalLawFailure makes the second run silent when nothing differs. Only the
// first failing scan is reported. An empty failure means that no scan has given a reason.
void HInstrumentToolbarWidget::slotCheckFocalLaws()
{
    QString failure;
    QString changed;
    // Taken and cleared before anything can return, so an edit counts for one check only. A later
    // change made elsewhere is then not blamed on the row edited last.
    const bool byEdit = m_editHeard;
    m_editHeard = false;
    try {
        zor::param::Transaction guard;
        zor::config::File& file = zor::config::openFile(m_fileId);
        QHash<QString, QVariant> fitting;
        for (zor::param::Param* child : file.config().scans().children()) {
            auto* scan = dynamic_cast<zor::config::Scan*>(child);
            if (!scan)
                continue;
            QString reason(QLatin1String(""));
            // Once a reason is held, the later scans are no longer tested, but the loop goes on to
            // gather their rows.
            if (failure.isEmpty() && !scan->focalLawList.isValid(reason)) {
                failure = onceEach(reason);
                // The first row the failure names that is not as it was when the laws were computed.
                for (const auto& [path, value] : namedRows(scan, false)) {
                    // If a probe's pitch was 0.5 when the laws last computed and is 1.0 now, its
                    // path becomes the changed one. The first difference wins, in the order
                    // namedRows lists them. Before any check has succeeded m_fitting is empty, so
                    // nothing is found.
                    if (changed.isEmpty() && m_fitting.contains(path) && m_fitting.value(path) != value)
                        changed = path;
                }
            }
            for (const auto& [path, value] : namedRows(scan, true))
                fitting.insert(path, value);
        }
        // Replaced only when no scan failed. Storing the values of a failing set-up would make the
        // next comparison find no difference and lose the row that caused it.
        if (failure.isEmpty())
            m_fitting = fitting;
    } catch (const zor::Exception&) {
        // The file has gone since the change was queued.
        return;
    }
    // The same failure again leaves the message and the marked row alone, even when a different
    // row was edited in between.
    if (failure == m_focalLawFailure)
        return;
    const QString previous = m_focalLawFailure;
    // Stored before the signal goes out, so a listener that causes another check meets the new
    // state.
    m_focalLawFailure = failure;
    blame(failure, byEdit, changed);
    Q_EMIT setUpMessageChanged(failure, previous);
}

// Lists path and value of the rows that bear on the fit of probe and wedge. With all set, they are
// listed whatever the result, to be remembered; without it, only when the scan's result is
// ElementOutsideWedge, since other failures do not concern these rows. Only the transmitting probe
// is looked at. The order counts: the caller blames the first changed row.
QList<QPair<QString, QVariant>> HInstrumentToolbarWidget::namedRows(const zor::config::Scan* scan, bool all)
{
    // The probe's elements and pitch and the wedge's length: what "does not fit its wedge" tells the user to change.
    QList<QPair<QString, QVariant>> rows;
    if (!all && scan->focalLawList.result().code != zor::flc::Error::ElementOutsideWedge)
        return rows;
    try {
        zor::param::Transaction guard;
        const auto* probe = dynamic_cast<const zor::config::Probe*>(scan->probeNameTx.item());
        if (!probe)
            return rows;
        for (const zor::param::Param* row : {static_cast<const zor::param::Param*>(probe->nbElementsDim1),
                                             static_cast<const zor::param::Param*>(probe->elementPitchDim1)})
            if (row)
                rows.append({row->path(), row->value()});
        if (const zor::config::Wedge* wedge = probe->wedge())
            rows.append({wedge->length.path(), wedge->length.value()});
    } catch (const zor::Exception&) {
        // A scan without its probe or wedge names none of theirs.
    }
    return rows;
}

// The trees in which a row can be marked. The constructor listens to the same set for edits, so a
// tree added here gets both.
QList<ParamTreeView*> HInstrumentToolbarWidget::settingsTrees() const
{
    return {m_inspection, m_part, m_probes->tree(), m_wedges->tree(), m_scans->tree(), m_geometry, m_encoder};
}

// Moves the mark to the row behind the failure, or clears it everywhere when the reason is empty
// or no path is known. An edited row takes precedence over one found by comparison. Every settings
// tree is visited, so a mark left by an earlier failure never stays beside the new one.
void HInstrumentToolbarWidget::blame(const QString& reason, bool byEdit, const QString& changed)
{
    zor::param::Param* row = nullptr;
    const QString path = byEdit ? m_lastEdited : changed;
    if (!reason.isEmpty() && !path.isEmpty()) {
        zor::param::Transaction guard;
        row = zor::param::Param::findByPath(path);
    }
    for (ParamTreeView* tree : settingsTrees()) {
        zor::param::ParamItemDelegate* delegate = tree->paramDelegate();
        // Read before setBlamed changes it: a tree that loses its mark needs a repaint as much as
        // one that gains it, and the others are spared.
        const bool marked = delegate->blamed() != nullptr;
        // An edit's row in the tree it was made in; a row the reason names wherever a page shows it.
        if (!row || (byEdit && tree != m_lastEditedIn))
            delegate->setBlamed(nullptr, QString());
        else
            delegate->setBlamed(row, reason);
        if (marked || delegate->blamed())
            tree->viewport()->update();
    }
}

// The counterpart of slotRefreshScanButtons, with the same floor: of two probes one can be
// deleted, a single one cannot. Whether adding is possible and whether the button shows at all are
// asked separately of the product limits.
void HInstrumentToolbarWidget::slotRefreshProbeButtons()
{
    try {
        zor::param::Transaction guard;
        zor::config::File& file = zor::config::openFile(m_fileId);
        m_probes->setDeleteEnabled(file.config().probes().children().size() >= 2);
        m_probes->setAddEnabled(zor::products::canAddProbe(m_fileId));
        m_probes->setAddVisible(zor::products::probeQtyAdjustable(m_fileId));
    } catch (const zor::Exception&) {
        // The file has gone since the change was queued: the buttons stay.
    }
}
