#pragma once

// The silent exception lives with the base exception, so that layers without
// a display can throw it too.
#include "platform/sys/Exception.h"
