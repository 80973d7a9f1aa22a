/*
 * Shows one end of a view's palette range in another unit while the range leaf keeps the setting
 * itself. Reading converts the leaf's percent through toThresholdValue(); writing converts back
 * through toPalettePercent() and sets the leaf. A write without a finite result sets a flag
 * instead, which makes validate() fail until commit() or rollback() clears it. The code also
 * publishes a threshold as a measurement of its file and builds the view prefix for such names.
 */
#include "session/view/ConvertedPaletteThreshold.h"

#include "config/file/File.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/leaf/LeafRef.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/view/View2dData.h"
#include "session/view/ViewOptions2dData.h"

#include <cmath>

namespace zor::session {

template <class T>
ConvertedPaletteThreshold<T>::ConvertedPaletteThreshold(ViewOptions2dData* options, const QString& name, bool isLow)
    : param::LeafOutput<T>(options, name, param::hasDisplayCompanion<T>)
    , mOptions(options)
    , mIsLow(isLow)
{
    // Only dependencies are set up here: the conversions are pure virtual and can't be called
    // before the derived class is constructed.
    param::Transaction guard;
    this->addDependency(&rangeLeaf());
    this->addDependency(&options->depthPathMode);
}

template <class T>
ConvertedPaletteThreshold<T>::~ConvertedPaletteThreshold() = default;

template <class T>
param::LeafT<datatype::Percent>& ConvertedPaletteThreshold<T>::rangeLeaf() const
{
    return mIsLow ? static_cast<param::LeafT<datatype::Percent>&>(mOptions->lowThreshold)
                  : static_cast<param::LeafT<datatype::Percent>&>(mOptions->highThreshold);
}

template <class T>
bool ConvertedPaletteThreshold<T>::isEnabled(const param::Param* /*child*/) const
{
    return false;
}

template <class T>
bool ConvertedPaletteThreshold<T>::isUiEnabled() const
{
    return this->isEnabled();
}

template <class T>
param::Param::WidgetProps ConvertedPaletteThreshold<T>::widgetProperties() const
{
    return param::Param::WidgetProps(119);
}

template <class T>
QString ConvertedPaletteThreshold<T>::contentsPrefix() const
{
    return QStringLiteral("ConvertedPaletteThreshold:") + param::LeafOutput<T>::contentsPrefix();
}

template <class T>
bool ConvertedPaletteThreshold<T>::recalculate() const
{
    this->storedValue() = TType(toThresholdValue(rangeLeaf().get().value()));
    return true;
}

template <class T>
typename ConvertedPaletteThreshold<T>::TType ConvertedPaletteThreshold<T>::get() const
{
    param::Transaction guard;
    recalculate();
    // The qualified call reads the value just stored without coming back into this override.
    return param::LeafT<T>::get();
}

template <class T>
bool ConvertedPaletteThreshold<T>::setValue(const TType& value)
{
    param::Transaction guard;
    const double percent = toPalettePercent(value.value());
    // A zero span makes the depth conversion divide by zero, and the resulting infinity or NaN
    // must not reach the range leaf.
    if (!std::isfinite(percent)) {
        // Nothing to write: the transaction is refused with the limits instead.
        m_refusedWrite = true;
        this->markAffected(false);
        return false;
    }
    // The limits are not checked here; validate() asks the range leaf about them.
    return rangeLeaf().setValue(datatype::Percent(percent));
}

template <class T>
typename ConvertedPaletteThreshold<T>::TType ConvertedPaletteThreshold<T>::max() const
{
    param::Transaction guard;
    return TType(toThresholdValue(rangeLeaf().max().value()));
}

template <class T>
typename ConvertedPaletteThreshold<T>::TType ConvertedPaletteThreshold<T>::min() const
{
    param::Transaction guard;
    return TType(toThresholdValue(rangeLeaf().min().value()));
}

// Zero means refused. The range leaf judges its own percent, but its text is dropped so that the
// reason can name the limits in the converted unit.
template <class T>
int ConvertedPaletteThreshold<T>::validate(QString& reason) const
{
    param::Transaction guard;
    if (!m_refusedWrite) {
        QString none;
        if (rangeLeaf().validate(none) != 0)
            return param::LeafOutput<T>::validate(reason);
    }
    // A null reason is left alone; only a non-null string receives the text.
    if (!reason.isNull())
        reason = validationText();
    return 0;
}

template <class T>
void ConvertedPaletteThreshold<T>::commit()
{
    m_refusedWrite = false;
    param::LeafOutput<T>::commit();
}

template <class T>
void ConvertedPaletteThreshold<T>::rollback()
{
    m_refusedWrite = false;
    param::LeafOutput<T>::rollback();
}

template <class T>
void ConvertedPaletteThreshold<T>::createMeasurementReference(int viewNumber)
{
    param::Transaction guard;
    config::File* file = nullptr;
    try {
        file = config::File::fileOf(static_cast<param::Param*>(this));
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("Can't create palette threshold measures: ") + e.message());
        return;
    }
    // Only an open file: an item of the root's "files".
    const param::Param* files =
        param::System::exists() ? param::System::instance()->findChild(param::filesName) : nullptr;
    if (!files || file->parentParam() != files)
        return;
    config::File::MeasurementsPool& pool = file->measurementsPool();
    param::LeafT<T>* target = this->uiLeaf();
    // Keep early returns above this line, or endModifyChildren() would be skipped.
    pool.beginModifyChildren();
    // View number and object name make up the reference's name: view 2 and an object named "low"
    // give "viewPalette2low".
    auto* reference =
        new param::LeafRef<T>(&pool, QStringLiteral("viewPalette") + QString::number(viewNumber) + this->objectName(),
                              target, QString(), false, false, false);
    reference->addDependency(target);
    pool.endModifyChildren();
}

QString paletteThresholdViewPrefix(const ViewOptions2dData* options)
{
    const View2dData* view = options ? options->view() : nullptr;
    if (!view)
        return QString();
    param::Transaction guard;
    if (view->viewKind() == enums::View2dType::A_SCAN)
        return QString();
    const QString title = view->title.get();
    if (title.isEmpty())
        return title;
    // "Sector: 45 | Group 1" gives "Group 1 Sector": the text after the first bar, then the text
    // before the first colon. simplified() trims and collapses blanks, and anything after a second
    // bar is ignored.
    const QStringList bars = title.split(QLatin1Char('|'));
    const QString second = bars.size() > 1 ? bars.at(1).simplified() : QString();
    const QString first = title.split(QLatin1Char(':')).first().simplified();
    return second + QLatin1Char(' ') + first;
}

// The member bodies live in this .cpp and the header declares these instances extern, so another T
// needs a line in both places to link.
template class ConvertedPaletteThreshold<datatype::Length>;
template class ConvertedPaletteThreshold<datatype::Percent>;

} // namespace zor::session
