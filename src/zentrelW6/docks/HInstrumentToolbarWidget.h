#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QToolBox>
#include <QVariant>

namespace zor::config {
class Scan;
}

class ParamTreeView;
class ProbeParamListView;
class QVBoxLayout;
class ScanParamListView;
class ViewsAndExtractionsTreeView;
class WedgeParamListView;

// The pages of the instrument tool box: the views tree, the inspection, part, probe, wedge, scan, geometry and
// encoder settings and the measurement pool of one file.
class HInstrumentToolbarWidget : public QToolBox
{
    Q_OBJECT

public:
    HInstrumentToolbarWidget(const QString& fileId, QWidget* parent, const QString& name);
    ~HInstrumentToolbarWidget() override;

    QString fileId() const { return m_fileId; }

    ViewsAndExtractionsTreeView* viewsTree() const { return m_viewsTree; }
    ParamTreeView* inspectionView() const { return m_inspection; }
    ParamTreeView* partView() const { return m_part; }
    ProbeParamListView* probeView() const { return m_probes; }
    WedgeParamListView* wedgeView() const { return m_wedges; }
    ScanParamListView* scanView() const { return m_scans; }
    ParamTreeView* encoderView() const { return m_encoder; }
    ParamTreeView* geometryView() const { return m_geometry; }
    ParamTreeView* measurementPoolView() const { return m_measurementPool; }
    ParamTreeView* measurementReferenceView() const { return m_measurementReference; }

Q_SIGNALS:
    void signalHelpWanted(const QString& help);
    void refreshLayoutList();
    void layoutFilesChanged();
    // A scan's focal laws failed (the reason), or they are computed again after one failed (empty, with the reason
    // that stood).
    void setUpMessageChanged(const QString& message, const QString& previous);

public Q_SLOTS:
    void slotRefreshScanButtons();
    void slotRefreshProbeButtons();
    void slotCheckFocalLaws();

private:
    ViewsAndExtractionsTreeView* m_viewsTree = nullptr;
    ParamTreeView* m_inspection = nullptr;
    ParamTreeView* m_part = nullptr;
    ProbeParamListView* m_probes = nullptr;
    WedgeParamListView* m_wedges = nullptr;
    ScanParamListView* m_scans = nullptr;
    ParamTreeView* m_encoder = nullptr;
    ParamTreeView* m_geometry = nullptr;
    ParamTreeView* m_measurementPool = nullptr;
    QVBoxLayout* m_measurementLayout = nullptr;
    ParamTreeView* m_measurementReference = nullptr;
    QWidget* m_measurementPage = nullptr;
    // The settings trees of the pages, where a user's edit is heard.
    QList<ParamTreeView*> settingsTrees() const;
    // Marks the row whose change the reason tells of, or clears every mark (an empty reason): the row last edited
    // when the user's edit broke the set-up, else the row the reason names that changed since the set-up last
    // computed (a probe or wedge file loaded, a scan's kind changed), else none.
    void blame(const QString& reason, bool byEdit, const QString& changed);
    // The rows a scan's failure names, by path, with their values; none for a failure that names no row.
    static QList<QPair<QString, QVariant>> namedRows(const zor::config::Scan* scan, bool all);

    QString m_fileId;
    QString m_focalLawFailure;
    // The row the user edited last, by path (an edit may replace the parameter that took it, as a probe's type
    // does), and the tree that shows it.
    QString m_lastEdited;
    QPointer<ParamTreeView> m_lastEditedIn;
    // A user's edit heard since the set-up was last checked.
    bool m_editHeard = false;
    // The rows a failure may name, by path, as they stood when every scan last computed.
    QHash<QString, QVariant> m_fitting;
};
