#pragma once

#include "layout/core/StLayoutContext.h"

#include <QString>

#include <functional>

class HView;

// The view classes of the 2D view types: the type a layout asks for is first mapped by the context of the load
// (analysis, live, live with encoders), then its row gives the class and the title. Types whose class is not built
// keep their row and log that they are not implemented; types without a row are unsupported.
class HViewFactory
{
public:
    // (type, file key, scan name, master cursor name) to a new view; null when the type has no class.
    using Creator = std::function<HView*(int, const QString&, const QString&, const QString&)>;

    enum RowKind { Implemented, NotImplemented, Unsupported };

    static int mapViewTypeToContext(int type, const StLayoutContext& context);
    static RowKind rowKind(int type);
    // The untranslated title of the type's row; empty without a row. The sectorial row is "L-Scan View" on a linear
    // scan (scan type 1).
    static QString titleSource(int type, int scanType);
    // Logs the not-implemented or unsupported line and answers null for a type without a class.
    static HView* create(int type, const QString& fileKey, const QString& scanName, const QString& masterCursorName);

    // A creator asked before the table; the hosts that bring views of their own (and the tests) set it.
    static void setCreatorOverride(Creator creator);
};
