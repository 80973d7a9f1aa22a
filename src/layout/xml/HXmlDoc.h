#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QString>

class QFile;

// The base of the XML file classes: a DOM document with the name of the file last read or written. Content from
// outside passes zor::param::XmlInputGuard before the parser sees it; a failed read keeps the previous content.
class HXmlDoc : public QDomDocument
{
public:
    HXmlDoc();
    ~HXmlDoc();
    HXmlDoc(const HXmlDoc&) = delete;
    HXmlDoc& operator=(const HXmlDoc&) = delete;

    // Replaces the content by the parsed bytes (no namespace processing); fileName becomes empty.
    void loadFromBytes(const QByteArray& bytes);
    // Reads and parses the file; fileName becomes its name.
    void loadFromFile(QFile& file);
    // Writes the document with an indentation of 4 through a temporary file that replaces the file only when
    // complete, so that a failed write leaves the old file whole; fileName becomes its name. Both writers leave out
    // the characters XML cannot carry, so that what they write always reads again.
    void saveToFile(QFile& file);
    // The document as UTF-8 text with an indentation of 1.
    QByteArray toByteArray() const;

    QDomDocument& document() { return *this; }
    const QDomDocument& document() const { return *this; }

    QString fileName;

private:
    void parse(const QByteArray& bytes);
};
