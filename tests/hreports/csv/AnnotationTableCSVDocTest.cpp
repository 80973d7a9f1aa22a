/*
 * Exports the annotation table of an opened sample file and compares the rows after the common
 * header with expected text. A test first sets up its state, with setColumns for the column
 * preferences and addBox for annotations, and then calls exported(), which writes the table and
 * reads it back. Changes to parameters run inside a param::Transaction and are committed at its
 * end. The column preferences hang on the System instance and not on the opened file, so TearDown
 * switches them on again for whatever test runs next.
 */
#include "hreports/csv/AnnotationTableCSVDoc.h"

#include "config/prefs/Prefs.h"
#include "hreports/csv/CSVTestKit.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/AnnotationBox.h"
#include "session/MoveProperties.h"
#include "session/Session.h"

#include <gtest/gtest.h>

using namespace zor;

namespace {

// Δ Scan, Δ Index, Δ Depth and Area each occur twice, so a column is identified by its position,
// not by its name. The bytes CE 94 are the UTF-8 form of Δ.
const QByteArray allColumns =
    "Name,View,Type,\xCE\x94 Scan,\xCE\x94 Index,\xCE\x94 Depth,Area,Center Scan,Center Index,Center Depth,"
    "Center True Depth,Max,Max dB REF,Min,Mean,Depth,True Depth,Max D,Min D,Standard Dev,Bonding,Scan 1,Scan 2,"
    "\xCE\x94 Scan,Index 1,Index 2,\xCE\x94 Index,Depth 1,Depth 2,\xCE\x94 Depth,Area,Comment,Comment2,Comment3,"
    "Comment4";

class AnnotationTableCSVDocTest : public csv::test::SampleFixture
{
protected:
    QByteArray exported()
    {
        session::AnnotationTableCSVDoc doc(nullptr);
        doc.setFileId(fileId());
        // EXPECT and not ASSERT, because an ASSERT can only leave a function that returns void.
        EXPECT_TRUE(doc.exportToFile(path("annotations.csv")));
        return csv::test::rowsAfterHeader(csv::test::fileBytes(path("annotations.csv")));
    }

    session::Session& session() { return dynamic_cast<session::Session&>(open.file->session()); }

    void addBox(const QString& name, const QString& shortName, enums::CursorType::E type, const QString& comment)
    {
        param::Transaction guard;
        session::CursorList& list = session().annotations;
        list.beginModifyChildren();
        auto* box = new session::AnnotationBox(&list, name, -1, type, cursor::MoveProperties(), QString());
        list.endModifyChildren();
        // The table's Name cell shows this short name: the tests expect AN1, not annotation1.
        box->shortName.setValue(BaseType<QString>(shortName));
        box->setAnnotationText(comment, 0);
        guard.validateAndCommitOrCancel();
    }

    // Switches every column item on or off; restores them all at the end.
    void setColumns(bool on)
    {
        param::Transaction guard;
        auto* prefs = dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
        ASSERT_NE(prefs, nullptr);
        // A std::function, so that the lambda can call itself by name for the children.
        std::function<void(param::Param*)> walk = [&](param::Param* p) {
            if (auto* item = dynamic_cast<config::Prefs::AnnotationPrefsItem*>(p))
                item->setValue(config::Prefs::AnnotationPrefsItem::TType(on));
            for (param::Param* child : p->children())
                walk(child);
        };
        walk(&prefs->annotationPrefs);
        guard.validateAndCommitOrCancel();
    }
    void TearDown() override { setColumns(true); }
};

} // namespace

TEST_F(AnnotationTableCSVDocTest, withoutAnnotationsTheDefaultPreferencesGiveEveryColumnHeader)
{
    EXPECT_EQ(exported(), "#Annotation Table :\n" + allColumns + "\n\n");
}

TEST_F(AnnotationTableCSVDocTest, withoutColumnsEveryRowIsItsNameAndOneEmptyCell)
{
    setColumns(false);
    addBox(QStringLiteral("annotation1"), QStringLiteral("AN1"), enums::CursorType::BOX, QString());
    // With the columns off, the header and the row both keep the name and end with one comma.
    EXPECT_EQ(exported(), "#Annotation Table :\nName,\nAN1,\n\n");
}

TEST_F(AnnotationTableCSVDocTest, aCommentWithACommaStaysOneCellAndOtherCursorKindsAreLeftOut)
{
    addBox(QStringLiteral("annotation1"), QStringLiteral("AN1"), enums::CursorType::BOX, QStringLiteral("crack, 2 mm"));
    addBox(QStringLiteral("annotation2"), QStringLiteral("AN2"), enums::CursorType::CARTESIAN, QString());
    const QByteArray rows = exported();
    const QList<QByteArray> lines = rows.split('\n');
    // Five pieces: title, header, the AN1 row, the empty line, and the empty rest after the last
    // line feed. A row for AN2 would make six.
    ASSERT_EQ(lines.size(), 5) << rows.constData();
    EXPECT_TRUE(lines.at(2).startsWith("AN1,,Box,")) << lines.at(2).constData();
    // The first comment column holds the whole text, and the row keeps one cell per column.
    EXPECT_TRUE(lines.at(2).endsWith(",\\crack, 2 mm\\,,,")) << lines.at(2).constData();
    // One comma belongs to the comment text, hence the minus one: 35 commas in the row against 34
    // in the header.
    EXPECT_EQ(lines.at(2).count(',') - 1, allColumns.count(',')) << lines.at(2).constData();
    EXPECT_EQ(lines.at(3), QByteArray());
}
