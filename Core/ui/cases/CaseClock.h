#pragma once

#include "Core/Task.h"
#include "Core/data/records/LegalCase.h"

#include <QString>

#include <optional>

class AppModel;
struct CaseReply;

// The work clock of the lawyers' screens. Both keep the store's timer as the
// server answers, put the cases the clock changed into the held cases page
// (CasesStore::takeCase) and say what happened in a toast; both fail with the
// server's error. The callers run them as the cases store's writes.

// Stops the clock when it runs for this case, else starts it for this case.
// Gives the case of the answer, if any.
Task<std::optional<LegalCase>> caseToggleClock(AppModel &app, LegalCase c);
// Stops the clock; the answer's case becomes the store's last shown case when it
// is the case named.
Task<void> caseStopClock(AppModel &app, QString caseId);
// The toast of a stop: the hours the answer's case recorded first ("נרשמו {0}
// שעות", translated and filled), else "השעון נעצר".
QString caseClockStoppedText(const CaseReply &reply);
