#pragma once

// Every enumeration of the system with its names list.

#include "param/EnumsDevice.h"
#include "param/EnumsGeometry.h"
#include "param/EnumsInspection.h"
#include "param/EnumsPrefs.h"
#include "param/EnumsScan.h"
#include "param/EnumsView.h"
#include "param/EnumsWizard.h"
