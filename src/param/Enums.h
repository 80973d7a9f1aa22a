#pragma once

// Every enumeration of the system with its names list.

#include "EnumsDevice.h"
#include "EnumsGeometry.h"
#include "EnumsInspection.h"
#include "EnumsPrefs.h"
#include "EnumsScan.h"
#include "EnumsView.h"
#include "EnumsWizard.h"
