/*
 * Sets up a no-data percentage measurement without a display companion of its own.
 */
#include "config/part/MaterialLossValue.h"

MaterialLossValue::MaterialLossValue(zor::param::Param* parent, const QString& name, const QString& uiName)
    : NoDataMeasurement(parent, name, uiName, false, "Parameter::MaterialLossValue")
{}

MaterialLossValue::~MaterialLossValue() = default;
