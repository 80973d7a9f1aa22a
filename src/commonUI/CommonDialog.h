#pragma once

#include <QString>

class QWidget;

namespace zor::gui {

// The probe and scan commands of the parameter list views: adding a new or copied item, deleting one after a
// confirmation (never the last), and saving and loading probe and wedge files. Every question is asked with no
// Transaction open; every change is made inside one and validated before it counts.
class CommonDialog
{
public:
    CommonDialog() = delete;

    // The new item's object name, or an empty text when nothing was created.
    static QString addProbe(QWidget* parent, const QString& fileId);
    static QString addScan(QWidget* parent, const QString& fileId);
    // True when the item was removed.
    static bool deleteProbe(QWidget* parent, const QString& fileId, const QString& probeName);
    static bool deleteScan(QWidget* parent, const QString& fileId, const QString& scanName);

    // Probe files never carry the connector or the wedge position; the wedge travels with the probe only when it
    // is integrated in it. Each reports its failures itself and answers false.
    static bool loadProbeFile(const QString& path, const QString& fileId, const QString& probeName);
    static bool saveProbeFile(const QString& path, const QString& fileId, const QString& probeName);
    static bool loadWedgeFile(const QString& path, const QString& fileId, const QString& probeName);
    static bool saveWedgeFile(const QString& path, const QString& fileId, const QString& probeName);

private:
    // Whether the product and the configuration's phased-array mode allow the type.
    static bool canAddProbeType(const QString& fileId, int type);
    static bool canAddScanType(const QString& fileId, int type);
};

} // namespace zor::gui
