#pragma once

#include <QDockWidget>
#include <QString>

class QTextBrowser;

// The help dock: shows a rich text, or a page of the help resource by its path.
class HelpDisplayDock : public QDockWidget
{
    Q_OBJECT

public:
    HelpDisplayDock(QWidget* parent, const QString& name);
    ~HelpDisplayDock() override;

    QTextBrowser* browser() const { return m_browser; }

public Q_SLOTS:
    // A text beginning with "<html>" (in lower case) is shown as rich text, any other one opens "qrc:/" + the text.
    void setHtml(const QString& text);

private:
    QTextBrowser* m_browser;
};
