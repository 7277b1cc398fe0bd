#pragma once

#include <QString>

class AppModel;

// After an expense was saved from an upload the server had not read to its end:
// asks the server to go on reading it (a pass every 1.5 s on the task clock, at
// most 40), until it says no pages are left or a call fails, then announces a
// change of the expenses once so the open lists reload. Returns at once; the work
// runs apart, outlives the sheet that started it and tells the user nothing. An
// empty upload id starts nothing. Main thread.
void expFinishRead(AppModel &app, const QString &upload);

inline constexpr int EXP_FINISH_PASSES = 40;
inline constexpr int EXP_FINISH_PAUSE_MS = 1500;
