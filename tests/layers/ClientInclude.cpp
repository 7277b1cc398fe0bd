#include "Core/data/ApiCore.h" // compiled with a layer's flags by tests/CMakeLists.txt
