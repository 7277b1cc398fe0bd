#include "Core/Decimal.h"
