#include "Shared/Icon.h" // compiled with Core's flags by tests/CMakeLists.txt, where it must not compile
