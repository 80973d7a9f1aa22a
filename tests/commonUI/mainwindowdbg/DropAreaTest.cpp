/*
 * Calls the drag and drop handlers of DropArea directly and checks its look, its signal and the
 * file it writes. The file chooser is replaced by a function that records the question and returns
 * the prepared answer, so no dialog waits for a user. Message boxes are real and modal, so their
 * answer must be scheduled before the drop that raises them.
 */
#include "commonUI/mainwindowdbg/DropArea.h"

#include "commonUI/mainwindowdbg/DebugFileQuestions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drag events sent to a widget outside a real drag stop in QApplication: the test calls the handlers.
class TestDropArea : public DropArea
{
public:
    using DropArea::dragEnterEvent;
    using DropArea::dragLeaveEvent;
    using DropArea::DropArea;
    using DropArea::dropEvent;
};

// Data under this type is what makes a drop a parameter; with plain text alone the area asks for
// no file.
const QString paramMime = QStringLiteral("application/x-param-document");

class DropAreaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Caption and filter are joined with a bar so that one string comparison covers both. An
        // answer left null acts as a cancelled chooser.
        DebugFileQuestions::setSaveQuestion(
            [this](QWidget*, const QString& caption, const QString&, const QString& filter, QFileDialog::Options o) {
                asked << caption + QLatin1Char('|') + filter;
                options = o;
                return answer;
            });
    }
    // The installed function captures this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { DebugFileQuestions::setSaveQuestion({}); }

    void drop(const QMimeData& mime)
    {
        // The event keeps a pointer to the mime data and doesn't own it, so the caller's object
        // has to outlive the call.
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        area.dropEvent(&event);
    }
    // Closes the next message box with Ok and notes its title and text.
    void answerNextBox()
    {
        // The box blocks its caller in an event loop of its own, and the timer fires inside that
        // loop. It must therefore be started before the call that opens the box; with no box open
        // it notes nothing.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes << box->windowTitle() + QLatin1Char('|') + box->text();
            box->button(QMessageBox::Ok)->click();
        });
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that can't be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QWidget parent;
    // Declared after its parent and so destroyed before it: the area leaves the parent's child
    // list in time, and the parent doesn't try to delete a member.
    TestDropArea area{&parent};
    QString answer;
    QStringList asked;
    QStringList boxes;
    QFileDialog::Options options;
};

} // namespace

TEST_F(DropAreaTest, idleLookIsAFramedDarkLabelOfItsOwnSize)
{
    EXPECT_EQ(area.text(), "drop param\nhere to save");
    EXPECT_EQ(area.backgroundRole(), QPalette::Dark);
    EXPECT_EQ(area.minimumSize(), QSize(70, 50));
    EXPECT_EQ(area.frameStyle(), 54);
    EXPECT_EQ(area.alignment(), Qt::AlignCenter);
    EXPECT_TRUE(area.acceptDrops());
    EXPECT_TRUE(area.autoFillBackground());
}

TEST_F(DropAreaTest, anyDragHighlightsTheAreaAndLeavingOrDroppingRestoresIt)
{
    // Plain text is used on purpose: the highlight doesn't depend on whether the data could be
    // saved.
    QMimeData text;
    text.setText(QStringLiteral("not a parameter"));
    QList<const QMimeData*> changed;
    QObject::connect(&area, qOverload<const QMimeData*>(&DropArea::changed),
                     [&changed](const QMimeData* mime) { changed << mime; });
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    area.dragEnterEvent(&enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(area.text(), "that's right\nDROP IT!");
    EXPECT_EQ(area.backgroundRole(), QPalette::Highlight);
    ASSERT_EQ(changed.count(), 1);
    // The signal passes on the drag's own mime data, the same pointer; leaving the area sends a
    // null pointer instead.
    EXPECT_EQ(changed.at(0), &text);

    QDragLeaveEvent leave;
    area.dragLeaveEvent(&leave);
    EXPECT_EQ(area.text(), "drop param\nhere to save");
    EXPECT_EQ(area.backgroundRole(), QPalette::Dark);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(1), nullptr);

    // Highlights the area again, so the checks after the drop see a real return to the idle look.
    area.dragEnterEvent(&enter);
    drop(text);
    EXPECT_EQ(area.text(), "drop param\nhere to save");
    EXPECT_EQ(area.backgroundRole(), QPalette::Dark);
    EXPECT_TRUE(asked.isEmpty()) << "a drop without parameter data asks for no file";
}

TEST_F(DropAreaTest, droppedParameterBytesReplaceAnExistingFileUnasked)
{
    answer = dir.filePath(QStringLiteral("param.xml"));
    {
        QFile old(answer);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and longer document than the new one");
    }
    // The length is given because the data holds a null byte, where a plain C string would end
    // after 35 bytes. Together with the line break of two characters it shows that the bytes are
    // written unchanged, not as text.
    const QByteArray bytes("<Param name=\"gain\" class=\"x\">\r\n 1.5\0 tail</Param>", 45);
    QMimeData mime;
    mime.setData(paramMime, bytes);
    drop(mime);
    EXPECT_EQ(asked, QStringList{"Save param to XML file|*.xml"});
    // The chooser is told not to ask about overwriting, so an existing file is replaced without a
    // question.
    EXPECT_TRUE(options.testFlag(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(contents(answer), bytes);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(DropAreaTest, unwritableOrCancelledFileShowsTheOpenError)
{
    QMimeData mime;
    mime.setData(paramMime, QByteArray("<Param/>"));
    struct Case
    {
        const char* name;
        QString answer;
    };
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/p.xml"));
    // Both cases end in a file that can't be opened: a null name after cancelling, and a path
    // whose folder doesn't exist.
    for (const Case& c : {Case{"cancelled", QString()}, Case{"missing folder", inMissingFolder}}) {
        answer = c.answer;
        // Emptied for each case, so the comparison covers the one box of this drop.
        boxes.clear();
        answerNextBox();
        drop(mime);
        EXPECT_EQ(boxes, QStringList{"File Open error|File Open error"}) << c.name;
    }
    // The failed save must not create the missing folders on its way.
    EXPECT_FALSE(QFile::exists(inMissingFolder));
}
