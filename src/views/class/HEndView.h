#pragma once

#include "views/class/HTopView.h"

// The non-encoded end view: the top view's twin that projects the measuring box onto the depth (Z) direction.
class HEndView : public HTopView
{
    Q_OBJECT

public:
    HEndView(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HEndView() override;
};
