#include "lib/QVAppReg.h"

const std::unique_ptr<TAppRegistry> AppRegistry = std::make_unique<TAppRegistry>();
