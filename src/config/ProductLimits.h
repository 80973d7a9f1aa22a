#pragma once

#include <QString>

// The limits of an open file's target product in the file's current mode. A file is named by its object name
// under "files"; a name that names no open file raises ChildNotFoundException.
namespace zor::products {

// The per-mode key's limit, or the total key's for a product that runs both modes at once or a file in both.
int limit(const QString& fileId, const QString& modeKey, const QString& totalKey);
int maxProbeQty(const QString& fileId);
int maxScanQty(const QString& fileId);
bool canAddProbe(const QString& fileId);
bool canAddScan(const QString& fileId);
bool probeQtyAdjustable(const QString& fileId);
bool scanQtyAdjustable(const QString& fileId);

} // namespace zor::products
