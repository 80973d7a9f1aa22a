#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class ParamTreeView;
class QLabel;
class QPushButton;

namespace zor::param {
class Param;
class ParamList;
} // namespace zor::param

// A tool box page that walks through the items of one list of an open file one at a time: a title row with
// previous and next buttons, the settings of the current item and the Add, Delete, Load and Save buttons. The
// variants say which list, how an item is titled, what the tree shows and what the buttons do.
class ParamListView : public QWidget
{
    Q_OBJECT

public:
    ParamListView(const QString& fileId, QWidget* parent, const QString& name);
    ~ParamListView() override;

    void setButtonsState(bool showLoadSave, bool loadDisabled, bool showAddDelete);
    void setAddEnabled(bool enabled);
    void setAddVisible(bool visible);
    void setDeleteEnabled(bool enabled);

    const QString& fileId() const { return m_fileId; }
    void selectItem(const QString& name);
    void setTreeParams(const QStringList& paths);

    int currentIndex() const { return m_index; }
    const QStringList& itemNames() const { return m_itemNames; }
    QLabel* titleLabel() const { return m_title; }
    ParamTreeView* tree() const { return m_tree; }
    QPushButton* leftButton() const { return m_left; }
    QPushButton* rightButton() const { return m_right; }
    QPushButton* loadButton() const { return m_load; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* deleteButton() const { return m_delete; }

    // The name a save dialog returned, with the suffix (".utprobe") appended unless it already ends with it.
    static QString withSuffix(const QString& fileName, const QString& suffix);
    // Where the file dialogs of the probe and wedge files start: the given sub-folder of the user's files folder
    // (the current directory), created when missing so that the dialog opens there.
    static QString databaseFolder(const QString& folder);

Q_SIGNALS:
    void signalHelpWanted(const QString& help);

public Q_SLOTS:
    virtual void slotListChanged();
    void updateParamTreeView();
    void slotLeftButtonClicked();
    void slotRightButtonClicked();
    void slotLoadFromDb();
    void slotSaveToDb();
    void slotAdd();
    void slotDelete();

protected:
    // All called inside a parameter transaction; a missing item throws ChildNotFoundException.
    virtual QString itemTitle(const QString& name) = 0;
    virtual zor::param::ParamList* itemList() = 0;
    virtual QStringList itemParams(zor::param::Param* item) = 0;
    virtual void loadItem(const QString& name);
    virtual void saveItem(const QString& name);
    virtual void addItem();
    virtual void deleteItem(const QString& name);

    // The constructor's steps of a variant: watches the list, rebuilds, sets the buttons. False when the file is
    // not open (the view then stays as for a recording).
    void bindToFile(bool loadSave, bool addDelete);
    // Watches the list and answers whether the file is analysed; ChildNotFoundException when it is not open.
    bool watchList();

private:
    bool hasCurrent() const { return m_index >= 0 && m_index < m_itemNames.size(); }

    QPushButton* m_left;
    QLabel* m_title;
    QPushButton* m_right;
    ParamTreeView* m_tree;
    QStringList m_itemNames;
    QString m_fileId;
    int m_index = -1;
    QPushButton* m_load;
    QPushButton* m_save;
    QPushButton* m_add;
    QPushButton* m_delete;
};
