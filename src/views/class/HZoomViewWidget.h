#pragma once

#include "views/class/HCumulWidget.h"

#include <QString>

namespace zor::session {
class View2dData;
}

// The zoom bar of a 2D view: its range is the file's frames and its interval the view's zoomed area. It follows the
// view options of the first frame and the frame count of the area, and writes the user's changes back as the first
// frame and the zoom factor.
class HZoomViewWidget : public HCumulWidget
{
    Q_OBJECT

public:
    explicit HZoomViewWidget(QWidget* parent = nullptr);
    ~HZoomViewWidget() override;

    void setView(const QString& fileKey, const QString& viewName);

public Q_SLOTS:
    void slotParamSysChanged();
    void slotRangeChanged(int start, int end);

private:
    // The 2D view model, looked up again each time; null when the file or the view is gone. The caller holds a
    // transaction.
    zor::session::View2dData* viewModel() const;
    void showOptions();
    void writeOptions(int start, int end);

    QString mFileKey;
    QString mViewName;
};
