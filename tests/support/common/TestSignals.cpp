#include "tests/support/common/TestSignals.h"
