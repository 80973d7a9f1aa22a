#pragma once

#include <QDomDocument>

// One cursor or annotation of a view record: its kind (CursorType::E), the layout id of the session cursor it
// stands for, and its settings as one root element (a null document when none).
struct StCursorInfo
{
    int type = 0;
    int id = -1;
    QDomDocument options;
};
