#include "Core/data/BixolApi.h" // compiled with a layer's flags by tests/CMakeLists.txt
