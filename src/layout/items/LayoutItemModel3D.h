#pragma once

#include "layout/core/LayoutItem.h"

#include <QImage>
#include <QPixmap>
#include <QString>

namespace zor::i3d {
class Box3d;
class InspectionBoxVTK;
class MeasurementsBox;
} // namespace zor::i3d

namespace zor::session {
class View3dModel;
class ViewOptions3dModel;
} // namespace zor::session

// The layout cell of the 3D scene of one open file: the free inspection view and the box of flat measurement views,
// one shown at a time by the display mode of the item's own 3D view model, which it creates in the file's session
// when bound, keeps in the layout's view record and removes when it dies. Turns keys into camera moves and gives the
// report its 3D pictures.
class LayoutItemModel3D : public LayoutItem
{
    Q_OBJECT

public:
    explicit LayoutItemModel3D(QWidget* parent = nullptr);
    ~LayoutItemModel3D() override;

    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void saveViewInfo(StViewInfo* info) override;

    void connectToConfig(QString fileId);
    void setDisplayMode(unsigned mode);
    void setPlanViewOnly(bool on);
    void setScanItem(const QString& name);
    void setProbeItem(const QString& name);
    void togglePartDisplay();

    // A picture of the 3D scene of that file in that display mode, the size of a report's picture (400 x 400 on a
    // white background, gates hidden); empty when the file is not open.
    static QPixmap renderReportPicture(const QString& fileId, const QString& scanName, int mode, QWidget* parent);
    // The box's frame, taken while its grab flag is set.
    static QImage grabBoxImage(zor::i3d::Box3d* box);

    zor::i3d::InspectionBoxVTK* inspectionBox() const { return m_inspectionBox; }
    zor::i3d::MeasurementsBox* measurementsBox() const { return m_measurementsBox; }
    int displayMode() const { return m_displayMode; }
    bool panMode() const { return m_panMode; }
    bool planViewOnly() const { return m_planViewOnly; }

    // The item's view model: null when unbound, gone or of another class. Inside a transaction.
    zor::session::View3dModel* viewModel() const;

    void applyModeAvailability(zor::session::ViewOptions3dModel* options);
    void applyModeDefaults(zor::session::ViewOptions3dModel* options);

public Q_SLOTS:
    QPixmap getPicture() override;
    void sessionListChanged();
    void refreshOptions();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void doRefreshOptions();
    bool isMeasurementMode() const;

    zor::i3d::InspectionBoxVTK* m_inspectionBox = nullptr;
    zor::i3d::MeasurementsBox* m_measurementsBox = nullptr;
    int m_displayMode = 0;
    int m_presetMode = 0;
    bool m_panMode = false;
    bool m_planViewOnly = false;
};
