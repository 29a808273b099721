#include "runtime/temp_file_name.h"
