#pragma once

#include <QColor>

// The brush colour of a view tag whose setting is on (a true flag, a calibration status of 3).
static const QColor tagOnColor(0x13, 0xA2, 0x00);
