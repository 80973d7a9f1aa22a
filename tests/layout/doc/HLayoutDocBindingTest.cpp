#include "layout/doc/HLayoutDoc.h"

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "param/Transaction.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using zor::config::test::OpenFile;

// A layout of one sheet whose views show the scans of these types (Scan::Type::E values), one view each, and a
// 3D view without scan.
HLayoutDoc layoutOfScans(const QList<int>& scanTypes)
{
    HLayoutDoc doc;
    doc.type = HLayoutDoc::MultiScanLayout;
    HLayoutDoc::ConfigFile entry;
    entry.scanCount = scanTypes.size();
    for (int i = 0; i < scanTypes.size(); ++i)
        entry.scanTypes.insert(i, scanTypes[i]);
    doc.configFiles.append(entry);
    HLayoutDoc::Sheet sheet;
    for (int i = 0; i < scanTypes.size(); ++i) {
        auto* view = new StViewInfo;
        view->className = QStringLiteral("HViewFrame");
        view->scanId = i;
        sheet.views.append(view);
    }
    auto* model = new StViewInfo;
    model->className = QStringLiteral("LayoutItemModel3D");
    model->scanId = -1;
    sheet.views.append(model);
    doc.windows.append(HLayoutDoc::Window{sheet});
    return doc;
}

QList<int> scanIds(const HLayoutDoc& doc)
{
    QList<int> ids;
    for (const StViewInfo* view : doc.windows[0][0].views)
        ids.append(view->scanId);
    return ids;
}

class RemapScanIdsTest : public ::testing::Test
{
protected:
    void setScans(const QStringList& classes)
    {
        zor::config::test::setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, classes);
    }
    OpenFile open{QStringLiteral("remap"), QString()};
};

TEST_F(RemapScanIdsTest, matchesScansByKindInOrder)
{
    setScans({QStringLiteral("config::TOFD"), QStringLiteral("config::LScan")});
    HLayoutDoc doc = layoutOfScans({0, 3});
    ASSERT_TRUE(doc.remapScanIds(0, &open.file->config()));
    EXPECT_EQ(scanIds(doc), (QList<int>{1, 0, 0}));
    EXPECT_EQ(doc.configFiles[0].scanTypes, (QHash<int, int>{{0, 3}, {1, 1}}));
}

TEST_F(RemapScanIdsTest, refusesScansOfOtherKindsAndChangesNothing)
{
    setScans({QStringLiteral("config::SScan"), QStringLiteral("config::Conventional")});
    HLayoutDoc doc = layoutOfScans({0, 1});
    EXPECT_FALSE(doc.remapScanIds(0, &open.file->config()));
    EXPECT_EQ(scanIds(doc), (QList<int>{0, 1, -1}));
}

TEST_F(RemapScanIdsTest, refusesAnotherNumberOfScansAtOnce)
{
    setScans({QStringLiteral("config::SScan"), QStringLiteral("config::SScan"), QStringLiteral("config::SScan")});
    HLayoutDoc doc = layoutOfScans({0, 0});
    EXPECT_FALSE(doc.remapScanIds(0, &open.file->config()));
    EXPECT_EQ(doc.configFiles[0].scanTypes.size(), 2);
    EXPECT_FALSE(doc.remapScanIds(3, &open.file->config()));
}

TEST_F(RemapScanIdsTest, sectorialAndLinearShareOneQueue)
{
    setScans({QStringLiteral("config::LScan"), QStringLiteral("config::Conventional")});
    HLayoutDoc doc = layoutOfScans({2, 0});
    ASSERT_TRUE(doc.remapScanIds(0, &open.file->config()));
    EXPECT_EQ(scanIds(doc), (QList<int>{1, 0, 0}));
    EXPECT_EQ(doc.configFiles[0].scanTypes, (QHash<int, int>{{0, 1}, {1, 2}}));
}

TEST(BindConfigFilesTest, laterOpenFileOfTheSamePathNamesTheEntry)
{
    OpenFile a(QStringLiteral("bindA"), QString());
    OpenFile b(QStringLiteral("bindB"), QString());
    OpenFile other(QStringLiteral("bindC"), QString());
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("same.zudav"));
    {
        zor::param::Transaction guard;
        a.file->setValue(QFileInfo(path));
        b.file->setValue(QFileInfo(path));
        other.file->setValue(QFileInfo(QStringLiteral("/elsewhere/other.zudav")));
        guard.validateAndCommitOrCancel();
    }
    HLayoutDoc doc;
    doc.type = HLayoutDoc::WorkspaceLayout;
    HLayoutDoc::ConfigFile relative;
    relative.file = QStringLiteral("same.zudav");
    HLayoutDoc::ConfigFile unmatched;
    unmatched.file = QStringLiteral("/nowhere.zudav");
    unmatched.name = QStringLiteral("kept");
    doc.configFiles = {relative, unmatched};
    HLayoutDoc::Sheet sheet;
    for (int configId : {0, 1, -1}) {
        auto* view = new StViewInfo;
        view->configId = configId;
        view->configName = QStringLiteral("before");
        sheet.views.append(view);
    }
    doc.windows.append(HLayoutDoc::Window{sheet});
    doc.bindConfigFiles();
    EXPECT_EQ(doc.configFiles[0].name, QStringLiteral("bindB"));
    EXPECT_EQ(doc.configFiles[1].name, QStringLiteral("kept"));
    const auto& views = doc.windows[0][0].views;
    EXPECT_EQ(views[0]->configName, QStringLiteral("bindB"));
    EXPECT_EQ(views[1]->configName, QStringLiteral("kept"));
    EXPECT_EQ(views[2]->configName, QStringLiteral("before"));
}

} // namespace
