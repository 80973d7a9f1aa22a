// The option logic of the 3D cell: which options each display mode offers, the values a new view model and a change
// of mode start from, and the push of the options into the two 3D boxes.
#include "layout/items/LayoutItemModel3D.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "i3d/box/InspectionBoxVTK.h"
#include "i3d/box/MeasurementsBox.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View3dModel.h"

#include <QColor>

using zor::enums::Model3D::DisplayMode;
using Options = zor::session::ViewOptions3dModel;

namespace {

// Takes the leaf as a template parameter so that the table in applyModeAvailability can mix
// boolean, enumeration and number leaves in one generic lambda.
template <class Leaf>
void enable(Leaf& leaf, bool on)
{
    leaf.setEnabled(on);
}

// Sets the value unless the leaf is locked; a change is stamped and heard of.
template <class Leaf, class Value>
void put(Leaf& leaf, const Value& value)
{
    // The value is converted to the leaf's own type before the comparison, so writing the value
    // the leaf already holds gives neither a new stamp nor a notification. A locked leaf is
    // skipped silently; callers get no sign of it.
    if (leaf.isLocked() || leaf.get() == typename Leaf::TType(value))
        return;
    leaf.setModificationStamp(zor::param::Param::nextModificationStamp());
    leaf.setValue(typename Leaf::TType(value));
    leaf.markAffected();
}

void putBool(Options::Bool& leaf, bool on)
{
    put(leaf, zor::BaseType<bool>(on));
}

void putSkips(Options& o, unsigned count)
{
    put(o.nbSkips, zor::BaseType<unsigned int>(count));
}

void putDivergence(Options& o, zor::enums::Model3D::BeamDivergenceCoefficient::E value)
{
    put(o.beamDivergence, Options::BeamDivergenceValue(value));
}

void putOrientation(Options& o, zor::enums::Model3D::ViewOrientation::E value)
{
    put(o.viewOrientation, Options::ViewOrientationValue(value));
}

// Reads the value alone. A disabled option can still hold true, which is why doRefreshOptions asks
// optionEnabled() separately where availability matters.
bool on(const Options::Bool& leaf)
{
    return leaf.get().value();
}

} // namespace

// Besides switching the options on and off, this records the model's mode in m_displayMode.
// doRefreshOptions compares against that member to notice a change of mode, so after this call it
// sees none until the model's mode moves again.
void LayoutItemModel3D::applyModeAvailability(Options* options)
{
    zor::param::Transaction guard;
    Options& o = *options;
    enable(o.dimension, false);
    m_displayMode = o.displayModeValue();
    const int m = m_displayMode;
    // Columns of the table: 0/1, 2, 3, 4 (and unknown), 5, 6/7.
    const int column = (m == 0 || m == 1) ? 0 : m == 2 ? 1 : m == 3 ? 2 : m == 5 ? 4 : (m == 6 || m == 7) ? 5 : 3;
    // Each row below must hold six flags, because the column indexes it unchecked. Mode 5 gives
    // column 4, for example, so dimension is offered there, while modes 6 and 7 give column 5,
    // where the same row holds false.
    auto set = [&](auto& leaf, std::initializer_list<bool> flags) { enable(leaf, flags.begin()[column]); };
    set(o.part, {false, false, true, false, true, true});
    set(o.haz, {false, false, true, true, true, true});
    set(o.wedge, {false, false, true, false, true, true});
    set(o.element, {false, false, true, false, true, true});
    set(o.beam, {false, false, true, false, true, true});
    set(o.dimension, {false, false, true, false, true, false});
    set(o.beamDivergence, {false, false, true, false, true, true});
    set(o.scanArea, {false, false, true, false, true, true});
    set(o.wireOnly, {false, false, true, false, true, true});
    set(o.axis, {false, false, true, false, true, true});
    set(o.scanAxis, {false, true, false, false, true, true});
    set(o.nbSkips, {false, false, true, true, true, true});
    set(o.legend, {false, false, true, false, true, true});
    set(o.pcs, {false, false, false, false, false, false});
    set(o.beamIndex, {false, false, true, false, true, true});
    set(o.nearField, {false, false, true, false, true, true});
    set(o.delay, {false, false, true, false, true, true});
    set(o.streamDirection, {false, true, true, true, true, true});
    set(o.viewOrientation, {false, false, true, true, true, true});
    // put() tests the lock and not the availability, so the axis is set to false here even when
    // the table has just disabled it.
    if (m == DisplayMode::WEDGE_VIEW || m == DisplayMode::PROBE_VIEW)
        putBool(o.axis, false);
    // The orientation is written on both branches, so one chosen earlier does not outlive this
    // call unless the leaf is locked.
    if (m == DisplayMode::PLAN_VIEW)
        putOrientation(o, zor::enums::Model3D::ViewOrientation::TOP);
    else
        putOrientation(o, zor::enums::Model3D::ViewOrientation::CUSTOM);
}

// Reads the mode from the options and not from m_displayMode, so it can serve a view model whose
// mode this cell has not yet recorded. It leaves the scan, probe and beam selection alone.
void LayoutItemModel3D::applyModeDefaults(Options* options)
{
    zor::param::Transaction guard;
    Options& o = *options;
    if (m_planViewOnly && o.displayMode.optionEnabled())
        enable(o.displayMode, false);
    // The grouping differs from that of applyModeAvailability: mode 1 shares its column with mode
    // 4 here, but with mode 0 there. A row must not be copied from one table to the other without
    // remapping it.
    const int m = o.displayModeValue();
    // Columns: 0, 1/4 (and others), 2, 3, 5/6, 7; -1 leaves the value.
    const int column = m == 0 ? 0 : m == 2 ? 2 : m == 3 ? 3 : (m == 5 || m == 6) ? 4 : m == 7 ? 5 : 1;
    auto set = [&](Options::Bool& leaf, std::initializer_list<int> values) {
        const int v = values.begin()[column];
        // With mode 2 the column is 2: the haz row holds -1 there, so its value stays, while the
        // beam row holds 0 and is set to false.
        if (v >= 0)
            putBool(leaf, v == 1);
    };
    set(o.part, {1, 1, 1, 1, 1, 1});
    set(o.haz, {1, 1, -1, -1, -1, 1});
    set(o.wedge, {1, 0, 1, 1, 1, 1});
    set(o.element, {1, 0, 1, 1, 1, 1});
    set(o.beam, {0, -1, 0, 1, 0, 0});
    set(o.dimension, {1, 1, 0, 1, 0, 0});
    set(o.scanArea, {0, 0, 0, 1, 1, 0});
    set(o.wireOnly, {1, 1, 1, 1, 1, 0});
    set(o.axis, {0, 0, 0, 0, 0, 0});
    set(o.scanAxis, {0, 0, 0, 0, 0, 1});
    // Mode 0 is the one mode that keeps the skip count it had.
    if (column != 0)
        putSkips(o, 1);
    set(o.legend, {-1, 0, 1, 1, 1, 1});
    set(o.pcs, {0, 0, 0, 0, 0, 0});
    set(o.nearField, {0, 0, 0, 1, 0, 0});
    set(o.delay, {0, 0, 0, 1, 1, 1});
    set(o.streamDirection, {0, 1, 1, 0, 0, 0});
    // Other modes keep their orientation here, whereas applyModeAvailability would set it to
    // CUSTOM.
    if (m == DisplayMode::PLAN_VIEW)
        putOrientation(o, zor::enums::Model3D::ViewOrientation::TOP);
    // For beam view this is only a starting value: when doRefreshOptions applies its presets for a
    // file with conventional or TOFD scans, it replaces DB_0 by DB_MINUS_6.
    if (m == DisplayMode::BEAM_VIEW || m == DisplayMode::GEOMETRY_VIEW || m == DisplayMode::OVERALL_VIEW ||
        m == DisplayMode::LIVE_VIEW)
        putDivergence(o, zor::enums::Model3D::BeamDivergenceCoefficient::DB_0);
}

void LayoutItemModel3D::refreshOptions()
{
    // A queued slot: nothing may reach the event loop.
    try {
        // An exception ends the refresh where it stood, so one thrown while the options are being
        // settled leaves the later push to the boxes undone.
        doRefreshOptions();
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("LayoutItemModel3D::refreshOptions failed... ") + e.message());
    }
}

// The order of the first half matters: availability by mode, then limits set by the part and the
// scans, then the presets of a newly entered mode, and last the copy into locals. A value changed
// after the copy would not reach the boxes in this refresh.
void LayoutItemModel3D::doRefreshOptions()
{
    if (m_viewId.isEmpty())
        return;
    using namespace zor;
    using Coefficient = enums::Model3D::BeamDivergenceCoefficient;

    QColor first, second;
    bool pipe = false, hasPA = false, hasUT = false;
    double radius = 0.0;
    QString probeName, scanName;
    int beam = 0;
    bool inspectionPath = false;
    // What the widgets get, read under the lock and pushed after it.
    struct Values
    {
        int mode;
        bool streamDirection, haz, scanAxis, wireOnly, axis, legend, delay, dimension;
        bool element, wedge, scanArea, nearField, beamOn, part;
        bool elementOn, wedgeOn, scanAreaOn, nearFieldOn, beamEnabled, partOn;
        int skips, orientation, divergence;
    } v{};
    {
        // viewModel() needs an open transaction, and the model and file pointers are used only
        // inside this block. The code after it works from the copies.
        param::Transaction guard;
        session::View3dModel* model = viewModel();
        config::File* file = config::findOpenFile(m_fileId);
        // With the model or the file gone, both boxes keep their last content and visibility.
        if (!model || !file)
            return;
        Options& o = model->options;
        config::Config& config = file->config();
        // Without preferences the palette counts as 0.
        const int palette = [] {
            param::Prefs* prefs = param::Prefs::instance();
            return prefs && prefs->uiPalette() ? int(prefs->uiPalette()->get().value()) : 0;
        }();
        // Palette 0 gives black and white, palette 1 the same pair swapped, and another value two
        // fully transparent colors. The measurement box later takes only the first color, the
        // inspection box both.
        first = palette == 0 ? QColor(0xFF000000u) : palette == 1 ? QColor(0xFFFFFFFFu) : QColor(0, 0, 0, 0);
        second = palette == 0 ? QColor(0xFFFFFFFFu) : palette == 1 ? QColor(0xFF000000u) : QColor(0, 0, 0, 0);
        config::Part& part = config.part();
        pipe = part.partGeometry.isPipe();
        radius = part.radius.get().value();
        // The cast is unchecked and relies on the scan list holding nothing but scans. An empty
        // list leaves both flags false, so the delay, the beam index and the beam divergence are
        // all disabled below.
        for (const param::Param* item : std::as_const(config.scans()).children()) {
            const auto* scan = static_cast<const config::Scan*>(item);
            const int kind = int(scan->type.get().value());
            hasPA = hasPA || kind == enums::Scan::Type::SECTORIAL || kind == enums::Scan::Type::LINEAR;
            hasUT = hasUT || kind == enums::Scan::Type::CONVENTIONAL || kind == enums::Scan::Type::TOFD;
        }
        // applyModeAvailability must run first, since it stores the new mode that the title is
        // then taken from. A mode outside the known range uses entry 0, which keeps at() within
        // the list. A locked title stays as it is.
        if (o.displayModeValue() != m_displayMode) {
            applyModeAvailability(&o);
            int m = m_displayMode;
            if (m < 0 || m > DisplayMode::LIVE_VIEW)
                m = 0;
            if (!model->title.isLocked() && model->title.get().value() != DisplayMode::strings.at(m)) {
                model->title.setModificationStamp(param::Param::nextModificationStamp());
                model->title.setValue(zor::BaseType<QString>(DisplayMode::strings.at(m)));
                model->title.markAffected();
            }
        }
        // Comes after the mode table and overrides its entry. It runs on each refresh, so the
        // option follows the part's geometry even when the mode has not changed.
        o.streamDirection.setEnabled(pipe);
        // The values are reset before the options are disabled, because the delay and the beam
        // index are read further down without asking whether they are available.
        if (!hasPA) {
            putBool(o.delay, false);
            o.delay.setEnabled(false);
            put(o.beamIndex, datatype::IntegerIndex(0));
            o.beamIndex.setEnabled(false);
        }
        if (!hasUT)
            o.beamDivergence.setEnabled(false);

        const int mode = m_displayMode;
        probeName = o.probeItem.get().value();
        // In other modes the scan name stays empty and the beam index stays 0.
        if (mode == DisplayMode::BEAM_VIEW || mode == DisplayMode::GEOMETRY_VIEW || mode == DisplayMode::OVERALL_VIEW) {
            scanName = o.scanItem.get().value();
            beam = int(o.beamIndex.get().value());
        }

        bool presetsInspection = false;
        // m_presetMode holds the mode whose presets were applied last. The presets therefore run
        // once on entering a mode, and later refreshes in it keep what the user has changed since.
        if (m_presetMode != mode) {
            const bool zeroDb = int(o.beamDivergence.get().value()) == Coefficient::DB_0;
            switch (mode) {
            case DisplayMode::WEDGE_VIEW:
            case DisplayMode::PROBE_VIEW:
                putBool(o.scanAxis, false);
                break;
            case DisplayMode::PLAN_VIEW:
                putBool(o.scanAxis, true);
                break;
            case DisplayMode::PART_VIEW:
                putBool(o.scanAxis, false);
                putBool(o.haz, true);
                putSkips(o, 1);
                // The push for this view, in the default branch below, passes no scan item, so it
                // is handed over here, once per change of mode.
                m_measurementsBox->setScanItem(QString(), 0);
                break;
            case DisplayMode::BEAM_VIEW:
                for (Options::Bool* leaf : std::initializer_list<Options::Bool*>{&o.scanAxis, &o.axis})
                    putBool(*leaf, false);
                for (Options::Bool* leaf :
                     std::initializer_list<Options::Bool*>{&o.scanArea, &o.beam, &o.wedge, &o.element, &o.dimension})
                    putBool(*leaf, true);
                // Only DB_0 is replaced; another divergence already chosen is kept. Geometry,
                // overall and live view set DB_0 whatever was there.
                if (hasUT && zeroDb)
                    putDivergence(o, Coefficient::DB_MINUS_6);
                // A pipe keeps the skip count it had.
                if (!pipe)
                    putSkips(o, 2);
                presetsInspection = true;
                break;
            case DisplayMode::GEOMETRY_VIEW:
                if (hasUT)
                    putDivergence(o, Coefficient::DB_0);
                for (Options::Bool* leaf : std::initializer_list<Options::Bool*>{
                         &o.scanAxis, &o.scanArea, &o.beam, &o.wedge, &o.element, &o.dimension, &o.part})
                    putBool(*leaf, true);
                putBool(o.axis, false);
                if (!pipe)
                    putSkips(o, 2);
                presetsInspection = true;
                break;
            case DisplayMode::OVERALL_VIEW:
                putBool(o.dimension, false);
                putBool(o.axis, false);
                for (Options::Bool* leaf :
                     std::initializer_list<Options::Bool*>{&o.part, &o.beam, &o.wireOnly, &o.scanArea})
                    putBool(*leaf, true);
                if (hasUT)
                    putDivergence(o, Coefficient::DB_0);
                putSkips(o, 1);
                presetsInspection = true;
                break;
            case DisplayMode::LIVE_VIEW:
                for (Options::Bool* leaf : std::initializer_list<Options::Bool*>{
                         &o.dimension, &o.axis, &o.beam, &o.wireOnly, &o.nearField, &o.scanArea})
                    putBool(*leaf, false);
                for (Options::Bool* leaf :
                     std::initializer_list<Options::Bool*>{&o.part, &o.haz, &o.element, &o.scanAxis, &o.delay})
                    putBool(*leaf, true);
                if (hasUT)
                    putDivergence(o, Coefficient::DB_0);
                putSkips(o, 1);
                presetsInspection = true;
                break;
            default:
                break;
            }
            m_presetMode = mode;
        }
        // Kept in a local because the choice of box is needed again after the transaction has
        // ended.
        inspectionPath = !isMeasurementMode();
        // Done only in the refresh that applied the presets, so a probe selection or part-only
        // state set later in the same mode is not undone by the next refresh.
        if (presetsInspection) {
            m_inspectionBox->selectProbe(QString());
            m_inspectionBox->setPartOnly(false);
        }
        // Written on each refresh, so dimensions cannot stay switched off in a measurement view
        // unless the leaf is locked.
        if (!inspectionPath)
            putBool(o.dimension, true);

        v.mode = mode;
        // Availability is folded into the value because the boxes are given this one
        // unconditionally: a part that is not a pipe yields false even if the option still holds
        // true.
        v.streamDirection = o.streamDirection.optionEnabled() && on(o.streamDirection);
        // The haz is shown only together with the part: haz true and part false gives false.
        v.haz = on(o.haz) && on(o.part);
        v.scanAxis = on(o.scanAxis);
        v.wireOnly = on(o.wireOnly);
        v.axis = on(o.axis);
        v.legend = on(o.legend);
        v.delay = on(o.delay);
        v.dimension = on(o.dimension);
        v.element = on(o.element);
        // In this group the suffix On means that the option is available; the plain name is its
        // value.
        v.elementOn = o.element.optionEnabled();
        v.wedge = on(o.wedge);
        v.wedgeOn = o.wedge.optionEnabled();
        v.scanArea = on(o.scanArea);
        v.scanAreaOn = o.scanArea.optionEnabled();
        v.nearField = on(o.nearField);
        v.nearFieldOn = o.nearField.optionEnabled();
        // For the beam the naming is the other way round: beamOn is the value and beamEnabled the
        // availability.
        v.beamOn = on(o.beam);
        v.beamEnabled = o.beam.optionEnabled();
        v.part = on(o.part);
        v.partOn = o.part.optionEnabled();
        v.skips = int(o.nbSkips.get().value());
        v.orientation = int(o.viewOrientation.get().value());
        v.divergence = int(o.beamDivergence.get().value());
    }

    if (!inspectionPath) {
        m_inspectionBox->hide();
        m_measurementsBox->show();
        i3d::MeasurementsBox* box = m_measurementsBox;
        switch (v.mode) {
        case DisplayMode::WEDGE_VIEW:
            box->setViewMode(0);
            box->setScanItem(QString(), 0);
            box->selectProbe(probeName);
            break;
        case DisplayMode::PROBE_VIEW:
            box->setViewMode(1);
            box->setScanItem(QString(), 0);
            box->selectProbe(probeName);
            break;
        case DisplayMode::PLAN_VIEW:
            box->setScanItem(QString(), 0);
            box->setViewMode(4);
            break;
        default:
            // The only measurement view that is given the skip count.
            box->setViewMode(3);
            box->setSkipCount(v.skips);
            break;
        }
        box->setStreamDirectionVisible(v.streamDirection);
        box->setHazVisible(v.haz);
        box->setScanPlanVisible(v.scanAxis);
        box->setBackgroundColor(first);
        box->setPipeRadius(pipe, radius);
        // Comes after all the setters so that one refresh covers them. The return then leaves the
        // inspection box hidden and its settings untouched.
        box->refreshView();
        return;
    }

    m_measurementsBox->hide();
    m_inspectionBox->show();
    i3d::InspectionBoxVTK* box = m_inspectionBox;
    switch (v.mode) {
    case DisplayMode::BEAM_VIEW:
        box->setGeometryView(false);
        // Only beam view passes the chosen scan. Geometry and overall view pass an empty name with
        // the same beam index, and the default branch leaves the box's scan item as it was.
        box->setScanItem(scanName, beam);
        break;
    case DisplayMode::GEOMETRY_VIEW:
        box->setGeometryView(true);
        box->setScanItem(QString(), beam);
        break;
    case DisplayMode::OVERALL_VIEW:
        box->setGeometryView(false);
        box->setScanItem(QString(), beam);
        break;
    default:
        box->setGeometryView(false);
        break;
    }
    box->setHalfSkips(v.skips);
    // An option not available in this mode is not pushed, so the box keeps the visibility it last
    // had. The settings after this group are pushed whether available or not.
    if (v.elementOn)
        box->setElementsVisible(v.element);
    if (v.wedgeOn)
        box->setWedgeVisible(v.wedge);
    if (v.scanAreaOn)
        box->setScanAreaVisible(v.scanArea);
    if (v.nearFieldOn)
        box->setNearFieldVisible(v.nearField);
    if (v.beamEnabled)
        box->setBeamsVisible(v.beamOn);
    if (v.partOn)
        box->setPartVisible(v.part);
    box->setStreamDirectionVisible(v.streamDirection);
    box->setViewOrientation(v.orientation);
    box->setHazVisible(v.haz);
    box->setDelayVisible(v.delay);
    box->setScanAxisVisible(v.scanAxis);
    box->setWireFrame(v.wireOnly);
    box->setAxesVisible(v.axis);
    box->setLegendVisible(v.legend);
    box->setBeamDivergence(v.divergence);
    box->setBackgroundColor(first, second);
    box->setDimensionsVisible(v.dimension);
    box->refreshView();
}
