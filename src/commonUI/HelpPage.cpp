#include "commonUI/HelpPage.h"

#include "param/leaf/Leaf.h"
#include "param/model/Units.h"
#include "param/Param.h"

#include <QCoreApplication>
#include <QStringList>

namespace zor::gui {

namespace {

QString pageTr(const char* text)
{
    return QCoreApplication::translate("HelpPage", text);
}

QString line(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

// The nearest owner a user knows by name: display companions and unnamed groups are skipped.
QString ownerOf(const param::Param* row)
{
    const param::Param* owner = row->parentParam();
    if (owner && row->objectName().endsWith(QLatin1String("_ui")))
        owner = owner->parentParam();
    for (; owner; owner = owner->parentParam()) {
        const QString name = owner->uiNameShort();
        if (!name.isEmpty() && !owner->objectName().startsWith(QLatin1Char('#')))
            return name;
    }
    return QString();
}

} // namespace

QString helpPageHtml(const param::Param* row, const QString& category)
{
    const QString name = row->uiNameLong().isEmpty() ? row->uiNameShort() : row->uiNameLong();
    QString html =
        QStringLiteral("<html>\n<head><title>%1</title></head>\n<body>\n<h2>%1</h2>\n").arg(name.toHtmlEscaped());
    const QString help = row->helpString();
    if (!help.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(help.toHtmlEscaped());
    html += QStringLiteral("<table cellspacing=\"4\">\n");
    if (!category.isEmpty())
        html += line(pageTr("Settings page"), category);
    const QString owner = ownerOf(row);
    if (!owner.isEmpty())
        html += line(pageTr("Belongs to"), owner);
    if (const auto* leaf = dynamic_cast<const param::Leaf*>(row)) {
        const QString unit = datatype::unitSymbol(leaf->unit(), false);
        if (!unit.isEmpty())
            html += line(pageTr("Unit"), unit);
        const param::Leaf::ChoiceList choices = leaf->enumValues(false);
        const QVariant traitsValue = leaf->traits(true);
        const param::Leaf::Traits traits = traitsValue.canConvert<param::Leaf::Traits>()
                                               ? traitsValue.value<param::Leaf::Traits>()
                                               : param::Leaf::Traits();
        const auto number = [&](int entry) {
            const QVariant value = traits.at(entry);
            if (!value.isValid())
                return QString();
            const int decimals = std::max(0, traits.at(param::Leaf::Traits::Decimals).toInt());
            const QString text = value.userType() == QMetaType::Double
                                     ? QString::number(value.toDouble(), 'f', std::min(decimals, 6))
                                     : value.toString();
            return leaf->withUnit(text);
        };
        if (!choices.isEmpty()) {
            QStringList names;
            for (const param::Leaf::Choice& choice : choices)
                names << QCoreApplication::translate("List_Member", choice.first.toUtf8().constData());
            html += line(pageTr("Choices"), names.join(QStringLiteral(", ")));
        } else if (leaf->valueMetaType() == QMetaType::Double || leaf->valueMetaType() == QMetaType::Int ||
                   leaf->valueMetaType() == QMetaType::UInt || leaf->valueMetaType() == QMetaType::ULongLong) {
            const QString minimum = number(param::Leaf::Traits::Minimum);
            const QString maximum = number(param::Leaf::Traits::Maximum);
            if (!minimum.isEmpty() && !maximum.isEmpty())
                html += line(pageTr("Range"), minimum + pageTr(" to ") + maximum);
        }
        const QString byDefault = choices.isEmpty() ? number(param::Leaf::Traits::Default) : QString();
        if (!byDefault.isEmpty())
            html += line(pageTr("Default"), byDefault);
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

} // namespace zor::gui
