#include "runtime/date_functions.h"
