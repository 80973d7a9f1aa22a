// The measurement bar: one position per product slot, each showing a measurement of the file's pool.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "param/xml/ChildElementCount.h"
#include "param/ChildNotFoundException.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace zor::config {

namespace {

constexpr const char* itemContext = "Parameter::MeasurementBarItem";
constexpr const char* selectContext = "Parameter::Select";
// A damaged product map must not build a list without bound; the built-in profiles ask for 6.
constexpr unsigned maxPositions = 64;

// The file's measurement pool above a parameter; null off a file.
param::ParamList* poolOf(param::Param* param)
{
    try {
        return &File::fileOf(param)->measurementsPool();
    } catch (const File::NotOnFileException&) {
        return nullptr;
    }
}

unsigned positionOf(const param::ParamList::LeafIndex& index)
{
    param::Transaction guard;
    return unsigned(index.get().value());
}

const QString& measurementLimitKey()
{
    static const QString key = QStringLiteral("limits/measurement");
    return key;
}

const QList<QStringList>& selectedItemPath()
{
    static const QList<QStringList> paths{{QStringLiteral(".")}};
    return paths;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Chosen measurement

Inspection::MeasurementBarItem::Select::Select(MeasurementBarItem* item, const QString& name, unsigned position)
    : ItemSelection(item, name, poolOf(item), true, true)
    , m_position(position)
{}

Inspection::MeasurementBarItem::Select::~Select() = default;

QString Inspection::MeasurementBarItem::Select::uiNameShort() const
{
    return QCoreApplication::translate(selectContext, "Measurement %1").arg(m_position + 1);
}

QString Inspection::MeasurementBarItem::Select::uiNameLong() const
{
    return QCoreApplication::translate(selectContext, "Measurement %1 select").arg(m_position + 1);
}

QString Inspection::MeasurementBarItem::Select::helpString() const
{
    return QCoreApplication::translate(selectContext,
                                       "Select which measurement you want at position %1 in the measurement bar.")
        .arg(m_position + 1);
}

QString Inspection::MeasurementBarItem::Select::helpFile() const
{
    return QCoreApplication::translate(selectContext, "help/en/inspection_select_measures.html");
}

Inspection::MeasurementBarItem::Select::WidgetProps Inspection::MeasurementBarItem::Select::widgetProperties() const
{
    return WidgetProps(WP_UNLOCKED | WP_SHORTMENU_VISIBLE | WP_PLAYMODE_ENABLED | WP_PAUSEMODE_ENABLED |
                       WP_ANALYSISMODE_ENABLED);
}

unsigned Inspection::MeasurementBarItem::Select::elementVersion() const
{
    return 2;
}

Inspection::MeasurementBarItem::Select::ChoiceList
Inspection::MeasurementBarItem::Select::enumValues(bool onlyInRange) const
{
    param::Transaction guard;
    ChoiceList choices;
    if (param::ParamList* list = targetList()) {
        for (param::Param* candidate : qAsConst(list->children())) {
            if (onlyInRange && !(isSelectable(candidate) && candidate->isShown()))
                continue;
            choices.append(Choice(candidate->uiNameShort(), QVariant(candidate->objectName())));
        }
    }
    choices.append(Choice(QStringLiteral("None"), QVariant(QString())));
    return choices;
}

void Inspection::MeasurementBarItem::Select::fromElement(const QDomElement& element)
{
    if (versionAttribute(element) >= 2) {
        ItemSelection::fromElement(element);
        return;
    }
    param::Transaction guard;
    QDomElement copy = element.cloneNode(true).toElement();
    QString name = copy.attribute(QStringLiteral("leafValue"));
    // Older files named three measurements otherwise; only the first matching rule applies.
    if (name.endsWith(QLatin1String("indicationRating")))
        name.replace(QLatin1String("indicationRating"), QLatin1String("awsD"));
    else if (name.endsWith(QLatin1String("TrueDepth")))
        name.replace(QLatin1String("TrueDepth"), QLatin1String("DepthCorr"));
    else if (name.endsWith(QLatin1String("Depth")))
        name.replace(QLatin1String("Depth"), QLatin1String("DepthNonCorr"));
    copy.setAttribute(QStringLiteral("leafValue"), name);
    ItemSelection::fromElement(copy);
}

// ---------------------------------------------------------------------------------------------------------------
// Text of a position

Inspection::MeasurementBarItem::TextValue::TextValue(MeasurementBarItem* item, const QString& name, unsigned position)
    : LeafOutput(item, name)
    , m_select(&item->select)
    , m_position(position)
{
    param::Transaction guard;
    m_select->subscribe(this, selectedItemPath());
}

Inspection::MeasurementBarItem::TextValue::~TextValue()
{
    param::Transaction guard;
    m_select->unsubscribe(this);
}

QString Inspection::MeasurementBarItem::TextValue::uiNameShort() const
{
    param::Transaction guard;
    try {
        if (QString(m_select->get()).isEmpty())
            return QString();
        return m_select->item()->uiNameShort();
    } catch (const zor::Exception&) {
        return QCoreApplication::translate(itemContext, "N/A",
                                           "text shown when the measure in the measurement bar is unavailable");
    }
}

Inspection::MeasurementBarItem::TextValue::WidgetProps
Inspection::MeasurementBarItem::TextValue::widgetProperties() const
{
    // Read-only: no play mode.
    return WidgetProps(WP_UNLOCKED | WP_SHORTMENU_VISIBLE | WP_PAUSEMODE_ENABLED | WP_ANALYSISMODE_ENABLED);
}

bool Inspection::MeasurementBarItem::TextValue::isValid(QString& /*reason*/) const
{
    return true;
}

bool Inspection::MeasurementBarItem::TextValue::recalculate() const
{
    try {
        // No measurement chosen yet is a position without a value, not a vanished measurement.
        if (QString(m_select->get()).isEmpty()) {
            storedValue() = TType(QStringLiteral("--"));
            return true;
        }
        const param::Param* selected = m_select->item();
        const auto* leaf = dynamic_cast<const param::Leaf*>(selected);
        if (leaf && leaf->isValid() && leaf->isShown()) {
            storedValue() = TType(leaf->uiLeaf()->contentsString());
            return true;
        }
        storedValue() = TType(QStringLiteral("--"));
        return true;
    } catch (const zor::Exception&) {
        storedValue() = TType(QString());
        return false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Positions

Inspection::MeasurementBarItem::MeasurementBarItem(Param* parent, const QString& name)
    : Param(parent, name)
    , index(this, QStringLiteral("index"))
    , select(this, QStringLiteral("select"), positionOf(index))
    , value(this, QStringLiteral("value"), positionOf(index))
{}

Inspection::MeasurementBarItem::~MeasurementBarItem() = default;

Inspection::MeasurementBarList::MeasurementBarList(Inspection* inspection, const QString& name)
    : IndexedParamListT(inspection, name)
{
    param::Transaction guard;
    addDependency(&inspection->config()->productMap());
    updateItemCount();
}

Inspection::MeasurementBarList::~MeasurementBarList() = default;

void Inspection::MeasurementBarList::notifyDependencyAffected(const Param* dependency)
{
    updateItemCount();
    IndexedParamListT::notifyDependencyAffected(dependency);
}

void Inspection::MeasurementBarList::updateItemCount()
{
    param::Transaction guard;
    if (!poolOf(this))
        return;
    unsigned wanted = Config::configOf(this)->productMap().get().value(measurementLimitKey()).toUInt();
    if (wanted > maxPositions) {
        HLogger::warn(QStringLiteral("%1: the product asks for %2 measurement positions; only the first %3 are kept")
                          .arg(path())
                          .arg(wanted)
                          .arg(maxPositions));
        wanted = maxPositions;
    }
    while (unsigned(children().size()) < wanted)
        addNamedChild(QStringLiteral("Measure%1").arg(children().size() + 1));
    while (unsigned(children().size()) > wanted)
        removeChild();
}

void Inspection::MeasurementBarList::fromElement(const QDomElement& element)
{
    if (!poolOf(this))
        return;
    const unsigned items = unsigned(children().size());
    // Elements are counted, not child nodes: a comment must not stand for a position.
    const unsigned stored = param::childElementCount(element);
    if (stored == items) {
        IndexedParamListT::fromElement(element);
        return;
    }
    param::Transaction guard;
    QDomElement copy = element.cloneNode(true).toElement();
    for (unsigned n = stored; n > items; --n)
        copy.removeChild(copy.lastChildElement());
    // A shorter stored bar leaves the further positions as they are, rather than removing them.
    for (unsigned i = stored; i < items; ++i)
        copy.appendChild(copy.ownerDocument().createElement(children().at(int(i))->objectName()));
    IndexedParamListT::fromElement(copy);
}

} // namespace zor::config
