#include "data/delimited_file.h"
