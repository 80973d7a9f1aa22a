/*
 * A layout cell that shows a file's 3D scene in one of two boxes and keeps the matching view model
 * in that file's session. loadViewInfo sets the mode, then calls connectToConfig, which hands over
 * to sessionListChanged to create the view; saveViewInfo writes its options back to the record.
 * The item holds only the ids of file and view and looks the model up on each use, so a closed
 * file leaves no dangling pointer. Model access runs inside a Transaction. renderReportPicture
 * goes through the same steps with a temporary item, and the destructor removes the view from the
 * session.
 */
#include "layout/items/LayoutItemModel3D.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/MeasurementsBox.h"
#include "layout/doc/StViewInfo.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Session.h"
#include "session/view/View3dModel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

using zor::enums::Model3D::DisplayMode;

namespace {

// The inverse of 1.5, so one zoom step each way restores the view: 1.5 * 2/3 = 1.
constexpr double twoThirds = 2.0 / 3.0;

zor::param::Param* filesNode()
{
    return (*zor::param::System::instance())[QStringLiteral("files")];
}

// Throws when the file is not open, so callers need a catch. The reference belongs to the file and
// must not be stored.
zor::session::Session& sessionOf(const QString& fileId)
{
    return static_cast<zor::session::Session&>(zor::config::openFile(fileId).session());
}

// A mode outside 0 to LIVE_VIEW takes the name of mode 0, which keeps the index inside the list.
QString modeName(int mode)
{
    if (mode < 0 || mode > DisplayMode::LIVE_VIEW)
        mode = 0;
    return DisplayMode::strings.at(mode);
}

// Writes nothing when the title is locked or already the same, so an unchanged title gets no new
// modification stamp. Otherwise it takes the same steps as a change of display mode: stamp, value,
// markAffected.
void setTitle(zor::session::View3dModel& model, const QString& title)
{
    if (model.title.isLocked() || model.title.get().value() == title)
        return;
    model.title.setModificationStamp(zor::param::Param::nextModificationStamp());
    model.title.setValue(zor::BaseType<QString>(title));
    model.title.markAffected();
}

} // namespace

LayoutItemModel3D::LayoutItemModel3D(QWidget* parent)
    : LayoutItem(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);

    m_inspectionBox = new zor::i3d::InspectionBoxVTK(this);
    m_measurementsBox = new zor::i3d::MeasurementsBox(this);
    for (zor::i3d::Box3d* box :
         {static_cast<zor::i3d::Box3d*>(m_inspectionBox), static_cast<zor::i3d::Box3d*>(m_measurementsBox)}) {
        // A press on the scene focuses the item through the base's filter.
        box->installEventFilter(this);
        // With the Ignored policy the boxes take whatever room the cell gives; their size hints
        // cannot push the layout apart.
        box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // A right click lists the QActions added to the box itself.
        box->setContextMenuPolicy(Qt::ActionsContextMenu);
        layout->addWidget(box);
    }
    m_inspectionBox->hide();

    // saveViewInfo stores this name in the record as its class name, so changing it changes what
    // saved layouts contain.
    m_className = QStringLiteral("LayoutItemModel3D");
    m_containerClassName = QStringLiteral("LayoutContainerView3D");
    setFrameStyle(QFrame::Box);
    setLineWidth(1);
}

LayoutItemModel3D::~LayoutItemModel3D()
{
    setUpdatesEnabled(false);
    disconnect();
    if (!m_fileId.isEmpty() && !m_viewId.isEmpty()) {
        try {
            // The item added this view to the session, so it also has to take it out; otherwise
            // the session would keep a view that nobody shows. A destructor must not let
            // exceptions out, hence the catches for a file or view that is already gone.
            zor::param::Transaction guard;
            zor::session::Session& session = sessionOf(m_fileId);
            session.views.removeChild(session.views[m_viewId]);
        } catch (const zor::param::ChildNotFoundException&) {
            // The file or the view went first: nothing to remove.
        } catch (const zor::Exception&) {
            HLogger::error(m_fileId + QStringLiteral(" don't exist in ~LayoutItemModel3D"));
        }
        m_viewId.clear();
        m_fileId.clear();
    }
}

// Null when no view was made yet, the file is closed, or the view is gone or of another type;
// every caller has to check. The result is good only for the moment, so call this again rather
// than keep the pointer.
zor::session::View3dModel* LayoutItemModel3D::viewModel() const
{
    if (m_viewId.isEmpty() || m_fileId.isEmpty())
        return nullptr;
    try {
        zor::session::Session& session = sessionOf(m_fileId);
        return dynamic_cast<zor::session::View3dModel*>(
            static_cast<zor::param::Param&>(session.views).findChild(m_viewId));
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

void LayoutItemModel3D::connectToConfig(QString fileId)
{
    try {
        zor::param::Transaction guard;
        // This connection makes sessionListChanged run when the set of open files changes, which
        // is how the item notices that its file was closed.
        filesNode()->connectAffected(this, SLOT(sessionListChanged()));
        // Has to be set before sessionListChanged() below, which creates a view only when a file
        // id is present.
        m_fileId = fileId;
        m_inspectionBox->connetToConfig(fileId);
        m_measurementsBox->connetToConfig(fileId);
        zor::config::openFile(fileId).config().part().partGeometry.connectAffected(this, SLOT(sessionListChanged()));
        sessionListChanged();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("void LayoutItemModel3D::connectToConfig(QString)") +
                       QStringLiteral(" exception while connecting to config and session") + e.message());
        m_viewId = QString();
    }
}

// Serves both as a slot and as the last step of connecting, and acts by state. With a file but no
// view it creates the view; with a view whose file is open it refreshes; with a view whose file is
// closed it drops both ids. With neither id it logs an error.
void LayoutItemModel3D::sessionListChanged()
{
    zor::param::Transaction guard;
    if (m_viewId.isEmpty() && !m_fileId.isEmpty()) {
        try {
            zor::session::Session& session = sessionOf(m_fileId);
            auto* model = dynamic_cast<zor::session::View3dModel*>(
                session.views.addNewItem(zor::session::View3dModel::staticTypeName()));
            if (!model)
                return;
            zor::session::ViewOptions3dModel& options = model->options;
            // Applies the mode that setDisplayMode kept while there was no view. A locked or
            // already equal value is left alone.
            if (!options.displayMode.isLocked() && options.displayModeValue() != m_displayMode) {
                options.displayMode.setModificationStamp(zor::param::Param::nextModificationStamp());
                options.displayMode.setValue(
                    zor::session::ViewOptions3dModel::DisplayModeValue(DisplayMode::E(m_displayMode)));
                options.displayMode.markAffected();
            }
            applyModeAvailability(&options);
            applyModeDefaults(&options);
            options.connectAffectedRecursive(this, SLOT(refreshOptions()));
            // From here on viewModel() finds the view, and the next call of this slot takes the
            // refresh branch instead of adding a second view.
            m_viewId = model->objectName();
        } catch (const zor::param::ChildNotFoundException&) {
            // The file went meanwhile.
        }
        return;
    }
    if (!m_viewId.isEmpty()) {
        if (zor::config::findOpenFile(m_fileId)) {
            // Nothing was written on this path, so the transaction is dropped before
            // refreshOptions() runs.
            guard.cancel();
            refreshOptions();
        } else {
            // Closed: the picture stays, the item follows no file any more.
            m_fileId = QString();
            m_viewId = QString();
        }
        return;
    }
    HLogger::error(QStringLiteral("LayoutItemModel3D::sessionListChanged: Could not create param view.  "
                                  "configid=%1  viewId=%2")
                       .arg(m_fileId, m_viewId));
}

// Without a view the mode is only remembered, and sessionListChanged writes it into the model it
// creates. This is why callers set the mode before they connect to a file.
void LayoutItemModel3D::setDisplayMode(unsigned mode)
{
    zor::param::Transaction guard;
    zor::session::View3dModel* model = viewModel();
    if (!model) {
        m_displayMode = int(mode);
        return;
    }
    auto& leaf = model->options.displayMode;
    if (!leaf.isLocked() && unsigned(model->options.displayModeValue()) != mode) {
        leaf.setModificationStamp(zor::param::Param::nextModificationStamp());
        leaf.setValue(zor::session::ViewOptions3dModel::DisplayModeValue(DisplayMode::E(mode)));
        leaf.markAffected();
    }
}

// Works before and after the view exists: the flag and the mode are kept, and sessionListChanged
// applies the availability when it creates the view. Switching it off does not bring back the
// earlier mode.
void LayoutItemModel3D::setPlanViewOnly(bool on)
{
    m_planViewOnly = on;
    if (on)
        setDisplayMode(DisplayMode::PLAN_VIEW);
    zor::param::Transaction guard;
    if (zor::session::View3dModel* model = viewModel())
        applyModeAvailability(&model->options);
}

// Unlike the display mode, the name is not remembered: without a view the call has no effect, so
// connect first. The same holds for setProbeItem.
void LayoutItemModel3D::setScanItem(const QString& name)
{
    zor::param::Transaction guard;
    if (zor::session::View3dModel* model = viewModel())
        model->options.scanItem.setValue(zor::BaseType<QString>(name));
}

void LayoutItemModel3D::setProbeItem(const QString& name)
{
    zor::param::Transaction guard;
    if (zor::session::View3dModel* model = viewModel())
        model->options.probeItem.setValue(zor::BaseType<QString>(name));
}

void LayoutItemModel3D::togglePartDisplay()
{
    m_inspectionBox->togglePartVisible();
    m_inspectionBox->refreshView();
}

void LayoutItemModel3D::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    LayoutItem::loadViewInfo(info, context);
    {
        zor::param::Transaction guard;
        // The context's file wins over the one named in the record, so a saved layout can be
        // opened on another file.
        const QString key = !context.configName.isEmpty() ? context.configName : info->configName;
        if (key.isEmpty()) {
            // Nothing names a file: the cell stays unbound.
            HLogger::warn(QStringLiteral("LayoutItemModel3D::loadViewInfo: no file to show"));
            return;
        }
        // Must come before connectToConfig, so that the new view starts in the record's mode. A
        // record without a subtype holds -1, which becomes mode 0.
        setDisplayMode(unsigned(std::max(info->subType, 0)));
        connectToConfig(key);
        if (zor::param::Prefs* prefs = zor::param::Prefs::instance(); prefs && prefs->uiPalette())
            prefs->uiPalette()->connectAffected(this, SLOT(refreshOptions()));
        try {
            zor::session::View3dModel* model = viewModel();
            if (!model)
                throw zor::param::ChildNotFoundException(QStringLiteral("no 3D view model"));
            zor::session::ViewOptions3dModel& options = model->options;
            if (!info->options.isNull()) {
                // Taken before the record is applied, as it is the state to go back to if that
                // fails.
                const zor::param::ParamDoc before(&options, zor::param::ParamDoc::normal);
                try {
                    zor::param::ParamDoc(info->options, 0).applyTo(&options);
                } catch (const zor::Exception& e) {
                    // A record that fails half-way leaves the defaults, never a half-applied set.
                    HLogger::warn(QStringLiteral("Exception received in LayoutItemModel3D::loadViewInfo : ") +
                                  e.message());
                    before.applyTo(&options);
                }
            }
            // Set after the saved options, so a scan or probe given by the context replaces the
            // one in the record.
            if (!context.scanName.isEmpty())
                options.scanItem.setValue(zor::BaseType<QString>(context.scanName));
            if (!context.probeName.isEmpty())
                options.probeItem.setValue(zor::BaseType<QString>(context.probeName));
            int m = info->subType;
            if (m < 0 || m > DisplayMode::LIVE_VIEW)
                m = 0;
            zor::config::Config& config = zor::config::openFile(m_fileId).config();
            // The title is the mode's name, preceded by the short name of the scan, probe or wedge
            // for the modes that show a single one: a scan "S1" in beam view gives "S1 | " and
            // then the mode name. An empty context name leaves just the mode.
            QString title = modeName(m);
            if (m == DisplayMode::BEAM_VIEW && !context.scanName.isEmpty())
                title = config.scans()[context.scanName]->uiNameShort() + QStringLiteral(" | ") + title;
            else if (m == DisplayMode::PROBE_VIEW && !context.probeName.isEmpty())
                title = config.probes()[context.probeName]->uiNameShort() + QStringLiteral(" | ") + title;
            else if (m == DisplayMode::WEDGE_VIEW && !context.probeName.isEmpty())
                title = config.probes()[context.probeName]->wedge()->uiNameShort() + QStringLiteral(" | ") + title;
            setTitle(*model, title);
        } catch (const zor::param::ChildNotFoundException&) {
            // A missing file or view model: nothing to restore.
        }
    }
    // Runs after the block above has ended its transaction. The early return for a missing file
    // name skips it.
    refreshOptions();
}

// Everything that can fail is read before the record is touched, so an exception leaves the record
// as it was and only logs a warning. Without a view the subtype last known is saved, with an
// options document that has no root.
void LayoutItemModel3D::saveViewInfo(StViewInfo* info)
{
    try {
        zor::param::Transaction guard;
        zor::session::View3dModel* model = viewModel();
        if (!m_viewId.isEmpty() && !model && !m_fileId.isEmpty())
            sessionOf(m_fileId).views[m_viewId]; // throws for a view that is gone
        QDomDocument options(QStringLiteral("options"));
        if (model) {
            m_subType = model->options.displayModeValue();
            // A node belongs to the document that made it, so it has to be imported before it can
            // be appended here.
            options.appendChild(options.importNode(
                zor::param::ParamDoc(&model->options, zor::param::ParamDoc::normal, 0).documentElement(), true));
        }
        info->options = options;
        info->scanId = 0;
        info->configName = m_fileId;
        info->className = m_className;
        info->subType = m_subType;
        info->noDataCursor = true;
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("LayoutItemModel3D::saveViewInfo : ") + e.message());
    }
}

// The modes drawn by the measurements box. renderReportPicture makes the same split from the other
// side by listing the beam, overall and live views, so a new mode has to be considered in both
// places.
bool LayoutItemModel3D::isMeasurementMode() const
{
    return m_displayMode == DisplayMode::WEDGE_VIEW || m_displayMode == DisplayMode::PROBE_VIEW ||
           m_displayMode == DisplayMode::PLAN_VIEW || m_displayMode == DisplayMode::PART_VIEW;
}

QImage LayoutItemModel3D::grabBoxImage(zor::i3d::Box3d* box)
{
    return box->grabBoxImage();
}

// The picture has the size of the whole item, with the box's image centred on a matching
// background. An image 395 wide in an item 400 wide starts at (400 - 395) / 2 = 2, as the division
// drops the half.
QPixmap LayoutItemModel3D::getPicture()
{
    zor::i3d::Box3d* source = isMeasurementMode() ? static_cast<zor::i3d::Box3d*>(m_measurementsBox)
                                                  : static_cast<zor::i3d::Box3d*>(m_inspectionBox);
    const QImage image = grabBoxImage(source);
    QPixmap picture(width(), height());
    picture.fill(source->isLightBackground() ? Qt::white : Qt::black);
    QPainter painter(&picture);
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
    return picture;
}

// Returns a null pixmap when the file is not open. The item is built, shown, grabbed and deleted
// within this call, and a hidden parent is shown first, since its children would stay invisible;
// it is not hidden again afterwards.
QPixmap LayoutItemModel3D::renderReportPicture(const QString& fileId, const QString& scanName, int mode,
                                               QWidget* parent)
{
    {
        zor::param::Transaction guard;
        if (!zor::config::findOpenFile(fileId))
            return QPixmap();
    }
    if (parent && parent->isHidden())
        parent->show();
    auto* item = new LayoutItemModel3D(parent);
    item->move(0, 0);
    // Set before connecting, while there is no view yet, so the mode is also kept in the item,
    // where getPicture looks to choose the box.
    item->setDisplayMode(unsigned(mode));
    item->connectToConfig(fileId);
    item->resize(400, 400);
    if (mode == DisplayMode::PLAN_VIEW)
        item->setPlanViewOnly(true);
    item->show();
    item->raise();
    const QColor white(255, 255, 255, 255);
    const QColor black(0, 0, 0, 255);
    if (mode == DisplayMode::BEAM_VIEW || mode == DisplayMode::OVERALL_VIEW || mode == DisplayMode::LIVE_VIEW) {
        item->m_inspectionBox->setFixedSize(395, 395);
        item->m_inspectionBox->show();
        item->m_measurementsBox->hide();
        item->refreshOptions();
        item->m_inspectionBox->setGatesVisible(false);
        item->m_inspectionBox->setBackgroundColor(white, black);
    } else {
        item->m_measurementsBox->setFixedSize(395, 395);
        item->m_inspectionBox->hide();
        item->m_measurementsBox->show();
        item->refreshOptions();
        item->m_measurementsBox->setBackgroundColor(white);
        item->m_measurementsBox->zoomCamera(0.25);
    }
    if (!scanName.isEmpty()) {
        item->m_inspectionBox->setScanItem(scanName, 0);
        item->m_measurementsBox->setScanItem(scanName, 0);
    }
    const QPixmap picture = item->getPicture();
    // Deleted at once rather than later: the destructor takes the temporary view out of the
    // session, so rendering a report leaves none behind.
    delete item;
    return picture;
}

// Arrow keys drive both boxes together, though only one may be visible. On the keypad, Up and Down
// zoom; elsewhere they move the main camera, and in the small box they move or zoom depending on
// the pan mode, which Return or Enter toggles.
void LayoutItemModel3D::keyPressEvent(QKeyEvent* event)
{
    const bool repeat = event->isAutoRepeat();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    zor::i3d::InspectionBoxVTK* main = m_inspectionBox;
    zor::i3d::MeasurementsBox* small = m_measurementsBox;
    switch (event->key()) {
    case Qt::Key_Up:
        if (keypad) {
            // A held key zooms out by the inverse of a held Down: a tenth per repeat loses the view in seconds.
            main->zoomCamera(repeat ? 1.0 / 1.1 : twoThirds);
            small->zoomCamera(twoThirds);
        } else {
            // A held key moves half as far per event, 5 instead of 10, because repeats arrive
            // quickly.
            main->moveCameraVertical(repeat ? -5 : -10, m_panMode);
            if (m_panMode)
                small->moveCameraVertical(-5, false);
            else
                small->zoomCamera(1.5);
        }
        break;
    case Qt::Key_Down:
        if (keypad) {
            main->zoomCamera(repeat ? 1.1 : 1.5);
            small->zoomCamera(1.5);
        } else {
            main->moveCameraVertical(repeat ? 5 : 10, m_panMode);
            if (m_panMode)
                small->moveCameraVertical(5, false);
            else
                small->zoomCamera(twoThirds);
        }
        break;
    case Qt::Key_Left:
        small->moveCameraHorizontal(5, false);
        main->moveCameraHorizontal(5, m_panMode);
        break;
    case Qt::Key_Right:
        small->moveCameraHorizontal(-5, false);
        main->moveCameraHorizontal(-5, m_panMode);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_panMode = !m_panMode;
        break;
    default:
        // Other keys go on to the parent widget, and the early return avoids redrawing both scenes
        // for nothing.
        event->ignore();
        return;
    }
    event->accept();
    small->refreshView();
    main->refreshView();
}

void LayoutItemModel3D::mousePressEvent(QMouseEvent* event)
{
    // Leaves the press to the parent widget. Presses on the scene itself reach the item through
    // the event filter set in the constructor.
    event->ignore();
}

void LayoutItemModel3D::paintEvent(QPaintEvent* event)
{
    // Calls QFrame directly, not LayoutItem as the focus handlers below do, so only the frame is
    // painted here.
    QFrame::paintEvent(event);
}

void LayoutItemModel3D::focusInEvent(QFocusEvent* event)
{
    LayoutItem::focusInEvent(event);
}

void LayoutItemModel3D::focusOutEvent(QFocusEvent* event)
{
    LayoutItem::focusOutEvent(event);
}
