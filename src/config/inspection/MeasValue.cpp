/*
 * Sets up a no-data length measurement with its display companion enabled.
 */
#include "config/inspection/MeasValue.h"

MeasValue::MeasValue(zor::param::Param* parent, const QString& name, const QString& uiName)
    : NoDataMeasurement(parent, name, uiName, true, "Parameter::MeasValue")
{}

MeasValue::~MeasValue() = default;
