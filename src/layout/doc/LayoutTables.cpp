/*
 * Builds the shared lookup tables as function-local statics: each is filled on the first call,
 * then handed out by const reference, so callers can only read it.
 */
#include "layout/doc/LayoutTables.h"

#include "session/ViewTypeWords.h"

const QStringList& viewOptionKeys()
{
    // Listed by hand: a key added to viewOptionKey has to be added here too.
    static const QStringList keys{
        QLatin1String(viewOptionKey::orientation),    QLatin1String(viewOptionKey::depthPathMode),
        QLatin1String(viewOptionKey::zoom),           QLatin1String(viewOptionKey::zoomFactor),
        QLatin1String(viewOptionKey::zoomAxisFactor), QLatin1String(viewOptionKey::frameRange),
        QLatin1String(viewOptionKey::frameStart),     QLatin1String(viewOptionKey::topRuler),
        QLatin1String(viewOptionKey::bottomRuler),    QLatin1String(viewOptionKey::leftRuler),
        QLatin1String(viewOptionKey::rightRuler),     QLatin1String(viewOptionKey::options),
    };
    return keys;
}

const QHash<QString, QString>& layoutItemLabels()
{
    static const QHash<QString, QString> labels{
        {QStringLiteral("LayoutItemModel3D"), QStringLiteral("3D")},
        {QStringLiteral("LayoutItemSummary"), QStringLiteral("Cfg")},
        {QStringLiteral("LayoutItemHelpBrowser"), QStringLiteral("Help")},
        {QStringLiteral("LayoutItemMeasurement"), QStringLiteral("Meas")},
        {QStringLiteral("LayoutItemDefault"), QStringLiteral("")},
    };
    return labels;
}

const QHash<QString, const QHash<QString, short>*>& viewTypeNameTables()
{
    // Stores the addresses of tables the session functions return by reference, so those tables
    // must live as long as this one.
    static const QHash<QString, const QHash<QString, short>*> tables{
        {QStringLiteral("HViewFrame"), &zor::session::viewFrameTypeWords()},
        {QStringLiteral("LayoutItemModel3D"), &zor::session::model3dTypeWords()},
    };
    return tables;
}
