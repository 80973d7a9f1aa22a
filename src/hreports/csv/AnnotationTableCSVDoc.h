#pragma once

#include "hreports/csv/CSVDoc.h"

#include <QStringList>

namespace zor::session {

class AnnotationBox;

// The annotation boxes of an open file as a table: one row per box, one column per measurement switched on in the
// annotation preferences, the columns of the annotation dock's table.
class AnnotationTableCSVDoc : public config::CSVDoc
{
    Q_OBJECT

public:
    explicit AnnotationTableCSVDoc(QWidget* parent);
    ~AnnotationTableCSVDoc() override;

protected:
    void build(QSaveFile& file) override;

private:
    void writeHeader();
    void writeRows();

    QStringList m_annotationNames;
};

} // namespace zor::session
