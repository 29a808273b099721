#include "runtime/vx_file.h"
