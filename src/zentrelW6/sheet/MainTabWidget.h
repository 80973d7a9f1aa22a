#pragma once

#include "layout/doc/HLayoutDoc.h"

#include <QString>
#include <QStringList>
#include <QTabWidget>

class QToolBar;
class Sheet;

// The tabbed sheets of a main window, one to sixteen: adds, duplicates, clears, renames and deletes them through
// the window's named actions, keeps the current one active, relays their focus and annotation news, and turns all
// of them into one layout document and back.
class MainTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    static constexpr int maxSheets = 16;

    explicit MainTabWidget(QWidget* parent);
    ~MainTabWidget() override;

    void updateSheetActions();
    void updateCloseButtons();
    // Leaves the first sheet alone and empty; its tab keeps its text.
    void resetSheets();
    // Replaces the sheets by those of the document's first window (at most 16); no window changes nothing.
    void loadLayoutDoc(const HLayoutDoc& doc);
    // All sheets with the entry of the open file f; throws zor::param::ChildNotFoundException for a file not open.
    HLayoutDoc fileLayoutDoc(const QString& f);
    // All sheets with an entry for every open file.
    HLayoutDoc sessionLayoutDoc();

    Sheet* sheet(int index) const;
    // The file name, ending in ".xml", of a user layout of that name in the folder (ending in "/"): the name kept to
    // characters every file system takes ("layout" when none is left), numbered so that no file is overwritten.
    static QString userLayoutFileName(const QString& folder, const QString& name);
    QToolBar* cornerToolBar() const { return m_cornerToolBar; }

Q_SIGNALS:
    void signalCursorChanged(QString fileId, QString cursorId);
    void signalViewChanged(QString fileId, QString viewId);
    void layoutFilesChanged();
    void signalAnnotationListChanged(QStringList annotations);

public Q_SLOTS:
    void slotTabChanged();
    void slotAddTab();
    void slotCopyTab();
    void slotClearTab(int index);
    void slotRemoveTab(int index);
    void slotRemoveTab();
    void slotDeleteSheet();
    void slotClearSheet();
    void slotRenameSheet();
    void slotRequestDeleteSheet(int index);
    void slotRequestClearSheet(int index);
    void slotSaveSheet();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    HLayoutDoc workspaceDoc(const QString* onlyFile);

    int m_previousIndex = -1;
    QToolBar* m_cornerToolBar = nullptr;
};
