#pragma once

// The tone of a status label or chip; it chooses the colours, carries no data.
enum class Tone { good, warn, crit, plain, info };
