#pragma once

#include "config/file/File.h"
#include "layout/core/LayoutItem.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QTextEdit;

namespace zor::config {
class EncodersConfig;
class Inspection;
class Part;
class Probe;
class Scan;
class Wedge;
} // namespace zor::config

// A read-only cell summarising one open file: the failed checks and broken rules first, then its name, inspection,
// part, encoder, probes with their wedges and scans. Any change of the file, its configuration, the language or the
// unit system marks the text stale; it is rebuilt once, at the next paint.
class LayoutItemSummary : public LayoutItem
{
    Q_OBJECT

public:
    explicit LayoutItemSummary(QWidget* parent = nullptr);
    ~LayoutItemSummary() override;

    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void saveViewInfo(StViewInfo* info) override;

    void setFile(zor::config::File* file);
    void disconnectFile();
    zor::config::File* file() const { return m_followedFile; }

    void setHtml(const QString& text);
    void setText(const QString& text);
    // Shows one picture in place of the text, scaled down to the view's width.
    void showPreview(const QString& imageFile);

    QTextEdit* textView() const { return m_textView; }
    const QString& summaryHtml() const { return m_summaryHtml; }
    bool needsUpdate() const { return m_needsUpdate; }

    // Lines of the summary; every text argument is HTML already (callers escape what they take from outside).
    static QString htmlTitle(const QString& title);
    static QString htmlItem(bool last, const QString& text);
    static QString htmlSubItem(bool last, const QString& text);
    static QString htmlError(const QString& text);
    static QString htmlWarning(const QString& text);

    QString inspectionSummary(zor::config::Inspection* inspection);
    QString partSummary(zor::config::Part* part);
    QString encoderSummary(zor::config::EncodersConfig* encoders);
    QStringList brokenRuleMessages(bool general, const QString& probeName, const QString& scanName);
    QString probeSummary(zor::config::Probe* probe, int number);
    QString scanSummary(zor::config::Scan* scan, int number);
    QString wedgeSummary(zor::config::Wedge* wedge, int number);

    // The whole summary of a file as paintEvent builds it; empty without a file.
    QString buildHtml();

public Q_SLOTS:
    void callUpdate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTextEdit* m_textView = nullptr;
    QPointer<zor::config::File> m_followedFile;
    QString m_summaryHtml;
    bool m_needsUpdate = true;
};
