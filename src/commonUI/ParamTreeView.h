#pragma once

#include "commonUI/BaseTreeView.h"

namespace zor::param {
class ParamItemDelegate;
}

// The two-column parameter tree (long name, value) of every settings page: it makes its configuration model, the
// path-list filter over it and the value delegate, splits its width between the columns and asks for help on the
// current row.
class ParamTreeView : public BaseTreeView
{
    Q_OBJECT

public:
    ParamTreeView(QWidget* parent, const QString& objectName);
    ~ParamTreeView() override;

    // The filtered page when on, the whole source model when off; the filter keeps its entries meanwhile.
    void setFilterEnabled(bool on);
    zor::param::ParamItemDelegate* paramDelegate() const { return m_delegate; }

Q_SIGNALS:
    void currentConfigChanged(const QString& config);
    void signalHelpWanted(const QString& help);

protected Q_SLOTS:
    // The help page on show follows its row: a change of its value or unit (Toggle Units) is read there too.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;

protected:
    void showHelp(const QModelIndex& index) override;
    void resizeEvent(QResizeEvent* event) override;
    // Space flips the current row's check box, whichever of its cells is current.
    void keyPressEvent(QKeyEvent* event) override;

private:
    zor::param::ParamItemDelegate* m_delegate = nullptr;
    // The help page this view sent last.
    QString m_helpSent;
    bool m_helpIfChanged = false;
};
