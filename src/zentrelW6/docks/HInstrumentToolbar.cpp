#include "zentrelW6/docks/HInstrumentToolbar.h"

HInstrumentToolbar::HInstrumentToolbar(const QString& fileId, QWidget* parent)
    : QDockWidget(parent)
    , m_fileId(fileId)
{
    setObjectName(QStringLiteral("HInstrumentToolbar"));
    setWindowTitle(tr("Instrument"));
    setFocusPolicy(Qt::StrongFocus);
}

HInstrumentToolbar::~HInstrumentToolbar() = default;
