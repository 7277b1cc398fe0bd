#pragma once

#include "Core/TaskLocal.h"

// A task with Peek::active bound to true is a peek: its reads answer only from
// the recent-response cache, at once, and its writes and file transfers refuse
// with NotRecalled. The server API client binds it to draw a screen from the last
// known answer without touching the network.
namespace Peek {
inline TaskLocal<bool> active{false};
}
