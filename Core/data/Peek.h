#pragma once

#include "Core/TaskLocal.h"

// A task with Peek::active bound to true is a peek: its reads answer only from
// the recent-response cache, at once, and its writes and file transfers refuse
// with NotRecalled. The server API client binds it to draw a screen from the last
// known answer without touching the network.
//
// A peek with Peek::offLoop bound too (ApiPeeks::recall) may wait for the thread
// pool: a large remembered answer is parsed, and its record decoded, there
// rather than on the thread that asked, which a list of thousands would hold
// for longer than a frame.
namespace Peek {
inline TaskLocal<bool> active{false};
inline TaskLocal<bool> offLoop{false};
}
