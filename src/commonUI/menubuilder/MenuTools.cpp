/*
 * Builds the menus for probe geometry, encoders, measurements and preferences. Each method creates
 * its pages with addCategory and then returns the paths in display order, a page header first and
 * its rows after it with a leading '>'. The first three work for a given file and return paths
 * without the "files/" prefix, while the preferences use full paths into the default file and the
 * "prefs" branch. Only the encoder menu reads the current settings, because one of its entries
 * depends on the encoder setup.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

namespace {

// The page of one probe position, filled with the position for each of the six.
const QStringList& geometryTemplate()
{
    // %1 occurs in the page id and in the probe index, so both follow the same zero-based
    // position. Position 2 gives "misc/geometry_wedge2/@" and rows below
    // "config/probes/#2/wedgePos/".
    static const QStringList entries{
        QStringLiteral("misc/geometry_wedge%1/@"),
        QStringLiteral(">config/probes/#%1/wedgePos/masterProbeName/@"),
        QStringLiteral(">config/probes/#%1/wedgePos/indexOffset/@"),
        QStringLiteral(">config/probes/#%1/wedgePos/scanOffset/@"),
        QStringLiteral(">config/probes/#%1/wedgePos/rotationZ/@"),
        QStringLiteral(">config/probes/#%1/wedgePos/slavePositionMode/@"),
        QStringLiteral(">config/probes/#%1/wedgePos/probeCenterSpacing/@"),
    };
    return entries;
}

// Shared by the loop that creates the pages and the one that lists them, so that each listed page
// has its category.
constexpr int geometryPositions = 6;

} // namespace

QStringList MenuBuilder::menuGeometry(const QString& fileId)
{
    zor::param::Transaction guard;
    addCategory(fileId, QStringLiteral("geometry_encarea"), QStringLiteral("Encoding Area"), true);
    // The title counts from one and the id from zero: n = 1 makes "geometry_wedge0" with the title
    // "Probe/Wedge 1", which matches the first pass of the listing loop.
    for (int n = 1; n <= geometryPositions; ++n)
        addCategory(fileId, QStringLiteral("geometry_wedge%1").arg(n - 1), QStringLiteral("Probe/Wedge %1").arg(n),
                    true);
    QStringList entries;
    // Six positions of seven entries each make 42, and the encoding area adds four.
    entries.reserve(46);
    // Every position is listed: a position without a probe resolves to nothing and its page stays hidden.
    for (int n = 0; n < geometryPositions; ++n)
        entries << filled(geometryTemplate(), {QString::number(n)});
    // Created first but listed last: the order of the returned list is independent of the order in
    // which the categories are made.
    entries << QStringLiteral("misc/geometry_encarea/@")
            << QStringLiteral(">config/encoders/encodingAreaCenterLinePosition/@")
            << QStringLiteral(">config/encoders/encodingAreaCenterLineOffset/@")
            << QStringLiteral(">config/encoders/encodingAreaRotation/@");
    return entries;
}

// Returns 32 entries, or 33 when both axes are in use. The result is an empty list if the id does
// not lead to a file object, yet the three categories have been made by then.
QStringList MenuBuilder::menuEncoder(const QString& fileId)
{
    zor::param::Transaction guard;
    addCategory(fileId, QStringLiteral("encoder_scanaxis"), QStringLiteral("Scan Axis"), true);
    addCategory(fileId, QStringLiteral("encoder_indexaxis"), QStringLiteral("Index Axis"), true);
    addCategory(fileId, QStringLiteral("encoder_stats"), QStringLiteral("Statistics"), true);
    QStringList entries;
    try {
        // Looks the file up by id from the root. A lookup that throws zor::Exception ends in the
        // handler below, and an object of another class gives null and the early return.
        auto* file =
            dynamic_cast<zor::config::File*>((*(*zor::param::System::instance())[QStringLiteral("files")])[fileId]);
        if (!file)
            return entries;
        // Read once while the list is built, so a later change of the setup shows only in a list
        // built anew.
        const bool bothAxes =
            int(file->config().encoders().setup.get().value()) == zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES;
        entries << QStringLiteral("config/encoders/setup/@") << QStringLiteral("config/inspection/maxFrameRate/@")
                << QStringLiteral("config/inspection/encoderTrigger/@") << QStringLiteral("config/encoders/name/@")
                << QStringLiteral("action/encposreset/@") << QStringLiteral("config/encoders/timedRecording/@")
                << QStringLiteral("config/encoders/recordingDuration/@");
        // Only this action depends on the setup; the pages of both axes are listed either way.
        if (bothAxes)
            entries << QStringLiteral("action/encscanposreset/@");
        entries << QStringLiteral("action/encNextIndex/@") << QStringLiteral("action/encPreviousIndex/@");
        // The settings both axes have in common, in display order. A name added here appears on
        // both pages, as in ">config/encoders/scanAxis/resolution/@" and
        // ">config/encoders/indexAxis/resolution/@".
        const char* const settings[] = {"axisName", "type", "resolution", "start", "resetPositionTo",
                                        "distance", "stop", "step",       "invert"};
        // Pairs the page header with the child of the encoders that its rows come from.
        const struct
        {
            const char* page;
            const char* axis;
        } axes[] = {{"misc/encoder_scanaxis/@", "scanAxis"}, {"misc/encoder_indexaxis/@", "indexAxis"}};
        for (const auto& axis : axes) {
            entries << QLatin1String(axis.page);
            for (const char* setting : settings)
                entries << QStringLiteral(">config/encoders/") + QLatin1String(axis.axis) + QLatin1Char('/') +
                               QLatin1String(setting) + QStringLiteral("/@");
        }
        entries << QStringLiteral("misc/encoder_stats/@") << QStringLiteral(">config/inspection/encodedFileSize/@")
                << QStringLiteral(">config/inspection/encodingSpeedPhysicMax/@");
    } catch (const zor::Exception&) {
        // No such file: the list as far as it was built.
    }
    return entries;
}

// A fixed list: fileId is used for the category alone, and the paths do not contain it.
QStringList MenuBuilder::menuMeasures(const QString& fileId)
{
    zor::param::Transaction guard;
    addCategory(fileId, QStringLiteral("measures_annotations"), QStringLiteral("Annotations"), false);
    return {
        QStringLiteral("action/entermeasurewiz/@"),
        QStringLiteral("config/inspection/encodedAxisReference/@"),
        QStringLiteral("misc/measures_annotations/@"),
        QStringLiteral(">config/inspection/annotationOptions/active/@"),
        QStringLiteral(">action/indicationconfigure/@"),
        QStringLiteral(">action/indicationadd/@"),
        QStringLiteral(">action/indicationsetnote/@"),
        QStringLiteral(">action/indicationremove/@"),
        QStringLiteral(">config/inspection/annotationOptions/tableSize/@"),
    };
}

// Takes no file id because the pages belong to the default file.
QStringList MenuBuilder::menuPreferences()
{
    zor::param::Transaction guard;
    // The categories are made under the file's real name while the paths below say "#0"; the two
    // agree as long as the default file stays first in the list.
    const QString fileId = zor::config::File::defaultFile()->objectName();
    addCategory(fileId, QStringLiteral("preference_display"), QStringLiteral("Display"), false);
    addCategory(fileId, QStringLiteral("preference_system"), QStringLiteral("System"), true);
    addCategory(fileId, QStringLiteral("preference_network"), QStringLiteral("Network"), false);
    addCategory(fileId, QStringLiteral("preference_support"), QStringLiteral("Support"), false);
    // "files/#0/" is the default file, the first of the list.
    return {
        QStringLiteral("files/#0/action/mediabrowser/@"),
        QStringLiteral("files/#0/misc/preference_display/@"),
        QStringLiteral(">prefs/autoHideMenus/@"),
        QStringLiteral(">prefs/defaultPalette/@"),
        QStringLiteral(">prefs/defaultDepthPalette/@"),
        QStringLiteral(">prefs/keepMeasBar/@"),
        QStringLiteral(">files/#0/action/activatevgaport/@"),
        QStringLiteral(">prefs/uiPalette/@"),
        QStringLiteral(">prefs/brightness/@"),
        QStringLiteral("files/#0/misc/preference_system/@"),
        QStringLiteral(">prefs/language/@"),
        QStringLiteral(">prefs/unitSystem/@"),
        QStringLiteral(">prefs/nameGeneration/@"),
        QStringLiteral(">prefs/dateFormat/@"),
        QStringLiteral(">files/#0/action/datetimedialog/@"),
        QStringLiteral("files/#0/misc/preference_network/@"),
        QStringLiteral(">prefs/remoteAccessEnabled/@"),
        QStringLiteral(">prefs/remoteAccessPassword/@"),
        QStringLiteral("files/#0/misc/preference_support/@"),
        QStringLiteral(">files/#0/action/startdeviceupdate/@"),
        QStringLiteral(">files/#0/action/supportconsole/@"),
        QStringLiteral(">files/#0/action/aboutembedded/@"),
    };
}
