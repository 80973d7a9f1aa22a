/*
 * Checks a recorded sample file by loading it into a fresh fixture for each test and comparing
 * what it holds with expected values. The tests cover the set-up, the stored frames, the session
 * layout and the echoes of the sample's holes. Parameters are read while a Transaction lives, and
 * frames come from the file's storage as raw blocks. Layouts are compared through a canonical text
 * form, because their XML varies from one process and one read to the next. The hole positions and
 * the standard layout come from SampleMaker, so a change there needs a matching recording.
 */
#include "sample/SampleMaker.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "hcl/ScanBlock.h"
#include "hcl/ScanHeader.h"
#include "layout/doc/HLayoutDoc.h"
#include "param/Transaction.h"
#include "storage/Storage.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <cmath>

#include <gtest/gtest.h>

using namespace zor;
using config::test::OpenFile;
using param::Transaction;

namespace {

QString sampleData()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi"));
}

// The data file the build recorded, opened as the program opens a data file.
class SampleFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing file is reported
        // once, with its path, instead of as a series of wrong values.
        ASSERT_TRUE(QFile::exists(sampleData())) << sampleData().toStdString();
        open.file->load(sampleData(), true);
    }

    config::Config& config() const { return open.file->config(); }

    const OpenFile open{QStringLiteral("sample"), QString()};
};

// Gives the view types of the first sheet in sorted order, so that two sheets compare equal
// whatever the order of their views. The document must hold at least one window with one sheet.
QList<int> subTypesOf(const HLayoutDoc& doc)
{
    QList<int> types;
    for (const StViewInfo* view : doc.windows.at(0).at(0).views)
        types.append(view->subType);
    std::sort(types.begin(), types.end());
    return types;
}

// A layout's XML as one line per element, attributes sorted and ids numbered in order of appearance: the writer
// orders attributes as the process's hash seed falls, and every read of a layout gives its cursors fresh ids.
void sampleCanonical(const QDomElement& element, QHash<QString, int>& ids, QStringList& lines, int depth)
{
    // These attributes share one numbering, so a reference gets the same number as the id it
    // points to, and a link to the wrong element still shows as a difference.
    static const QStringList idKeys = {QStringLiteral("id"), QStringLiteral("datacursor"), QStringLiteral("reference"),
                                       QStringLiteral("cursoridA"), QStringLiteral("cursoridB")};
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i) {
        const QDomAttr a = map.item(i).toAttr();
        attributes.append(a.name());
    }
    // Sorting has to come before the numbering below: ids are numbered as they are met, so an
    // unsorted walk would give the same layout different numbers.
    attributes.sort();
    QString line = QString(depth, QLatin1Char(' ')) + element.tagName();
    for (const QString& name : attributes) {
        QString value = element.attribute(name);
        if (idKeys.contains(name)) {
            // The first id met becomes 0, the next new one 1, and a repeated one keeps its number.
            // Ids x, y, x therefore read 0, 1, 0.
            if (!ids.contains(value))
                ids.insert(value, ids.size());
            value = QString::number(ids.value(value));
        }
        line += QLatin1Char(' ') + name + QLatin1Char('=') + value;
    }
    lines.append(line);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        sampleCanonical(child, ids, lines, depth + 1);
}

std::string canonicalLayout(const QByteArray& layout)
{
    // Input that can't be parsed gives a fixed text, which differs from the lines of any parsed
    // layout.
    QDomDocument document;
    if (!document.setContent(layout))
        return "not XML";
    QHash<QString, int> ids;
    QStringList lines;
    sampleCanonical(document.documentElement(), ids, lines, 0);
    return lines.join(QLatin1Char('\n')).toStdString();
}

int subTypeOfDefault(const char* file)
{
    HLayoutDoc doc;
    doc.load(QStringLiteral(":/default_view_layouts/") + QLatin1String(file));
    return doc.windows.at(0).at(0).views.at(0)->subType;
}

} // namespace

TEST_F(SampleFileTest, opensAsAnAnalysisFileOfTheSectorialSetUpOnThePlate)
{
    EXPECT_TRUE(open.file->isAnalysis());
    Transaction guard;
    // The count is asserted, not just expected, because the next line indexes the first probe.
    ASSERT_EQ(config().probes().children().size(), 1);
    const config::Probe* probe = config().probes()[0];
    EXPECT_EQ(probe->typeName(), QStringLiteral("config::Probe1d"));
    EXPECT_EQ(probe->nbElementsDim1->get().value(), 64u);
    EXPECT_NEAR(probe->elementPitchDim1->get().value(), 0.6, 1e-9);
    EXPECT_NEAR(probe->frequency.get().value(), 5000000, 1e-3);
    EXPECT_EQ(int(probe->wedge()->type.get().value()), int(enums::Wedge::Type::ANGULAR));

    ASSERT_EQ(config().scans().children().size(), 1);
    // The cast gives null for a scan of another kind, and the assertion after it stops the test
    // before the pointer is used.
    const auto* scan = dynamic_cast<const config::SScan*>(config().scans()[0]);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->probeNameTx.get().value(), probe->objectName());
    EXPECT_NEAR(scan->startAngle.get().value(), 40, 1e-9);
    EXPECT_NEAR(scan->stopAngleUser.get().value(), 70, 1e-9);
    EXPECT_NEAR(scan->angularResolution.get().value(), 1, 1e-9);
    // Both end angles carry a beam: (70 - 40) / 1 + 1 = 31.
    EXPECT_EQ(scan->beamQty.get().value(), 31u);
    EXPECT_EQ(scan->samplesPerBeam.get().value(), 1024u);

    const config::EncodersConfig& encoders = config().encoders();
    EXPECT_EQ(int(encoders.setup.get().value()), int(enums::Encoder::Setup::SCAN_AXIS_ONLY));
    EXPECT_NEAR(encoders.scanAxis.start.get().value(), 0, 1e-9);
    EXPECT_NEAR(encoders.scanAxis.step.get().value(), 1, 1e-9);
    EXPECT_NEAR(encoders.scanAxis.distance.get().value(), 300, 1e-9);

    const config::Part& part = config().part();
    EXPECT_EQ(int(part.partGeometry.get().value()), int(enums::Part::Geometry::PLATE));
    EXPECT_EQ(part.material.get().value(), QStringLiteral("Steel"));
    EXPECT_NEAR(part.thickness.get().value(), 25, 1e-9);
}

TEST_F(SampleFileTest, holdsOneFrameAtEachEncoderStepAndTheFramesShowEchoesThatDiffer)
{
    Transaction guard;
    const unsigned steps = config().encoders().scanAxis.frameQty.get().value();
    EXPECT_GE(steps, 300u);
    const Storage& stored = open.file->storage();
    ASSERT_EQ(stored.frameCount(), int(steps));
    // Sorted because only the range matters here. With 301 steps the ids must run from 0 to 300,
    // which together with the count leaves no gap between distinct ids.
    QList<quint64> ids = stored.frameIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.first(), 0u);
    EXPECT_EQ(ids.last(), quint64(steps - 1));

    // The A-scans (past the header, which numbers every frame) come from the emulator's recorded holes.
    QSet<QByteArray> payloads;
    const int size = stored.readFrame(0).size();
    // The 31 beams hold the scan's buckets: one of every sub-sampling ratio of its 1024 digitised samples.
    const auto* scan = static_cast<const config::Scan*>(config().scans()[0]);
    const unsigned buckets = scan->bucketsPerBeam.get().value();
    const unsigned ratio = scan->subSampling.get().value();
    EXPECT_EQ(buckets * ratio, 1024u);
    EXPECT_EQ(quint64(size), hcl::ScanHeader::blockSize(31, 1024, ratio - 1));
    // The same size worked out by hand, at two bytes a sample. With a ratio of 4, for instance, a
    // beam holds 256 buckets and takes its header plus 512 bytes.
    EXPECT_EQ(quint64(size), quint64(hcl::ScanHeader::size) + 31 * (hcl::ScanHeader::beamHeaderSize + 2 * buckets));
    for (quint64 id : ids) {
        const Storage::Frame frame = stored.readFrame(id);
        ASSERT_EQ(frame.size(), size) << id;
        // Without the cut, the frame number in the header would make each payload unique and the
        // check after the loop would pass even for identical echoes.
        payloads.insert(frame.toByteArray().mid(hcl::ScanHeader::size));
    }
    EXPECT_GT(payloads.size(), 1);
}

TEST_F(SampleFileTest, storesTheStandardSectorialAScanAndCScanLayoutAsItsSessionLayout)
{
    QByteArray stored;
    {
        // The guard covers just the read; the comparisons below work on the test's own byte array.
        Transaction guard;
        stored = open.file->sessionLayout().get();
    }
    EXPECT_EQ(canonicalLayout(stored), canonicalLayout(sample::SampleMaker::standardSessionLayout()));
    HLayoutDoc doc;
    doc.loadFromByteArray(stored);
    // The lookups at window 0, sheet 0 below depend on this.
    ASSERT_TRUE(doc.isSingleSheet());
    EXPECT_EQ(doc.windows.at(0).at(0).name, QStringLiteral("Sheet 1")) << "the tab shows a name";
    QList<int> views = {subTypeOfDefault("1PAV.xml"), subTypeOfDefault("1AH.xml"), subTypeOfDefault("1CSCANH.xml")};
    std::sort(views.begin(), views.end());
    EXPECT_EQ(subTypesOf(doc), views);
}

TEST_F(SampleFileTest, everyFrameShowsEachHoleOnItsBeamAtItsPathAndItsDepthInThePlate)
{
    Transaction guard;
    const auto* scan = static_cast<const config::Scan*>(config().scans()[0]);
    const double perMm = scan->samplesPerMm.get().value();
    const double start = scan->startPath.get().value();
    const int buckets = int(scan->bucketsPerBeam.get().value());
    const Storage& stored = open.file->storage();
    QList<quint64> ids = stored.frameIds();
    std::sort(ids.begin(), ids.end());
    ASSERT_FALSE(ids.isEmpty());
    // Three frames stand for the recording: of 301 ids, those at indexes 0, 150 and 300.
    for (quint64 id : {ids.first(), ids.at(ids.size() / 2), ids.last()}) {
        // Kept in a named variable because the block is built on a pointer into these bytes, which
        // must stay alive while samples are read.
        const QByteArray frame = stored.readFrame(id).toByteArray();
        const hcl::ScanBlock block(reinterpret_cast<const uchar*>(frame.constData()));
        ASSERT_EQ(int(block.samplesPerBeam()), buckets);
        for (const sample::SampleMaker::Hole& hole : sample::SampleMaker::holes()) {
            SCOPED_TRACE(testing::Message() << "frame " << id << " hole on beam " << hole.beam);
            int peak = 0;
            // The strict comparison keeps the earliest of equally high samples.
            for (int k = 1; k < buckets; ++k)
                if (block.sample(quint32(hole.beam), quint32(k)) > block.sample(quint32(hole.beam), quint32(peak)))
                    peak = k;
            // Turns a sound path into a bucket index, give or take one bucket. With a start of 10
            // mm and 5 samples per mm, a hole at 30 mm would peak at bucket 100.
            EXPECT_NEAR(peak, (hole.pathMm - start) * perMm, 1.0);
            // About 80 % of full screen height (16376).
            EXPECT_NEAR(block.sample(quint32(hole.beam), quint32(peak)), 0.8 * 16376, 0.1 * 16376);
            // Away from the holes the beam is quiet.
            EXPECT_LT(block.sample(quint32(hole.beam), quint32((peak + buckets / 2) % buckets)), 0.1 * 16376);
        }
    }
    // The holes lie inside the 25 mm plate (depth along the beam's refracted angle), the first nearer the surface.
    QList<double> depths;
    for (const sample::SampleMaker::Hole& hole : sample::SampleMaker::holes()) {
        // Beam n leaves at 40 + n degrees from the vertical, as the scan starts at 40 with a step
        // of 1. A 20 mm path on beam 20, at 60 degrees, would lie 10 mm deep.
        depths.append(hole.pathMm * std::cos((40.0 + hole.beam) * M_PI / 180.0));
    }
    ASSERT_EQ(depths.size(), 2);
    EXPECT_GT(depths.at(0), 1.0);
    EXPECT_LT(depths.at(0), depths.at(1));
    EXPECT_LT(depths.at(1), 25.0);
}
