// The design routines that the project's own services call (hanger
// capacity, hole and notch placement rules, vibration check), gathered into
// the project's DesignCheckServices. The program's start-up installs the set
// into every project it makes.
#pragma once

#include "DesignCheckServices.h"

// The set of this library's routines. A routine this library does not have
// yet is the neutral one of DesignCheckServices::Neutral.
DesignCheckServices MakeDesignCheckServices();
