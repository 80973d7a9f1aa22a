#include "zentrelW6/docks/AnnotationPropertyDialog.h"

AnnotationPropertyDialog::AnnotationPropertyDialog(const QString& fileId, QWidget* parent)
    : QWidget(parent)
    , m_fileId(fileId)
{
    setObjectName(QStringLiteral("AnnotationPropertyDialog"));
}

AnnotationPropertyDialog::~AnnotationPropertyDialog() = default;
