/*
 * Shows one parameter as a tag of fixed size, drawn either as a coloured badge or as a line of
 * text. The constructor subscribes to the parameters and measures the tag once; after that a
 * change only requests a repaint, and paintEvent reads the value afresh. Reading goes through
 * readTagValue, which copies value, type, unit and state within one Transaction, so that
 * formatting and drawing work on the copy. Measuring and painting both choose between badge and
 * text with isBadgeType.
 */
#include "views/class/HViewTag.h"

#include "param/Param.h"
#include "param/Transaction.h"
#include "param/enums/EnumRegistry.h"
#include "param/enums/EnumsScan.h"
#include "param/leaf/Leaf.h"
#include "param/model/Units.h"

#include <QFontMetrics>
#include <QMetaType>
#include <QPainter>

namespace {

const QFont& tagBadgeFont()
{
    // Built on the first call, which comes from a tag and so after the application object that
    // fonts need.
    static const QFont font(QStringLiteral("DejaVu Sans"), 8, QFont::Bold, false);
    return font;
}

const QFont& tagValueFont()
{
    static const QFont font(QStringLiteral("DejaVu Sans"), 9, QFont::Bold, false);
    return font;
}

const QFontMetrics& tagBadgeMetrics()
{
    static const QFontMetrics metrics(tagBadgeFont());
    return metrics;
}

const QFontMetrics& tagValueMetrics()
{
    static const QFontMetrics metrics(tagValueFont());
    return metrics;
}

int tagHeight()
{
    // Badges take the height of the value font as well, so both kinds of tag are equally high in a
    // row.
    static const int height = tagValueMetrics().height();
    return height;
}

const QColor tagGreen(19, 162, 0);
const QColor tagHighlight(0, 182, 222);

} // namespace

HViewTag::HViewTag(QWidget* parent, const QString& label, zor::param::Param* param, zor::param::Param* highlightParam)
    : QLabel(parent)
    , mParam(param)
    , mHighlightParam(highlightParam)
    , mLabel(label)
{
    // Either parameter may be null. A tag without a value parameter has type 0, is laid out as
    // text and reads "--".
    if (param) {
        param->connectAffected(this, SLOT(onParamChanged()));
        connect(param, &QObject::destroyed, this, &HViewTag::onParamDestroyed);
    }
    if (highlightParam) {
        connect(highlightParam, &QObject::destroyed, this, &HViewTag::onParamDestroyed);
        highlightParam->connectAffected(this, SLOT(onParamChanged()));
    }
    // Comes after the members are set, because the width depends on the label and on the
    // parameter's type and unit.
    updateSize();
}

HViewTag::~HViewTag() = default;

QSize HViewTag::sizeHint() const
{
    return mSizeHint;
}

void HViewTag::setShownWhen(zor::param::Param* flag)
{
    // Stored before the null test, so a null flag removes the condition.
    mShownWhen = flag;
    if (!flag)
        return;
    flag->connectAffected(this, SLOT(onParamChanged()));
    connect(flag, &QObject::destroyed, this, &HViewTag::onParamDestroyed);
    update();
}

void HViewTag::onParamChanged()
{
    update();
}

// Serves all three guarded parameters and tests each in turn, since one object may fill several
// roles. The pointer is only compared, not dereferenced.
void HViewTag::onParamDestroyed(QObject* object)
{
    // The guards may already be clear: destroyed() comes after the object stopped being one.
    if (object == mParam.data() || mParam.isNull())
        mParam = nullptr;
    if (object == mHighlightParam.data() || mHighlightParam.isNull())
        mHighlightParam = nullptr;
    if (object == mShownWhen.data() || mShownWhen.isNull())
        mShownWhen = nullptr;
}

bool HViewTag::isBadgeType(int type)
{
    if (type == QMetaType::Bool)
        return true;
    if (type < QMetaType::User)
        return false;
    // Other built-in types were sorted out above; a user type is a badge if either the registry or
    // Qt knows it as an enum.
    return zor::EnumRegistry::contains(type) || QMetaType::typeFlags(type).testFlag(QMetaType::IsEnumeration);
}

HViewTag::TagValue HViewTag::readTagValue() const
{
    TagValue tag;
    zor::param::Transaction guard;
    // Checked under the lock: a parameter that dies in another thread does so inside a transaction.
    zor::param::Param* param = mParam.data();
    // The defaults returned here (type 0, not valid) make the painter write "--".
    if (!param)
        return tag;
    tag.value = param->value();
    tag.type = param->valueMetaType();
    // Only a leaf carries a unit and decimals; another parameter keeps an empty unit and 0
    // decimals.
    if (const auto* leaf = dynamic_cast<const zor::param::Leaf*>(param)) {
        tag.unit = zor::datatype::unitSymbol(leaf->unit(), false);
        tag.decimals = leaf->decimals();
    }
    tag.valid = param->isValid();
    // Without a flag, or once it has died, absent stays false and the value is shown as usual.
    if (zor::param::Param* flag = mShownWhen.data())
        tag.absent = !flag->value().toBool();
    return tag;
}

void HViewTag::updateSize()
{
    const TagValue tag = readTagValue();
    int width = 0;
    if (isBadgeType(tag.type)) {
        setFont(tagBadgeFont());
        setText(mLabel);
        width = tagBadgeMetrics().horizontalAdvance(mLabel) + 3;
    } else {
        setFont(tagValueFont());
        // A sample text sets the width, not the current value: a double with label "A" and unit
        // "mm" is measured as "A: 000.00mm". A longer text is cut off at the right.
        QString widthTemplate;
        if (tag.type == QMetaType::Double)
            widthTemplate = QStringLiteral("000.00%1").arg(tag.unit);
        else if (tag.type == QMetaType::QString)
            widthTemplate = QStringLiteral("00000000000");
        else
            widthTemplate = QStringLiteral("000%1").arg(tag.unit);
        if (!mLabel.isEmpty())
            widthTemplate = QStringLiteral("%1: ").arg(mLabel) + widthTemplate;
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        width = tagValueMetrics().horizontalAdvance(widthTemplate);
    }
    setFixedSize(width, tagHeight());
    mSizeHint = QSize(width, tagHeight());
}

void HViewTag::paintEvent(QPaintEvent*)
{
    const TagValue tag = readTagValue();
    QPainter painter(this);
    const QRect r(QPoint(0, 0), QPoint(width() - 1, height() - 1));
    painter.setPen(palette().color(QPalette::Active, QPalette::Text));
    const QColor window = palette().color(QPalette::Active, QPalette::Window);

    if (isBadgeType(tag.type)) {
        // An enum value without a rule below keeps the window colour and the palette's text
        // colour.
        QBrush brush(window, Qt::SolidPattern);
        if (tag.type == QMetaType::Bool) {
            brush = QBrush(tag.value.toBool() ? tagGreen : QColor(Qt::black), Qt::SolidPattern);
        } else if (tag.type == qMetaTypeId<zor::enums::CalibrationStatus::E>()) {
            const auto status = tag.value.value<zor::enums::CalibrationStatus::E>();
            if (status == zor::enums::CalibrationStatus::PARTIAL || status == zor::enums::CalibrationStatus::FAILURE) {
                painter.setPen(Qt::white);
                brush = QBrush(Qt::darkRed, Qt::SolidPattern);
            } else if (status == zor::enums::CalibrationStatus::ACCEPTED) {
                painter.setPen(Qt::white);
                brush = QBrush(tagGreen, Qt::SolidPattern);
            }
        }
        // The fill stays one pixel inside the outline to leave the rounded corners free: at width
        // 20 it covers columns 1 to 18, the outline 0 to 19.
        painter.fillRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)), brush);
        painter.setBrush(brush);
        painter.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), 2, 4, Qt::AbsoluteSize);
        painter.drawText(r, Qt::AlignHCenter | Qt::AlignVCenter, mLabel);
        return;
    }

    if (mHighlightParam) {
        zor::param::Transaction guard;
        // Read again under the Transaction, because the parameter may have died since the test
        // above.
        if (zor::param::Param* highlight = mHighlightParam.data()) {
            if (highlight->value().toBool())
                painter.setPen(tagHighlight);
        }
    }
    // The order matters: an absent value reads "--" without a unit, an invalid one "--" with it,
    // and only then does the type decide. A double 12.5 with 2 decimals and unit "mm" gives
    // "12.50mm".
    QString text;
    if (tag.absent)
        text = QStringLiteral("--");
    else if (!tag.valid)
        text = QStringLiteral("%1%2").arg(QStringLiteral("--"), tag.unit);
    else if (tag.type == QMetaType::Double)
        text = QStringLiteral("%1%2").arg(QString::number(tag.value.toDouble(), 'f', tag.decimals), tag.unit);
    else if (tag.type == QMetaType::Int)
        text = QStringLiteral("%1%2").arg(QString::number(double(tag.value.toInt()), 'f', tag.decimals), tag.unit);
    else if (tag.type == QMetaType::QString)
        text = tag.value.toString().remove(QLatin1Char(' '));
    else
        text = QLabel::text();
    if (!mLabel.isEmpty())
        text = QStringLiteral("%1: ").arg(mLabel) + text;
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
}
