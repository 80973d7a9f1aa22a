#include "zentrelW6/SaveFilesDialog.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using zor::shelltest::Answers;
using zor::shelltest::container;

namespace {

int countOpenFiles()
{
    zor::param::Transaction guard;
    return zor::config::FileList::instance()->children().size();
}

void closeEveryWindow()
{
    for (ZentrelMainWindow* window : container().windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zor::param::Transaction guard;
    while (!zor::config::FileList::instance()->children().isEmpty())
        zor::config::FileList::instance()->removeChild();
}

// A saved configuration (unchanged) in one window and a new one (changed: never written) in another.
struct TwoFiles
{
    TwoFiles()
    {
        const QString saved = dir.filePath(QStringLiteral("plate.zudav"));
        QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), saved);
        window = container().createMainWindow();
        window->openFile(saved);
        savedId = window->fileId();
        other = container().createMainWindow();
        other->createNewFile(QStringLiteral("arvixplus"));
        newId = other->fileId();
    }
    ~TwoFiles() { closeEveryWindow(); }
    QTemporaryDir dir;
    ZentrelMainWindow* window = nullptr;
    ZentrelMainWindow* other = nullptr;
    QString savedId;
    QString newId;
};

// Runs the handler on each modal dialog of the given class that comes up, while it lives.
template <class D>
class OnDialog
{
public:
    explicit OnDialog(std::function<void(D*)> handler)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, handler] {
            if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
                ++shown;
                handler(dialog);
            }
        });
        m_timer.start(10);
    }
    int shown = 0;

private:
    QTimer m_timer;
};

int highlighted(QTreeWidget* tree)
{
    const QImage image = tree->viewport()->grab().toImage();
    const QRgb highlight = tree->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = tree->palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) == highlight || image.pixel(x, y) == inactive) ? 1 : 0;
    return n;
}

} // namespace

TEST(SaveFilesDialogTest, listsOnlyTheChangedConfigurationsAllSelectedAndTheSaveButtonFollowsTheSelection)
{
    TwoFiles files;
    SaveFilesDialog dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("SaveFilesDialog"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Changes"));
    EXPECT_EQ(dialog.size(), QSize(457, 200));
    EXPECT_EQ(dialog.result(), 0x400000) << "Cancel until a button is pressed";
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("msgLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("The following files have unsaved changes.  Select files to save:"));
    QTreeWidget* tree = dialog.treeWidget();
    ASSERT_EQ(tree->topLevelItemCount(), 1) << "the unchanged configuration is not offered";
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("<New File>"));
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toString(), files.newId);
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    QPushButton* save = dialog.buttonBox()->button(QDialogButtonBox::Save);
    EXPECT_EQ(dialog.buttonBox()->button(QDialogButtonBox::Ignore)->text(), QStringLiteral("Do not Save"));
    EXPECT_GE(save->minimumWidth(), 130);
    EXPECT_TRUE(save->isDefault());
    EXPECT_EQ(save->text(), QStringLiteral("Save All"));
    EXPECT_TRUE(save->isEnabled());
    dialog.show();
    QApplication::processEvents();
    EXPECT_GT(highlighted(tree), 50) << "the selected row is drawn highlighted";

    tree->clearSelection();
    EXPECT_EQ(save->text(), QStringLiteral("Save"));
    EXPECT_FALSE(save->isEnabled());
    QApplication::processEvents();
    EXPECT_EQ(highlighted(tree), 0);
}

TEST(SaveFilesDialogTest, eachButtonEndsTheDialogWithItsCodeAndSaveNamesTheSelectedFiles)
{
    TwoFiles files;
    const struct
    {
        QDialogButtonBox::StandardButton button;
        int code;
    } cases[] = {
        {QDialogButtonBox::Save, 0x800}, {QDialogButtonBox::Ignore, 0x100000}, {QDialogButtonBox::Cancel, 0x400000}};
    for (const auto& c : cases) {
        SaveFilesDialog dialog;
        OnDialog<SaveFilesDialog> press([&](SaveFilesDialog* shown) { shown->buttonBox()->button(c.button)->click(); });
        dialog.exec();
        EXPECT_EQ(dialog.result(), c.code);
        EXPECT_EQ(dialog.selectedFileIds(), c.code == 0x800 ? QStringList{files.newId} : QStringList());
    }
    SaveFilesDialog escaped;
    OnDialog<SaveFilesDialog> close([](SaveFilesDialog* shown) { shown->reject(); });
    escaped.exec();
    EXPECT_EQ(escaped.result(), 0x400000);
}

TEST(SaveFilesDialogTest, theWindowAsksOnlyForChangedConfigurationsAndAFailedSaveStopsTheCommand)
{
    {
        QTemporaryDir dir;
        QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.zudav"), dir.filePath(QStringLiteral("plate.zudav")));
        ZentrelMainWindow* window = container().createMainWindow();
        ASSERT_TRUE(window->openFile(dir.filePath(QStringLiteral("plate.zudav"))));
        OnDialog<SaveFilesDialog> none([](SaveFilesDialog* shown) { shown->reject(); });
        EXPECT_TRUE(window->askToSaveModifiedFiles());
        EXPECT_EQ(none.shown, 0) << "nothing changed: no question";
        closeEveryWindow();
    }
    TwoFiles files;
    const struct
    {
        QDialogButtonBox::StandardButton button;
        bool answer;
    } cases[] = {{QDialogButtonBox::Ignore, true}, {QDialogButtonBox::Cancel, false}, {QDialogButtonBox::Save, false}};
    for (const auto& c : cases) {
        OnDialog<SaveFilesDialog> press([&](SaveFilesDialog* shown) { shown->buttonBox()->button(c.button)->click(); });
        // Saving the new file asks for its name; cancelling that writes nothing.
        OnDialog<QFileDialog> cancelName([](QFileDialog* shown) { shown->reject(); });
        EXPECT_EQ(files.window->askToSaveModifiedFiles(), c.answer) << int(c.button);
        EXPECT_EQ(press.shown, 1);
        EXPECT_EQ(cancelName.shown, c.button == QDialogButtonBox::Save ? 1 : 0);
    }
    // A session load the user cancels in that question closes nothing.
    const QString session = files.dir.filePath(QStringLiteral("any.utsession"));
    {
        QFile file(session);
        file.open(QIODevice::WriteOnly);
        file.write("<ViewLayout version=\"1\"><ConfigFiles/><window/></ViewLayout>");
    }
    Answers yes({QMessageBox::Yes});
    OnDialog<SaveFilesDialog> cancel(
        [](SaveFilesDialog* shown) { shown->buttonBox()->button(QDialogButtonBox::Cancel)->click(); });
    files.window->loadSession(session);
    EXPECT_EQ(cancel.shown, 1);
    EXPECT_EQ(countOpenFiles(), 2);
    EXPECT_EQ(files.window->fileId(), files.savedId);
}
