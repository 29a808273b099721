#include "data/delimited_file_funcs.h"
