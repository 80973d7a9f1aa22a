#pragma once

#include "param/Param.h"

#include <QAbstractItemDelegate>
#include <QIcon>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QVariant>

#include <memory>

class QComboBox;
class QDoubleSpinBox;
class QPalette;
class QTimer;

namespace zor::param {

class Leaf;
class Param;
class ParamSpinBox;

// Draws and edits the value column of the parameter trees by the kind of the row's leaf: a check indicator for
// booleans (flipped by a click on the box or by Space), a combo box for choices, a spin box within the leaf's limits
// for numbers, a line edit for the rest. Live-updated leaves are written while their editor is open, slow writes at
// most once per pause of the user, and the whole edit is one undo step; a cancelled edit puts the opening value back. A
// commit writes only what the user changed: an editor left as it opened writes nothing. A number past the setting's
// limits is refused as typed, never cut: the editor is marked and a message names the row, the value and the limits. So
// is a number finer than the setting keeps, or one written with a comma.
class ParamItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    ParamItemDelegate(QObject* parent, int rowHeight);
    ~ParamItemDelegate() override;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The palette given to setEditorPalette; null before.
    const QPalette* editorPalette() const { return m_editorPalette.get(); }
    int rowHeight() const { return m_rowHeight; }
    // Whether an edit of a live-updated leaf is running.
    bool isLiveEditing() const { return m_savedValue.isValid(); }
    // The throttling timer of slow live writes, null while writes go through at once.
    QTimer* liveTimer() const { return m_liveTimer; }
    // The message of the last refused value while it is shown under its editor, else null.
    QLabel* refusalLabel() const { return m_refusal; }

    // The row whose edit left the set-up without a result: it carries the invalid mark and, as its tool tip, the
    // reason, until cleared (a null parameter).
    void setBlamed(Param* param, const QString& reason);
    Param* blamed() const;
    // Whether the row shows the blamed parameter. Call inside a parameter transaction.
    bool isBlamedRow(const Param* row) const;
    QString blamedReason() const { return m_blamedReason; }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // A setting that a value of another row would put out of its limits, and whether that refuses the value: only
    // when the user can change the setting first, on a page of a shown window, to a value its limits take now and
    // after the edit. A setting on no page, hidden or off (Hidden), or whose limits the edit moves past every value
    // they take now (Linked: a wedge's diameter follows its pipe) lets the value be taken.
    struct Broken
    {
        enum Kind { Refusing, Linked, Hidden };
        QPointer<Param> param;
        QString reason; // the setting's own words
        Kind kind = Refusing;
        QString row;  // the row's name on its page; empty when Hidden
        QString page; // the tool box page it lies on, when on one
        QVariant limitsAfter; // the setting's Leaf::Traits after the edit
    };
    // Tries the value on the row in a transaction that is cancelled, outside any transaction (inside one, nothing
    // is tried): each setting, valid before, that the value would put out of its limits while the row keeps within
    // its own, each reason once.
    static QList<Broken> tryValue(Leaf* row, const QVariant& value);

Q_SIGNALS:
    // A value the user typed was not taken; the message says why.
    void valueRefused(const QString& message) const;
    // The user's edit was written to the row's parameter, named by its path.
    void valueWritten(const QString& path) const;

public Q_SLOTS:
    void setEditorPalette(const QPalette& palette);
    void scheduleLiveUpdate();
    void liveUpdate();
    virtual void notifyEditorClosing(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void commitComboSelection();

protected:
    virtual bool isBoolLeaf(const Leaf* leaf) const;
    virtual QComboBox* createComboBox(QWidget* parent) const;
    virtual QDoubleSpinBox* createDoubleSpinBox(QWidget* parent) const;

    bool eventFilter(QObject* object, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private Q_SLOTS:
    void editorDestroyed(QObject* editor);

private:
    void startLiveEdit(QWidget* editor, const Leaf* leaf, const char* changeSignal) const;
    // A number the user typed, when the row's unit changed under it (Toggle Units): taken in the unit it was typed
    // in, or refused in words, before the editor shows the row's value in its new unit.
    void takeTypedAcrossUnits(ParamSpinBox* spin, const QModelIndex& index) const;
    void releaseHold() const;
    void endEdit() const;
    void watchEditor(QWidget* editor) const;
    // Marks the editor and shows the message under it.
    void refuse(QWidget* editor, const QString& message) const;
    void hideRefusal() const;

    // Written by the const editor operations of QStyledItemDelegate.
    mutable QPersistentModelIndex m_index;
    mutable QPointer<QWidget> m_editor;
    // The editor of the running edit, compared only: its destruction ends the edit.
    mutable QObject* m_watched = nullptr;
    mutable bool m_inSetModelData = false;
    mutable QVariant m_savedValue;
    mutable QPointer<Param> m_heldBranch;
    mutable bool m_typing = false;
    // The unit the open number editor shows its value in; -1 while none is open.
    mutable int m_editorUnit = -1;
    std::unique_ptr<QPalette> m_editorPalette;
    QIcon m_invalidIcon;
    int m_rowHeight;
    mutable QTimer* m_liveTimer = nullptr;
    mutable QPointer<QLabel> m_refusal;
    // Set while a live write runs: a refusal then waits for the commit that ends the edit.
    mutable bool m_inLiveUpdate = false;
    QPointer<Param> m_blamed;
    QString m_blamedReason;
};

} // namespace zor::param
