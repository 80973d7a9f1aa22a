#pragma once

#include "views/class/encoded/HTopViewEnc.h"

// The encoded end view: the encoded top view's twin projected onto depth (Z).
class HEndViewEnc : public HTopViewEnc
{
    Q_OBJECT

public:
    HEndViewEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HEndViewEnc() override;
};
