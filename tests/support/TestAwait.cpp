#include "TestAwait.h"
