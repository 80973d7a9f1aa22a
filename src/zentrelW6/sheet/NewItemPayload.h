#pragma once

#include "layout/core/StLayoutContext.h"
#include "layout/doc/StViewInfo.h"

#include <QByteArray>
#include <QString>

// The drag payload of a new view or an extraction: the file id of the window where the drag started, the class of
// the item to create, its view record and the layout context, in one stream of a fixed version.
struct NewItemPayload
{
    static constexpr const char* mimeType = "application/x-itemlayout-new";

    QByteArray toBytes() const;
    // Reads a whole payload. False, with the reason, for a short or broken stream, a record count the bytes left
    // cannot hold, or an XML text that does not parse; the fields are then left in no particular state.
    bool fromBytes(const QByteArray& bytes, QString* reason = nullptr);

    QString fileId;
    QString className;
    StViewInfo view;
    StLayoutContext context;
};
