/*
 * Checks the annotation table of the report in two layers. The grouped table tests draw made-up
 * columns straight through HReportMaker inside PaintedReport's paint, then read the page back as
 * words and as pixels, so that text, row fills and edges are checked on what was really drawn. The
 * annotation tests add boxes to the open file's session, switch the column preferences and follow
 * the entries from the session into columns and onto the page. Those preferences belong to the
 * System singleton, so the fixture puts them back after each test.
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportTestKit.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/AnnotationBox.h"
#include "session/Session.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

using namespace zor;
using namespace zor::report::test;

namespace {

const QColor groupGrey(128, 128, 128);
const QColor headerGrey(160, 160, 160);
const QColor cellGrey(224, 224, 224);

// A Name column without a group, then count columns in groups of three: four of them give Group0
// over three and Group1 over one. Each column has two cells, so a band has four rows: group,
// header and two of cells.
QList<AnnotationColumn> namedColumns(int count, const QString& cellText)
{
    QList<AnnotationColumn> columns{{QString(), QStringLiteral("Name"), {QStringLiteral("B1"), QStringLiteral("B2")}}};
    for (int i = 0; i < count; ++i)
        columns.append({QStringLiteral("Group%1").arg(i / 3),
                        QStringLiteral("Head%1").arg(i),
                        {cellText + QString::number(i), cellText}});
    return columns;
}

// Row height in the maker's units: the report font as measured on its printer, not on the screen,
// plus 5.
int pitchOf(const PaintedReport& report)
{
    return QFontMetrics(report.maker.font, report.maker.printer).height() + 5;
}

// The tops of the bands: where a "Name" header stands on the page.
QList<double> nameTops(const PaintedReport& report, int page = 1)
{
    // Each band repeats the Name column, so the length of this list is also the number of bands on
    // the page.
    QList<double> tops;
    for (const PdfWord& word : report.words)
        if (word.page == page && word.text == QLatin1String("Name"))
            tops.append(report.toY(word.yMin));
    return tops;
}

TEST(GroupedTableTest, aTableThatFitsIsOneBandOfGroupHeaderAndCellRowsAcrossTheWidth)
{
    PaintedReport report;
    int height = 0;
    int y = 100;
    const int width = 500;
    QList<AnnotationColumn> columns = namedColumns(4, QStringLiteral("v"));
    // currentY and y start at the same place. The table moves currentY below itself, while y comes
    // back as the place where the table began.
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.currentY = 100;
        maker.drawGroupedTable(columns, width, &height, 0, &y, true, true, true);
    }));
    const int pitch = pitchOf(report);
    EXPECT_EQ(height, 4 * pitch);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(report.maker.currentY, 100 + 4 * pitch);
    EXPECT_EQ(nameTops(report).size(), 1);
    // Two groups of three and one column: one title over the first three, one over the fourth.
    const PdfWord* group0 = report.word(QStringLiteral("Group0"));
    const PdfWord* group1 = report.word(QStringLiteral("Group1"));
    const PdfWord* head0 = report.word(QStringLiteral("Head0"));
    const PdfWord* head2 = report.word(QStringLiteral("Head2"));
    const PdfWord* head3 = report.word(QStringLiteral("Head3"));
    ASSERT_TRUE(group0 && group1 && head0 && head2 && head3);
    // Occurrences count from 0, so this asks for a second Group0: the title is drawn once over its
    // columns, not once for each.
    EXPECT_FALSE(report.word(QStringLiteral("Group0"), 1, 1));
    EXPECT_GT(group0->xMin, head0->xMax);
    EXPECT_LT(group0->xMax, head2->xMin);
    EXPECT_GT(group1->xMin, head2->xMax);
    const QImage page = report.image();
    // The points lie 2 units inside a row and 2 or 3 units from an edge of the table, which shows
    // that the fills reach the given width and stop there.
    EXPECT_TRUE(near(report.pixel(page, 2, 102), groupGrey));
    EXPECT_TRUE(near(report.pixel(page, width - 3, 102), groupGrey));
    EXPECT_TRUE(near(report.pixel(page, width - 3, 102 + pitch), headerGrey));
    EXPECT_TRUE(near(report.pixel(page, width - 3, 102 + 3 * pitch), cellGrey));
    EXPECT_TRUE(near(report.pixel(page, width + 2, 102 + 3 * pitch), Qt::white));
    EXPECT_TRUE(near(report.pixel(page, 2, 102 + 4 * pitch), Qt::white));
}

TEST(GroupedTableTest, aTableTooWideGoesOnInBandsFiveApartEachLedByTheNameColumnAndFillingTheWidth)
{
    PaintedReport report;
    int height = 0;
    int y = 100;
    const int width = 500;
    QList<AnnotationColumn> columns = namedColumns(12, QStringLiteral("a wider value "));
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.currentY = 100;
        maker.drawGroupedTable(columns, width, &height, 0, &y, true, true, true);
    }));
    const int pitch = pitchOf(report);
    const QList<double> tops = nameTops(report);
    ASSERT_GE(tops.size(), 3);
    const int band = 4 * pitch;
    // Bands have a gap of 5 between them and none after the last: three bands make 12 rows + 10.
    EXPECT_EQ(height, int(tops.size()) * band + 5 * (int(tops.size()) - 1));
    const QImage page = report.image();
    for (int b = 0; b < tops.size(); ++b) {
        // The Name header is the second row of its band, hence the extra pitch. The tolerance of 4
        // covers the space between the top of the cell and the top of its letters.
        EXPECT_NEAR(tops.at(b), 100 + pitch + b * (band + 5), 4) << b;
        const int top = 100 + b * (band + 5);
        EXPECT_TRUE(near(report.pixel(page, width - 3, top + 2 + 3 * pitch), cellGrey)) << b;
        EXPECT_TRUE(near(report.pixel(page, width + 2, top + 2 + 3 * pitch), Qt::white)) << b;
        EXPECT_TRUE(near(report.pixel(page, 2, top + band + 2), Qt::white)) << b;
    }
    // Every column is drawn once.
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(report.word(QStringLiteral("Head%1").arg(i))) << i;
}

TEST(GroupedTableTest, aColumnWiderThanThePageGetsABandOfItsOwnShortenedToTheWidth)
{
    PaintedReport report;
    int height = 0;
    int y = 100;
    const int width = 400;
    QList<AnnotationColumn> columns = namedColumns(1, QString());
    columns[1].cells =
        QStringList{QStringLiteral("long ").repeated(60) + QStringLiteral("end"), QStringLiteral("short")};
    columns.append({QStringLiteral("Other"), QStringLiteral("Tail"), {QStringLiteral("t1"), QStringLiteral("t2")}});
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.currentY = 100;
        maker.drawGroupedTable(columns, width, &height, 0, &y, true, true, true);
    }));
    const int pitch = pitchOf(report);
    const QList<double> tops = nameTops(report);
    ASSERT_EQ(tops.size(), 2);
    EXPECT_EQ(height, 2 * 4 * pitch + 5);
    EXPECT_FALSE(report.word(QStringLiteral("end")));
    // The cut can fall inside a word, so the test looks for what is left of one: a word that
    // begins with l and ends with three dots, such as "lo...".
    bool shortened = false;
    for (const PdfWord& word : report.words)
        shortened = shortened || (word.text.endsWith(QLatin1String("...")) && word.text.startsWith(QLatin1Char('l')));
    EXPECT_TRUE(shortened) << qPrintable(pageText(report.words, 1));
    const QImage page = report.image();
    EXPECT_TRUE(near(report.pixel(page, width - 3, 102 + 2 * pitch), cellGrey));
    EXPECT_TRUE(near(report.pixel(page, width + 2, 102 + 2 * pitch), Qt::white));
    // The next column follows in the second band.
    const PdfWord* tail = report.word(QStringLiteral("Tail"));
    ASSERT_TRUE(tail);
    EXPECT_NEAR(report.toY(tail->yMin), tops.at(1), 1);
}

TEST(GroupedTableTest, aTableTooTallForTheRestOfThePageStartsTheNextOne)
{
    PaintedReport report;
    int height = 0;
    int y = 0;
    int page = 0;
    QList<AnnotationColumn> columns = namedColumns(2, QStringLiteral("v"));
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        // Four rows do not fit into the 60 units left on the page, so the whole table moves on and
        // none of it stays behind.
        y = maker.pageHeight() - 60;
        maker.currentY = y;
        maker.drawGroupedTable(columns, maker.pageWidth(), &height, 0, &y, true, true, true);
        page = maker.pageNumber;
    }));
    EXPECT_EQ(page, 2);
    // 76 is where the content of a page starts under its header; the caller learns of the move
    // through y.
    EXPECT_EQ(y, 76);
    EXPECT_EQ(nameTops(report, 2).size(), 1);
    EXPECT_TRUE(nameTops(report, 1).isEmpty());
}

class AnnotationTableTest : public SampleFixture
{
protected:
    session::Session& session() const { return static_cast<session::Session&>(open.file->session()); }

    void addBox(const QString& name, const QString& shortName, enums::CursorType::E type, const QString& comment)
    {
        param::Transaction guard;
        session::CursorList& list = session().annotations;
        // The box gets the list as its parent, so its construction is bracketed as a change of the
        // list's children. Later the table finds the box by its name, while the short name is what
        // it prints.
        list.beginModifyChildren();
        auto* box = new session::AnnotationBox(&list, name, -1, type, cursor::MoveProperties(), QString());
        list.endModifyChildren();
        box->shortName.setValue(BaseType<QString>(shortName));
        box->setAnnotationText(comment, 0);
        guard.validateAndCommitOrCancel();
    }

    // Every column preference off, but the listed ones; restored at the end.
    void onlyColumns(const QList<param::Leaf*>& on)
    {
        param::Transaction guard;
        for (param::Leaf* leaf : allColumns()) {
            // Saved in the order of allColumns(), which TearDown walks again to match values to
            // leaves by index.
            saved.append(leaf->value().toBool());
            leaf->setValue(QVariant(on.contains(leaf)));
        }
        guard.validateAndCommitOrCancel();
    }

    void TearDown() override
    {
        param::Transaction guard;
        const QList<param::Leaf*> leaves = allColumns();
        // saved is empty when a test never called onlyColumns, and nothing is written then. After
        // two calls it would hold two rounds, and the bound on leaves restores the first, which
        // has the values from before the test.
        for (int i = 0; i < saved.size() && i < leaves.size(); ++i)
            leaves.at(i)->setValue(QVariant(saved.at(i)));
        guard.validateAndCommitOrCancel();
    }

    static config::Prefs& prefs()
    {
        return *dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
    }

    // The order is fixed: the two general columns, the leaves directly under the three groups,
    // then the comment columns. Children that are not leaves are passed over. A column missing
    // here would be neither switched off nor restored.
    static QList<param::Leaf*> allColumns()
    {
        auto& a = prefs().annotationPrefs;
        QList<param::Leaf*> leaves{&a.generalPrefs.generalViewPref, &a.generalPrefs.generalTypePref};
        for (param::Param* group :
             {static_cast<param::Param*>(&a.cursorPosPrefs), static_cast<param::Param*>(&a.cursorMeasPrefs),
              static_cast<param::Param*>(&a.defectZonePrefs)})
            for (param::Param* child : group->children())
                if (auto* leaf = dynamic_cast<param::Leaf*>(child))
                    leaves.append(leaf);
        for (int i = 0; i < a.generalPrefs.commentPrefCount(); ++i)
            leaves.append(a.generalPrefs.commentPref(i));
        return leaves;
    }

    QList<bool> saved;
};

TEST_F(AnnotationTableTest, boxesGiveOneRowEachUnderTheChosenColumnsAndOtherAnnotationsNone)
{
    addBox(QStringLiteral("box1"), QStringLiteral("B1"), enums::CursorType::BOX, QStringLiteral("crack"));
    addBox(QStringLiteral("box2"), QStringLiteral("AB1"), enums::CursorType::ANGULAR_BOX, QStringLiteral("other"));
    addBox(QStringLiteral("box3"), QStringLiteral("B2"), enums::CursorType::BOX, QStringLiteral("porosity"));
    auto& a = prefs().annotationPrefs;
    onlyColumns({&a.cursorPosPrefs.cursorPosCenterScanPref, a.generalPrefs.commentPref(0)});
    // An entry is looked up by the part after the slash: view/box1 and the bare box3 both find
    // their box.
    const QStringList entries{QStringLiteral("view/box1"), QStringLiteral("view/box2"), QStringLiteral("box3")};

    QList<AnnotationColumn> columns;
    HReportMaker maker(fileId(), QString());
    HReportMaker::buildAnnotationColumns(&columns);
    maker.fillAnnotationColumns(&columns, entries);
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns.at(0).cells, (QStringList{QStringLiteral("B1"), QStringLiteral("B2")}));
    EXPECT_EQ(columns.at(2).cells, (QStringList{QStringLiteral("crack"), QStringLiteral("porosity")}));
    {
        param::Transaction guard;
        auto* box = dynamic_cast<session::Box*>(session().annotations[QStringLiteral("box1")]);
        EXPECT_EQ(columns.at(1).cells.value(0), box->centerScanText());
    }

    PaintedReport report(fileId());
    int height = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& m) { m.drawAnnotations(&entries, m.pageWidth(), &height, 0, 100); }));
    const QString text = pageText(report.words, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("crack"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("porosity")));
    EXPECT_FALSE(text.contains(QStringLiteral("AB1")));
    // Group row, header row and two boxes; the angular box adds no row.
    EXPECT_EQ(height, 4 * pitchOf(report));
}

TEST_F(AnnotationTableTest, everyColumnOffLeavesTheNameAloneAndNoBoxNothingAtAll)
{
    addBox(QStringLiteral("box1"), QStringLiteral("B1"), enums::CursorType::BOX, QString());
    addBox(QStringLiteral("box2"), QStringLiteral("AB1"), enums::CursorType::ANGULAR_BOX, QString());
    onlyColumns({});
    PaintedReport report(fileId());
    int height = -1;
    const QStringList boxes{QStringLiteral("box1")};
    const QStringList others{QStringLiteral("box2")};
    int afterOthers = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& m) {
        m.currentY = 100;
        m.drawAnnotations(&others, m.pageWidth(), &height, 0, 100);
        afterOthers = m.currentY;
        m.drawAnnotations(nullptr, m.pageWidth(), &height, 0, 100);
        m.drawAnnotations(&boxes, m.pageWidth(), &height, 0, 100);
    }));
    // Entries without a box draw nothing, not even a header, and leave currentY alone. The page
    // text below shows the same for the null list, as it holds the last call's table and nothing
    // else.
    EXPECT_EQ(afterOthers, 100);
    EXPECT_EQ(pageText(report.words, 1), QStringLiteral("Name B1"));
    const int pitch = pitchOf(report);
    const QImage page = report.image();
    // An empty group cell over the header.
    EXPECT_TRUE(near(report.pixel(page, 2, 102), groupGrey));
    EXPECT_TRUE(near(report.pixel(page, 2, 102 + pitch), headerGrey));
    EXPECT_TRUE(near(report.pixel(page, report.maker.pageWidth() - 3, 102 + 2 * pitch), cellGrey));
}

TEST_F(AnnotationTableTest, aMissingAnnotationFailsTheReport)
{
    onlyColumns({});
    PaintedReport report(fileId());
    const QStringList entries{QStringLiteral("view/gone")};
    report.maker.setImages(QPixmap(), filled(40, 20, Qt::red), QPixmap(), QPixmap());
    // Both flags are set so that the table is part of the report. The entry names no annotation of
    // the session, and that fails the whole report instead of dropping the row.
    report.maker.setContents({}, &entries, HReportMaker::Expanded | HReportMaker::AnnotationTable);
    EXPECT_FALSE(report.create());
    EXPECT_FALSE(report.maker.painter->isActive());
    // Hidden files are listed too, so that a temporary file left behind would show.
    EXPECT_TRUE(QDir(report.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
