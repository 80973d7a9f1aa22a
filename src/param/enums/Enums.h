#pragma once

// Every enumeration of the system with its names list.

#include "param/enums/EnumsDevice.h"
#include "param/enums/EnumsGeometry.h"
#include "param/enums/EnumsInspection.h"
#include "param/enums/EnumsPrefs.h"
#include "param/enums/EnumsScan.h"
#include "param/enums/EnumsView.h"
#include "param/enums/EnumsWizard.h"
