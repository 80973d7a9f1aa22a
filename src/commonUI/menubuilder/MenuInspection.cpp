#include "commonUI/menubuilder/MenuBuilder.h"

QStringList MenuBuilder::menuReport(const QString& fileId)
{
    addCategory(fileId, QStringLiteral("inspection_reportinfo"), QStringLiteral("Report Info"), false);
    addCategory(fileId, QStringLiteral("inspection_reportsettings"), QStringLiteral("Report Settings"), false);
    static const QStringList entries{
        QStringLiteral("files/%1/misc/inspection_reportinfo/@"),
        QStringLiteral(">files/%1/config/inspection/jobCustomerName/@"),
        QStringLiteral(">files/%1/config/inspection/site/@"),
        QStringLiteral(">files/%1/config/inspection/operatorName/@"),
        QStringLiteral(">files/%1/config/inspection/operatorQualification/@"),
        QStringLiteral(">files/%1/config/inspection/procedureRef/@"),
        QStringLiteral(">files/%1/config/inspection/couplantName/@"),
        QStringLiteral("files/%1/misc/inspection_reportsettings/@"),
        QStringLiteral(">files/%1/action/produceereport/@"),
        QStringLiteral(">prefs/reportType/@"),
        QStringLiteral(">prefs/annotationsInfo/@"),
        QStringLiteral(">prefs/cursorsInfo/@"),
        QStringLiteral(">prefs/inspectionInfo/@"),
        QStringLiteral(">prefs/probeInfo/@"),
        QStringLiteral(">prefs/wedgeInfo/@"),
        QStringLiteral(">prefs/scanInfo/@"),
        QStringLiteral(">prefs/encoderInfo/@"),
        QStringLiteral(">prefs/dacInfo/@"),
        QStringLiteral(">prefs/dgsInfo/@"),
        QStringLiteral(">prefs/view3DInfo/@"),
        QStringLiteral(">prefs/warningInfo/@"),
        QStringLiteral(">prefs/logo/@"),
        QStringLiteral(">files/%1/action/changelogofile/@"),
        QStringLiteral(">files/%1/action/clearlogofile/@"),
    };
    return filled(entries, {fileId});
}

QStringList MenuBuilder::menuInspection(const QString& fileId)
{
    addCategory(fileId, QStringLiteral("inspection_digitizer"), QStringLiteral("Hardware Settings"), true);
    addCategory(fileId, QStringLiteral("inspection_menus"), QStringLiteral("Menus"), false);
    addCategory(fileId, QStringLiteral("inspection_gpio"), QStringLiteral("GPIO/Roltrak"), false);
    static const QStringList head{
        QStringLiteral("files/%1/action/switchpaut/@"),
        QStringLiteral("files/%1/misc/inspection_digitizer/@"),
        QStringLiteral(">files/%1/config/inspection/voltagePA/@"),
        QStringLiteral(">files/%1/config/inspection/voltageMono/@"),
        QStringLiteral(">files/%1/config/inspection/deviceFeaturesSelections/#0/@"),
        QStringLiteral(">files/%1/config/inspection/deviceFeaturesSelections/#1/@"),
        QStringLiteral(">files/%1/config/inspection/deviceFeaturesSelections/#2/@"),
    };
    // Each GPIO output n holds its signal as the child "item" followed by n.
    static const QStringList tail{
        QStringLiteral("files/%1/misc/inspection_gpio/@"),
        QStringLiteral(">files/%1/config/inspection/gpioConfigPreset/@"),
        QStringLiteral(">files/%1/config/inspection/gpioOutput/#0/item0/@"),
        QStringLiteral(">files/%1/config/inspection/gpioOutput/#1/item1/@"),
        QStringLiteral(">files/%1/config/inspection/gpioOutput/#2/item2/@"),
        QStringLiteral(">files/%1/config/inspection/gpioOutput/#3/item3/@"),
        QStringLiteral(">files/%1/action/roltrakremotesync/@"),
        QStringLiteral("files/%1/misc/inspection_menus/@"),
        QStringLiteral(">files/%1/config/inspection/lockSetup/@"),
        QStringLiteral(">files/%1/config/inspection/shortMenu/@"),
    };
    return filled(head, {fileId}) + menuReport(fileId) + filled(tail, {fileId});
}
