#pragma once

#include "Core/Task.h"
#include "Core/data/records/Rental.h"

#include <QString>

#include <optional>

class AppModel;

// One lease read afresh from the server, for a field that shows what it owes;
// nothing when the read failed or was cancelled (the field then only hides).
Task<std::optional<Rental>> readLease(AppModel &app, QString leaseId);
