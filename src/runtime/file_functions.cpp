#include "runtime/file_functions.h"
