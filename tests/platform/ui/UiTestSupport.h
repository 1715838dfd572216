#pragma once

#include "platform/ui/testing/QtTestApplication.h"
