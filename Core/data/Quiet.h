#pragma once

#include "Core/TaskLocal.h"

// A task with Quiet::active bound to true keeps its calls out of the busy count
// (NetBusy): background work such as warming a document's PDF.
namespace Quiet {
inline TaskLocal<bool> active{false};
}
