#include "utils/tzrekursionssperre.h"
