// The configuration document: the row forms on a small fixed tree (golden bytes), the sections on the sample.
#include "hreports/csv/ConfigCSVDoc.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "hreports/csv/CSVTestKit.h"
#include "param/ParamList.h"
#include "param/Transaction.h"
#include "param/leaf/LeafInput.h"
#include "param/value/MeasuredTypes.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <algorithm>

#include <gtest/gtest.h>

using namespace zor;
using csv::test::fileBytes;

namespace {

// Checks the CSV export of a configuration at two levels. One test builds a small parameter tree
// by hand and passes it straight to writeParam(), so just its rows reach the file. The others load
// the sample, run a whole exportToFile() and look at the section titles, their numbering, or the
// complete bytes against a stored copy. Parameters are built, changed and read inside a
// param::Transaction, and a change is committed before the export that should show it.
class ConfigCSVDocTest : public csv::test::SampleFixture
{
protected:
    // A scan index of -1 exports all scans, 0 or more the one at that position. A failed export is
    // reported with EXPECT, since gtest's ASSERT macros need a function that returns void.
    QByteArray exported(int scanIndex, const char* name = "config.csv")
    {
        config::ConfigCSVDoc doc(nullptr, scanIndex);
        doc.setFileId(fileId());
        EXPECT_TRUE(doc.exportToFile(path(name)));
        return csv::test::rowsAfterHeader(fileBytes(path(name)));
    }
};

// Needs rows without the file header, because header rows such as "#Zentrel version" start with
// '#' too and would count as titles.
QList<QByteArray> titleRows(const QByteArray& rows)
{
    QList<QByteArray> titles;
    for (const QByteArray& line : rows.split('\n'))
        if (line.startsWith('#'))
            titles.append(line);
    return titles;
}

} // namespace

// Leaves: name, value, unit; a measured value, whose value has no text, its name and contents string (value and
// unit in one cell); disabled and locked leaves,
// single-child groups and their children left out; groups titled by the last part of their name, without "List of ",
// and their path repeated in front of every row below them.
TEST(ConfigCSVDocRowsTest, everyRowFormOfASmallFixedTree)
{
    param::Param root(nullptr, QStringLiteral("root"));
    QTemporaryDir dir;
    // QSaveFile collects its output in a temporary file; the target name has no content to read
    // until commit() below.
    QSaveFile file(dir.filePath(QStringLiteral("rows.csv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The output is set by hand and exportToFile() is not called, so neither header nor section
    // titles are mixed into the rows.
    config::ConfigCSVDoc doc(nullptr, -1);
    doc.setOutput(&file);
    {
        // The braces end this transaction before the one around writeParam() begins, so the rows
        // are written from committed values.
        param::Transaction guard;
        auto* gain =
            new param::LeafInput<BaseType<unsigned int>>(&root, QStringLiteral("buckets"), BaseType<unsigned int>(512));
        gain->setUiName(QStringLiteral("Buckets"));
        auto* thickness =
            new param::LeafInput<datatype::Length>(&root, QStringLiteral("thickness"), datatype::Length(25.0));
        thickness->setUiName(QStringLiteral("Thickness"));
        // A comma in a name puts the name between backslashes. The value "a,b" of the model leaf
        // further down is written without them.
        auto* on = new param::LeafInput<BaseType<bool>>(&root, QStringLiteral("on"), BaseType<bool>(true));
        on->setUiName(QStringLiteral("Active, both sides"));
        auto* locked = new param::LeafInput<BaseType<int>>(&root, QStringLiteral("locked"), BaseType<int>(1));
        locked->setLockState(param::Param::LOCKED);
        auto* single = new param::Param(&root, QStringLiteral("single"));
        // The row "root,alone,3," must not appear either: leaving out the group does not move its
        // child up to the root.
        new param::LeafInput<BaseType<int>>(single, QStringLiteral("alone"), BaseType<int>(3));
        auto* group = new param::Param(&root, QStringLiteral("wedges"));
        group->setUiName(QStringLiteral("List of Wedges"));
        new param::LeafInput<BaseType<int>>(group, QStringLiteral("first"), BaseType<int>(1));
        new param::LeafInput<BaseType<int>>(group, QStringLiteral("second"), BaseType<int>(2));
        // The list has one child as well, yet it keeps its row: the single-child rule seen on the
        // group above does not reach a ParamList.
        auto* list = new param::ParamList(&root, QStringLiteral("probes"));
        auto* probe = new param::Param(list, QStringLiteral("probe1"));
        probe->setUiName(QStringLiteral("zor::config::Probe1d"));
        new param::LeafInput<BaseType<int>>(probe, QStringLiteral("elements"), BaseType<int>(64));
        auto* outer = new param::Param(probe, QStringLiteral("outer"));
        outer->setUiName(QStringLiteral("Outer"));
        auto* x = new param::LeafInput<BaseType<QString>>(outer, QStringLiteral("model"),
                                                          BaseType<QString>(QStringLiteral("a,b")));
        x->setUiName(QStringLiteral("Model"));
        // A zero is a value like the others and still gets its row.
        new param::LeafInput<BaseType<int>>(outer, QStringLiteral("count"), BaseType<int>(0));
        guard.validateAndCommitOrCancel();
    }
    {
        param::Transaction guard;
        // The empty prefix makes the root's own name the first cell of every row.
        doc.writeParam(&root, QString());
    }
    ASSERT_TRUE(file.commit());
    const QByteArray rows = fileBytes(dir.filePath(QStringLiteral("rows.csv")));
    // A group's row ends after its name. A leaf's row ends with a comma when the unit is empty, as
    // in "Buckets,512,", while the measured thickness has no cell after "25.00 mm".
    EXPECT_EQ(rows, "root\n"
                    "root,Buckets,512,\n"
                    "root,Thickness,25.00 mm\n"

                    "root,\\Active, both sides\\,true,\n"
                    "root,Wedges\n"
                    "root,Wedges,first,1,\n"
                    "root,Wedges,second,2,\n"
                    "root,probes (Params)\n"
                    "root,probes (Params),Probe1d\n"
                    "root,probes (Params),Probe1d,elements,64,\n"
                    "root,probes (Params),Probe1d,Outer\n"
                    "root,probes (Params),Probe1d,Outer,Model,a,b,\n"
                    "root,probes (Params),Probe1d,Outer,count,0,\n")
        << rows.constData();
}

TEST_F(ConfigCSVDocTest, theSampleGivesItsSectionsInOrderAndEndsWithAnEmptyLine)
{
    const QByteArray rows = exported(-1);
    EXPECT_EQ(titleRows(rows), (QList<QByteArray>{
                                   "#The inspection section contains general information about the inspection",
                                   "#The material section contains information about the inspected material",
                                   "#The probe section contains informations about the probes used for the inspection.",
                                   "#Information about the probe #1",
                                   "#Information about the wedge #1 associated with the probe #1",
                                   "#Information about the scan #1",
                               }));
    // The leading line break ties the match to the start of a row.
    EXPECT_NE(rows.indexOf("\nMaterial,Steel,"), -1) << rows.left(2000).constData();
    // The first line break ends the last row, the second is the empty line.
    EXPECT_TRUE(rows.endsWith("\n\n"));
    // Rows under every section but the probe section's own title.
    for (const QByteArray& title : titleRows(rows)) {
        // This title is followed directly by the title of probe #1, so it has no rows of its own.
        if (title.startsWith("#The probe section"))
            continue;
        // Skips the title and its line break to reach the first byte of the next row. Searching
        // with the line break keeps a title from matching the start of a longer one, such as #1 in
        // #10.
        const int at = rows.indexOf(title + '\n') + title.size() + 1;
        EXPECT_FALSE(rows.mid(at).startsWith('#')) << title.constData();
    }
}

TEST_F(ConfigCSVDocTest, probesAreNumberedOneThreeFiveAndOneScanCanBeChosen)
{
    {
        param::Transaction guard;
        config::Config& config = open.file->config();
        config.probes().addNamedChild(QStringLiteral("second"), QStringLiteral("config::Probe1d"));
        config.scans().addNamedChild(QStringLiteral("scan2"), QStringLiteral("config::SScan"));
        guard.validateAndCommitOrCancel();
    }
    QList<QByteArray> titles = titleRows(exported(-1));
    // The probe at position i is numbered 2i + 1, so the second one is #3 and no #2 exists. Scans
    // are numbered i + 1.
    EXPECT_TRUE(titles.contains("#Information about the probe #3")) << titles.join('\n').constData();
    EXPECT_FALSE(titles.contains("#Information about the probe #2"));
    EXPECT_TRUE(titles.contains("#Information about the scan #2"));
    // Scan index 1 keeps its number 2 although it is the one scan exported.
    titles = titleRows(exported(1, "second.csv"));
    EXPECT_TRUE(titles.contains("#Information about the scan #2"));
    EXPECT_FALSE(titles.contains("#Information about the scan #1"));
}

// The whole file of the sample, byte for byte, against the checked copy.
TEST_F(ConfigCSVDocTest, theSampleGivesTheCheckedFileByteForByte)
{
    // Does not go through exported(), which would cut off the header that is compared here too.
    config::ConfigCSVDoc doc(nullptr, -1);
    doc.setFileId(fileId());
    ASSERT_TRUE(doc.exportToFile(path("plate.csv")));
    const QByteArray written = fileBytes(path("plate.csv"));
    QByteArray expected = fileBytes(QStringLiteral(ZOR_CSV_FIXTURE_DIR "/plate-configuration.csv"));
    ASSERT_FALSE(expected.isEmpty());
    // The program's version, and the device the file was opened with, named after the open file.
    QString device;
    {
        param::Transaction guard;
        device = dynamic_cast<param::Leaf*>(open.file->config().inspection()[QStringLiteral("device")])->toString();
    }
    // The placeholders are filled in on the expected side, so the written bytes are compared
    // untouched.
    expected.replace("#Zentrel version,@VERSION@\n",
                     "#Zentrel version," + QCoreApplication::applicationVersion().toUtf8() + '\n');
    expected.replace("\ndevice,@DEVICE@,\n", "\ndevice," + device.toUtf8() + ",\n");
    if (written != expected) {
        const QList<QByteArray> got = written.split('\n');
        const QList<QByteArray> want = expected.split('\n');
        // Runs to the longer of the two; value() gives an empty line past the end of the shorter.
        // It stops at the first difference, as one inserted line would make all later ones differ.
        for (int i = 0; i < std::max(got.size(), want.size()); ++i) {
            const QByteArray a = got.value(i);
            const QByteArray b = want.value(i);
            EXPECT_EQ(a, b) << "line " << i + 1;
            if (a != b)
                break;
        }
        // Catches what the loop cannot: a missing empty line at the end compares equal to the
        // empty value past the end, and just the counts differ.
        EXPECT_EQ(got.size(), want.size());
    }
}
