#pragma once

#include <functional>

class AppModel;

// Clears the stores of one account that live outside the application model
// whenever the session phase becomes anything but ready: first the resets others
// registered (the accountant's file list), then the staff flag, then the support
// chat. Started by the side navigation every time its start-up work runs; only the
// first start for a model takes effect.
namespace AccountWatch {

void start(AppModel &app);
// A reset that runs first on every clearing (the accountant's file list registers
// its own here).
void addReset(std::function<void()> reset);
// For tests: whether the model is being watched.
bool watching(const AppModel &app);

} // namespace AccountWatch
