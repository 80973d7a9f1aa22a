// HViewFrame: the colour bar, the envelope and reference A-scan options, and the gates behind the tags bar.
#include "views/class/HViewFrame.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/ReferenceAScan.h"
#include "config/file/ReferenceAScanList.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/style/PaletteGradientStops.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/CursorList.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/AmplitudeThreshold.h"
#include "session/view/DepthThreshold.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewInfoBar.h"
#include "views/class/PaletteRuler.h"

#include <QGridLayout>

using namespace zor;

namespace {

// Cell, side and inversion of the colour bar for a palettePos value other than "None".
struct PalettePlace
{
    // Row and column are cells of mLayout. The four places in use are (3, 1), (1, 3), (5, 3) and
    // (3, 5), which surround cell (3, 3).
    int row;
    int column;
    // Handed to the ruler's setSide() unchanged. slotPaletteThresholdChanged reads it back and
    // mirrors the fractions for sides 2 and 3, so the numbers here and there must stay in step.
    int side;
    bool inverted;
};

// Expects a non-zero position, since SlotPaletteOptionChanged hides the bar for 0 before it asks.
// A value without a case of its own shares the default cell: 2 and 7 both give row 3, column 5,
// side 2, inverted.
PalettePlace palettePlaceOf(int position)
{
    switch (position) {
    case 1:
        return {3, 1, 3, true};
    case 3:
        return {1, 3, 1, false};
    case 4:
        return {5, 3, 0, false};
    default:
        return {3, 5, 2, true};
    }
}

// Falls back to 0 when there are no preferences or they hold no unit system, so callers need no
// check of their own and just compare the result with 1.
int frameUnitSystemOption()
{
    param::Prefs* prefs = param::Prefs::instance();
    return prefs && prefs->unitSystem() ? int(prefs->unitSystem()->get().value()) : 0;
}

} // namespace

// Moves the colour bar to the place the model's palettePos asks for, or hides it. It changes
// placement, side and inversion; the colours and the value map belong to SlotPaletteValueChanged.
void HViewFrame::SlotPaletteOptionChanged()
{
    if (!mPaletteRuler)
        return;
    try {
        // Stays 0 when the view has no model, so a missing model hides the bar just as the option
        // value 0 does.
        int position = 0;
        {
            // The inner block ends the transaction once the option is read, before any widget is
            // moved or shown.
            param::Transaction guard;
            if (session::View2dData* model = findModel())
                position = int(model->options.palettePos.get().value());
        }
        if (position == 0) {
            mPaletteRuler->hideRuler();
            return;
        }
        const PalettePlace place = palettePlaceOf(position);
        mPaletteRuler->setInverted(place.inverted);
        mPaletteRuler->setSide(place.side);
        // Adding a widget that already sits in the layout takes it out of its old cell first, so
        // this moves the bar and no second entry is left behind.
        mLayout->addWidget(mPaletteRuler, place.row, place.column);
        mPaletteRuler->setVisible(true);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotPaletteOptionChanged error: ") + e.message());
        // After a failure the bar is hidden, so it cannot stay in a place that no longer matches
        // the option.
        mPaletteRuler->hideRuler();
    }
}

// Rebuilds the bar's unit, value map, gradient and threshold marks from the view's options.
// Everything is computed first and handed to the ruler at the end, except the unit, which is set
// along the way.
void HViewFrame::SlotPaletteValueChanged()
{
    if (!mPaletteRuler)
        return;
    // The unit used unless depthPathMode is 1. It is set ahead of the early returns below, so it
    // takes effect even when there is no model or the palette name is unknown.
    mPaletteRuler->setUnit(26);
    interpolation::Interpolator map;
    try {
        param::Transaction guard;
        session::View2dData* model = findModel();
        if (!model)
            return;
        session::ViewOptions2dData& options = model->options;
        const QString paletteName = options.palette.get().value();
        // A disabled option counts as mode 0, whatever value it still stores.
        const int mode = options.depthPathMode.optionEnabled() ? int(options.depthPathMode.get().value()) : 0;
        config::Scan* scan = model->scan();
        // Without a scan the signal is treated as rectified (1), which gives the one-sided range
        // from 0 to full.
        const int rectification = scan ? int(scan->signalRectification.get().value()) : 1;
        const double full = options.amplitudeReferenceScale.scaleMax();
        const double low = options.lowThreshold.get().value();
        const double high = options.highThreshold.get().value();
        const QMap<QString, HColorPalette>& palettes = globalViewPalettes();
        const auto found = palettes.constFind(paletteName);
        // An unknown palette name leaves the bar's map, marks and colours as they were.
        if (found == palettes.constEnd())
            return;
        double a = 0.0;
        double b = full;
        bool bipolar = false;
        // In this mode the bar spans the high depth threshold's own minimum and maximum instead of
        // an amplitude range.
        if (mode == 1) {
            mPaletteRuler->setUnit(frameUnitSystemOption() == 1 ? 8 : 2);
            try {
                // The throw is caught just below, so a missing threshold and one that fails to
                // deliver its limits end in the same fallback, 0 to full.
                if (!options.highDepthThreshold)
                    throw param::ChildNotFoundException(QStringLiteral("No depth threshold"));
                a = options.highDepthThreshold->min().value();
                b = options.highDepthThreshold->max().value();
            } catch (const Exception&) {
                a = 0.0;
                b = full;
            }
        } else if (rectification == 0) {
            // Value 0 of signalRectification keeps both signs, so with full = 100 the bar runs
            // from -100 to 100.
            a = -full;
            b = full;
            bipolar = true;
        }
        // Equal ends would give a map without extent, so in that case the ruler receives the map
        // in its default state.
        if (!math::fuzzyCompare(a, b, 1e-9))
            map.setLinear(math::Vector2d(0, a), math::Vector2d(1, b));
        // Thresholds become fractions of full scale: low = 25 with full = 200 gives 0.125. A zero
        // full scale gives 0 for both instead of dividing by zero.
        const double fl = full != 0.0 ? low / full : 0.0;
        const double fh = full != 0.0 ? high / full : 0.0;
        // One-sided over the whole bar for an unrectified signal; symmetric, with the half gradient, otherwise.
        const QGradientStops gradient = gui::paletteGradientStops(found->stops, fl, fh, !bipolar);
        mPaletteRuler->setInterpolator(map);
        mPaletteRuler->setIndicatorPosition(Ruler::ThresholdIndicator, fl);
        mPaletteRuler->setIndicatorSecondPosition(Ruler::ThresholdIndicator, fh);
        mPaletteRuler->setPalette(gradient, !bipolar, full);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotPaletteValueChanged error: ") + e.message());
    }
}

// The way back from a dragged mark to the options: fractions on the bar are turned into threshold
// percentages and stored in the model. Other indicators of the same ruler are ignored.
void HViewFrame::slotPaletteThresholdChanged(Ruler::Indicator indicator)
{
    if (indicator != Ruler::ThresholdIndicator || !mPaletteRuler)
        return;
    double fl = mPaletteRuler->indicatorFraction(indicator);
    double fh = mPaletteRuler->indicatorSecondFraction(indicator);
    // On sides 2 and 3 the fraction counts from the opposite end. With full = 100, a mark at 0.3
    // becomes 0.7 there and is stored as 70; on sides 0 and 1 it is stored as 30.
    if (mPaletteRuler->side() == 2 || mPaletteRuler->side() == 3) {
        fl = 1.0 - fl;
        fh = 1.0 - fh;
    }
    try {
        param::Transaction guard;
        session::View2dData* model = findModel();
        if (!model)
            return;
        session::ViewOptions2dData& options = model->options;
        const double full = options.amplitudeReferenceScale.scaleMax();
        options.lowThreshold.setValue(datatype::Percent(full * fl));
        options.highThreshold.setValue(datatype::Percent(full * fh));
        if (options.lowAmplitudeThreshold)
            options.lowAmplitudeThreshold->get();
        if (options.highAmplitudeThreshold)
            options.highAmplitudeThreshold->get();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("slotPaletteThresholdChanged error: ") + e.message());
    }
}

// Derives both percentage thresholds again from the amplitude thresholds, then redraws the bar.
// This applies in mode 0 with signalRectification 0, and it needs both amplitude thresholds to
// exist.
void HViewFrame::SlotRefAmplitudeChanged()
{
    try {
        param::Transaction guard;
        session::View2dData* model = findModel();
        config::Scan* scan = model ? model->scan() : nullptr;
        session::ViewOptions2dData* options = model ? &model->options : nullptr;
        if (scan && options && int(options->depthPathMode.get().value()) == 0 &&
            int(scan->signalRectification.get().value()) == 0 && options->lowAmplitudeThreshold &&
            options->highAmplitudeThreshold) {
            auto* prefs = dynamic_cast<config::Prefs*>(param::Prefs::instance());
            if (!prefs)
                throw param::ChildNotFoundException(QStringLiteral("No preferences"));
            const double range = prefs->aScanDisplayRange.maxAmplitude();
            const double c = options->lowAmplitudeThreshold->get().value();
            const double d = options->highAmplitudeThreshold->get().value();
            // Equal amplitudes or a zero range leave the stored percentages alone; the range is
            // also the divisor below.
            if (c != d && range != 0.0) {
                // Maps an amplitude in -range..range onto 0..range. With range = 100, c = -50 is
                // stored as 25 and d = 50 as 75.
                options->lowThreshold.setValue(datatype::Percent(range * ((c + range) / (2.0 * range))));
                options->highThreshold.setValue(datatype::Percent(range * ((d + range) / (2.0 * range))));
            }
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotRefAmplitudeChanged error: ") + e.message());
    }
    // Runs outside the try block and its transaction, so the bar is refreshed even when the
    // thresholds were not touched or an error was logged.
    SlotPaletteValueChanged();
}

void HViewFrame::SlotEnvelopeOptionChanged()
{
    if (!mView)
        return;
    bool shown = false;
    try {
        param::Transaction guard;
        if (session::View2dData* model = findModel())
            shown = model->options.envelopeMode.get().value();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotEnvelopeOptionChanged error: ") + e.message());
        shown = false;
    }
    // Reached on every path that has a view: a missing model or an exception switches the envelope
    // off.
    mView->setEnvelope(shown);
}

void HViewFrame::SlotReferenceOptionChanged()
{
    if (!mView)
        return;
    // Doubles as the result flag: it stays empty for "None", for a missing model and after an
    // error, and an empty list switches the reference A-scan off.
    QVector<signed short> samples;
    try {
        param::Transaction guard;
        session::View2dData* model = findModel();
        const QString name = model ? model->options.referenceAScan.get().value() : QStringLiteral("None");
        if (model && name != QStringLiteral("None")) {
            config::Config* config = model->options.config();
            // The name has to lead to a ReferenceAScan. A missing configuration, an unknown name
            // or a child of another type all give null here and end in the same exception.
            auto* reference =
                config ? dynamic_cast<config::ReferenceAScan*>(config->referencesAScansList().findChild(name))
                       : nullptr;
            if (!reference)
                throw param::ChildNotFoundException(QStringLiteral("No reference A-scan %1").arg(name));
            samples = reference->get();
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("SlotReferenceOptionChanged error: ") + e.message());
    }
    // Samples are loaded before the display is switched on. With none, the view's loaded samples
    // are not replaced; the reference is merely switched off.
    if (!samples.isEmpty())
        mView->loadRefAScan(samples);
    mView->setReferenceAScan(!samples.isEmpty());
}

// Refreshes the tags bar and listens to the trigger settings of the gates in this view, so a later
// change of either setting reaches SlotViewTagOptionChanged.
void HViewFrame::slotCursorsChanged(HViewCursor*)
{
    if (mInfoBar && mView) {
        UpdateViewTagsBar();
        try {
            param::Transaction guard;
            param::Param* files = param::System::instance()->findChild(param::filesName);
            // The casts turn an entry of another type into null, and the gate connections are then
            // skipped without an error.
            auto* file = files ? dynamic_cast<config::File*>(files->findChild(mView->fileKey())) : nullptr;
            auto* session = file ? dynamic_cast<session::Session*>(&file->session()) : nullptr;
            if (session) {
                for (session::Cursor* cursor : session->cursors.cursorsOfView(mView->viewName())) {
                    auto* gate = dynamic_cast<session::Gate*>(cursor);
                    if (!gate)
                        continue;
                    // This slot can run many times for the same gate. Dropping the old connections
                    // first keeps one per leaf; without that, a single change would call the slot
                    // once for each earlier run. The null arguments drop all connections from the
                    // leaf to this frame.
                    disconnect(&gate->triggeredBy, nullptr, this, nullptr);
                    disconnect(&gate->isAbsoluteTriggered, nullptr, this, nullptr);
                    gate->triggeredBy.connectAffected(this, SLOT(SlotViewTagOptionChanged()));
                    gate->isAbsoluteTriggered.connectAffected(this, SLOT(SlotViewTagOptionChanged()));
                }
            }
        } catch (const Exception& e) {
            HLogger::error(QStringLiteral("slotCursorsChanged error: ") + e.message());
        }
    }
    // Emitted in every case, also without an info bar or view and after a logged error.
    Q_EMIT signalCursorListChanged();
}
