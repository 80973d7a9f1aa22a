#include "param/value/MeasuredTypes.h"

#include <locale>
#include <sstream>
#include <string>

namespace zor::datatype {

namespace {

// Formatted stream input in the classic locale: its reading rules are the ones stored texts were written for.
template <class Number>
void readNumber(Number& value, const QString& text)
{
    std::istringstream stream(text.toLatin1().toStdString());
    stream.imbue(std::locale::classic());
    stream >> value;
}

} // namespace

bool fromText(double& value, const QString& text)
{
    readNumber(value, text);
    return true;
}

bool fromText(int& value, const QString& text)
{
    readNumber(value, text);
    return true;
}

bool fromText(unsigned int& value, const QString& text)
{
    readNumber(value, text);
    return true;
}

} // namespace zor::datatype
