#include "runtime/vx_dir.h"
