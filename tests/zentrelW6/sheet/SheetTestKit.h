#pragma once

#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutContainerFactory.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/doc/StViewInfo.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/view/ViewModelFixture.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/frame/LayoutItemDefault.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/sheet/NewItemPayload.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/sheet/UTChildSheet.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace zor::sheettest {

// A cell showing a view of a file: solid in its colour, so that a grabbed sheet shows where it lies. Read from a
// view record, it shows the context's file and the view "view<id>".
class TestViewItem : public LayoutItem
{
    Q_OBJECT

public:
    explicit TestViewItem(QWidget* parent = nullptr)
        : LayoutItem(parent)
    {
        m_className = QStringLiteral("TestViewItem");
        m_containerClassName = QStringLiteral("LayoutFrame");
        setMinimumSize(4, 4);
    }
    void setIds(const QString& file, const QString& view)
    {
        m_fileId = file;
        m_viewId = view;
        m_title = view;
    }
    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override
    {
        LayoutItem::loadViewInfo(info, context);
        // As a view does whose file is not open.
        if (context.configName == QLatin1String("closedFile"))
            throw zor::Exception(QStringLiteral("no file closedFile"), zor::Exception::MissingChild);
        setIds(context.configName, QStringLiteral("view%1").arg(info->id));
        scanId = info->scanId;
    }
    void saveViewInfo(StViewInfo* info) override
    {
        if (failSave)
            throw zor::Exception(QStringLiteral("this view cannot be saved"), zor::Exception::StorageError);
        LayoutItem::saveViewInfo(info);
        info->configName = m_fileId;
    }
    bool failSave = false;
    bool confirmClose() override { return allowClose; }

    static constexpr QRgb colour = 0xff2080c0;
    bool allowClose = true;
    int scanId = -2;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgb(colour));
    }
};

// The item and container classes the sheets of the tests use: the empty cell, the frame and the test view. The
// replay of the drop fuzz inputs may have registered some of them already.
inline void registerSheetClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/"));
    auto once = [](auto init) {
        try {
            init();
        } catch (const zor::Exception&) {
        }
    };
    once([] { LayoutItemFactory::Init(); });
    once([] { LayoutContainerFactory::Init(); });
    once([] { LayoutItemFactory::Register<LayoutItemDefault>(QStringLiteral("LayoutItemDefault")); });
    once([] { LayoutItemFactory::Register<TestViewItem>(QStringLiteral("TestViewItem")); });
    once([] { LayoutContainerFactory::Register<LayoutContainer>(QStringLiteral("LayoutContainer")); });
    once([] { LayoutContainerFactory::Register<LayoutFrame>(QStringLiteral("LayoutFrame")); });
}

struct PostedBox
{
    int icon;
    QString text;
    QString title;
};

// Takes the messages posted for the user while it lives.
class BoxCatcher : public gui::MessagePresenter
{
public:
    BoxCatcher() { gui::MessageQueue::setPresenter(this); }
    ~BoxCatcher() override { gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& title, const QString&) override
    {
        boxes.append({icon, text, title});
        return gui::MessageQueue::Ok;
    }
    // Lets the queue show what was posted.
    QList<PostedBox>& shown()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return boxes;
    }
    QList<PostedBox> boxes;
};

// Answers the next modal question with the button and keeps its text.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(QMessageBox::StandardButton answer)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            defaults << box->standardButton(box->defaultButton());
            box->button(m_answer)->click();
        });
        m_timer.start(10);
    }
    QStringList texts;
    QList<QMessageBox::StandardButton> defaults;

private:
    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};

// Types the text into the next input dialog and accepts it, or cancels it.
class InputAnswerer : public QObject
{
public:
    InputAnswerer(const QString& text, bool accept)
    {
        connect(&m_timer, &QTimer::timeout, this, [this, text, accept] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            label = dialog->labelText();
            initial = dialog->textValue();
            dialog->setTextValue(text);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        m_timer.start(10);
    }
    QString title;
    QString label;
    QString initial;

private:
    QTimer m_timer;
};

// An open file with two sectorial scans, shown by a main window with the named actions the sheets use and its
// tab widget holding the first sheet.
class SheetWindowFixture : public session::test::ViewModelFixture
{
public:
    SheetWindowFixture()
    {
        registerSheetClasses();
        window.setFileId(fileId());
        const QStringList names = {"layout_splitHor",      "layout_splitVert",    "layout_deleteArea",
                                   "report_createreport",  "export_generate",     "annotation_delete",
                                   "cursor_delete",        "layout_saveSheet",    "layout_renameTabSheet",
                                   "layout_addTabSheet",   "layout_copyTabSheet", "layout_clearTabSheet",
                                   "layout_removeTabSheet"};
        const QStringList texts = {"Add &Horizontal Splitter",
                                   "Add &Vertical Splitter",
                                   "Delete &Area",
                                   "Create Report",
                                   "Export",
                                   "&Delete Annotation",
                                   "&Delete Cursor",
                                   "Save sheet...",
                                   "&Rename this sheet",
                                   "Add a &new sheet",
                                   "Dupli&cate this sheet",
                                   "Cle&ar this sheet",
                                   "&Delete this sheet"};
        for (int i = 0; i < names.size(); ++i)
            window.actions().addAction(names.at(i), QString(), texts.at(i), QKeySequence(), QString(), 0, true, false,
                                       false);
        // The fixture's own sheets, made after the actions above, in place of the window's.
        delete window.tabWidget();
        tabs = new MainTabWidget(&window);
        window.setCentralWidget(tabs);
        tabs->slotAddTab();
        window.resize(800, 600);
        window.show();
        QCoreApplication::processEvents();
    }
    ~SheetWindowFixture() override
    {
        // The file belongs to the fixture: a window that is destroyed closes the file it shows.
        window.setFileId(QString());
        delete tabs;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString fileId() const { return open.file->objectName(); }
    Sheet* sheet(int i = -1) const { return tabs->sheet(i < 0 ? tabs->currentIndex() : i); }
    QAction* action(const char* name) { return window.actions().action(QString::fromLatin1(name)); }
    void processEvents()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    TestViewItem* viewItem(const QString& view = QStringLiteral("v1"))
    {
        auto* item = new TestViewItem;
        item->setIds(fileId(), view);
        return item;
    }

    QList<UTChildSheet*> cells(Sheet* of = nullptr)
    {
        QList<UTChildSheet*> all;
        Sheet* s = of ? of : sheet();
        for (LayoutTree<UTChildSheet>::LeafIterator it(&s->tree().root()); !it.atEnd(); it.advance())
            all << static_cast<UTChildSheet*>(it.sheet());
        return all;
    }

    static LayoutItem* itemOf(ChildSheet* cell)
    {
        auto* container = qobject_cast<LayoutContainer*>(cell->content());
        return container ? container->child() : cell->content();
    }
    static QString classOf(ChildSheet* cell)
    {
        LayoutItem* item = itemOf(cell);
        return item ? item->className() : QString();
    }

    // Splits the current cell until the sheet holds n cells.
    void splitTo(Sheet* s, int n)
    {
        for (int guard = 0; s->cellCount() < n && guard < 64; ++guard) {
            ChildSheet* biggest = nullptr;
            for (LayoutTree<UTChildSheet>::LeafIterator it(&s->tree().root()); !it.atEnd(); it.advance()) {
                if (!biggest || it.sheet()->width() * it.sheet()->height() > biggest->width() * biggest->height())
                    biggest = it.sheet();
            }
            s->tree().setCurrentSheet(biggest);
            biggest->split(biggest->width() >= biggest->height() ? Qt::Horizontal : Qt::Vertical);
            processEvents();
        }
    }

    // A mime entry of a stream that starts with the file id.
    static QMimeData* mime(const char* format, const std::function<void(QDataStream&)>& write)
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        write(out);
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(format), bytes);
        return data;
    }

    ZentrelMainWindow window;
    MainTabWidget* tabs = nullptr;
};

// View-layout XML of one window: one sheet per entry, each a row of that many views of the class.
inline QByteArray layoutXml(const QList<int>& viewsPerSheet, const QString& className = QStringLiteral("TestViewItem"),
                            const QStringList& names = QStringList())
{
    QByteArray xml = "<ViewLayout version=\"1\" name=\"test\"><window>";
    int id = 1;
    for (int s = 0; s < viewsPerSheet.size(); ++s) {
        xml += "<sheet name=\"" + names.value(s).toUtf8() + "\"><row height=\"100\">";
        for (int v = 0; v < viewsPerSheet.at(s); ++v)
            xml += "<view id=\"" + QByteArray::number(id++) + "\" class=\"" + className.toUtf8() + "\" width=\"10\"/>";
        xml += "</row></sheet>";
    }
    xml += "</window></ViewLayout>";
    return xml;
}

inline HLayoutDoc layoutDoc(const QList<int>& viewsPerSheet, const QString& className = QStringLiteral("TestViewItem"),
                            const QStringList& names = QStringList())
{
    HLayoutDoc doc;
    doc.loadFromByteArray(layoutXml(viewsPerSheet, className, names));
    return doc;
}

// The pixels of a grabbed widget in the item's colour.
inline int testViewPixels(QWidget* widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) | 0xff000000) == TestViewItem::colour ? 1 : 0;
    }
    return n;
}

} // namespace zor::sheettest
