#pragma once

#include "lib/QVReg.h"

#include <memory>

// The program's one registry object, alive from before the main code runs
// until after it has ended. Each user opens its key right before use and
// closes it again on every path.
extern const std::unique_ptr<TAppRegistry> AppRegistry;
