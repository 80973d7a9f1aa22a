/*
 * Checks the lists that MenuBuilder makes for the geometry, encoder, measures and preferences
 * pages of one open file. Geometry, encoder and measures entries are relative to the file named in
 * the call, whereas preferences entries start at the first open file or at "prefs". Sizes and
 * chosen positions pin the order of entries, and categories() shows which pages were made in the
 * file and in what order. One test also puts the geometry list in a view and adds a probe while it
 * is shown.
 */
#include "commonUI/menubuilder/MenuBuilder.h"

#include "commonUI/ParamRowsKit.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "param/leaf/MenuCategory.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

using zor::config::test::OpenFile;
using zor::param::Transaction;

namespace {

class MenuToolPagesTest : public ::testing::Test
{
protected:
    MenuToolPagesTest()
        : open(std::make_unique<OpenFile>(QStringLiteral("T"), QStringLiteral("arvixplus")))
    {
        QSettings().remove(QStringLiteral("menuStates"));
    }
    ~MenuToolPagesTest() override { QSettings().remove(QStringLiteral("menuStates")); }

    // Lists the categories in the order of misc's children. It needs the file to be open, so it
    // cannot be called after open.reset().
    QStringList categories()
    {
        Transaction guard;
        QStringList names;
        for (zor::param::Param* child : open->file->misc().children())
            if (dynamic_cast<zor::param::MenuCategory*>(child))
                names << child->objectName();
        return names;
    }

    // Held by pointer so that a test can close the file before the fixture ends.
    std::unique_ptr<OpenFile> open;
};

QStringList geometryPages(const QAbstractItemModel* model)
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 0).data().toString();
    return rows;
}

} // namespace

TEST_F(MenuToolPagesTest, geometryListsSixProbePositionsThenTheEncodingAreaOnEveryCall)
{
    const QStringList entries = MenuBuilder::menuGeometry("T");
    // Six probes with a page and six rows each make 42 entries, and the encoding area adds a page
    // and three rows. Probe n therefore starts at 7 * n, which puts the last one at 35.
    ASSERT_EQ(entries.size(), 46);
    EXPECT_EQ(entries.at(0), "misc/geometry_wedge0/@");
    EXPECT_EQ(entries.at(1), ">config/probes/#0/wedgePos/masterProbeName/@");
    EXPECT_EQ(entries.at(35), "misc/geometry_wedge5/@");
    EXPECT_EQ(entries.at(41), ">config/probes/#5/wedgePos/probeCenterSpacing/@");
    EXPECT_EQ(entries.at(42), "misc/geometry_encarea/@");
    EXPECT_EQ(entries.at(45), ">config/encoders/encodingAreaRotation/@");
    EXPECT_EQ(MenuBuilder::menuGeometry("T"), entries);
    // The encoding area's category is made first although its page is listed last. The second
    // menuGeometry call has added no further category.
    EXPECT_EQ(categories(), (QStringList{"geometry_encarea", "geometry_wedge0", "geometry_wedge1", "geometry_wedge2",
                                         "geometry_wedge3", "geometry_wedge4", "geometry_wedge5"}));
    Transaction guard;
    auto* last = dynamic_cast<zor::param::MenuCategory*>(open->file->misc().findChild("geometry_wedge5"));
    ASSERT_NE(last, nullptr);
    // Titles count from 1 while names and paths count from 0.
    EXPECT_EQ(last->title(), "Probe/Wedge 6");
}

TEST_F(MenuToolPagesTest, geometryShowsOnePagePerProbeAndFollowsANewProbe)
{
    zor::config::Config& config = open->file->config();
    zor::config::test::setUp(config, {"config::Probe1d"}, {"config::SScan"});
    {
        // The encoding area is shown only for an encoded set-up.
        Transaction guard;
        config.encoders().setup.setValue(zor::config::EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AXIS_ONLY));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ParamTreeView view(nullptr, QStringLiteral("geometryTree"));
    view.setParams(MenuBuilder::menuGeometry("T"));
    // The file itself is the root here, because the geometry entries begin with "misc/" or
    // "config/" and not with "files/".
    view.setRoot(open->file, true);
    view.show();
    zor::commonui::test::processEvents();
    // The list has pages for six probes, but only the one that exists is shown.
    EXPECT_EQ(geometryPages(view.model()), (QStringList{"Probe/Wedge 1", "Encoding Area"}))
        << geometryPages(view.model()).join(QLatin1Char(44)).toStdString();
    {
        Transaction guard;
        // setParams is not called again. The entries for "#1" are already in the list and gain
        // their page once the second probe exists.
        config.probes().addNamedChild(QStringLiteral("second"), QStringLiteral("config::Probe1d"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    zor::commonui::test::processEvents();
    EXPECT_EQ(geometryPages(view.model()), (QStringList{"Probe/Wedge 1", "Probe/Wedge 2", "Encoding Area"}))
        << geometryPages(view.model()).join(QLatin1Char(44)).toStdString();
}

TEST_F(MenuToolPagesTest, encoderListHoldsTheScanAxisResetOnlyForBothAxes)
{
    for (int setup : {0, 1, 2}) {
        {
            Transaction guard;
            open->file->config().encoders().setup.setValue(
                zor::config::EncoderSetupValue(zor::enums::Encoder::Setup::E(setup)));
            guard.validateAndCommitOrCancel();
        }
        QStringList entries = MenuBuilder::menuEncoder("T");
        {
            Transaction guard;
            // Confirms that the commit took effect. A cancelled change would otherwise leave the
            // old set-up and make the size check below misleading.
            ASSERT_EQ(int(open->file->config().encoders().setup.get().value()), setup);
        }
        ASSERT_EQ(entries.size(), setup == 2 ? 33 : 32) << setup;
        EXPECT_EQ(entries.at(7) == "action/encscanposreset/@", setup == 2) << setup;
        // Taking out the reset entry, present only for set-up 2, brings the 33 entries back to the
        // positions of the 32-entry lists, so the same checks serve all three.
        if (setup == 2)
            entries.removeAt(7);
        EXPECT_EQ(entries.at(0), "config/encoders/setup/@");
        EXPECT_EQ(entries.at(9), "misc/encoder_scanaxis/@");
        EXPECT_EQ(entries.at(10), ">config/encoders/scanAxis/axisName/@");
        EXPECT_EQ(entries.at(19), "misc/encoder_indexaxis/@");
        EXPECT_EQ(entries.at(28), ">config/encoders/indexAxis/invert/@");
        EXPECT_EQ(entries.at(31), ">config/inspection/encodingSpeedPhysicMax/@");
    }
    EXPECT_EQ(categories(), (QStringList{"encoder_scanaxis", "encoder_indexaxis", "encoder_stats"}));
    // An unknown file id gives an empty list here, whereas menuPreferences throws when there is no
    // file.
    EXPECT_TRUE(MenuBuilder::menuEncoder("nofile").isEmpty());
}

TEST_F(MenuToolPagesTest, measuresAndPreferencesListTheirRowsAndPreferencesNeedAFile)
{
    const QStringList measures = MenuBuilder::menuMeasures("T");
    ASSERT_EQ(measures.size(), 9);
    EXPECT_EQ(measures.at(2), "misc/measures_annotations/@");
    EXPECT_EQ(measures.at(8), ">config/inspection/annotationOptions/tableSize/@");

    const QStringList preferences = MenuBuilder::menuPreferences();
    ASSERT_EQ(preferences.size(), 22);
    for (const QString& entry : preferences) {
        // The row marker is removed first, so that pages and rows can be tested against the same
        // two roots.
        const QString path = entry.startsWith('>') ? entry.mid(1) : entry;
        EXPECT_TRUE(path.startsWith("files/#0/") || path.startsWith("prefs/")) << entry.toStdString();
    }
    EXPECT_EQ(preferences.at(9), "files/#0/misc/preference_system/@");
    EXPECT_EQ(preferences.at(11), ">prefs/unitSystem/@");
    // The preference categories turn up in this file's misc, so "files/#0" leads to the fixture's
    // file.
    EXPECT_EQ(categories(), (QStringList{"measures_annotations", "preference_display", "preference_system",
                                         "preference_network", "preference_support"}));
    // Closes the fixture's file, so "#0" has nothing left to lead to. This has to come last, as
    // the checks above still need the file.
    open.reset();
    EXPECT_THROW(MenuBuilder::menuPreferences(), zor::Exception);
}
