#pragma once

#include "Core/Task.h"
#include "Core/data/api/SupportWa.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <optional>

class AppModel;

// What the support shortcuts ask of the server: the staff flag of the signed-in
// user, the public support link of the sign-in screen, the support chat's answer
// and a fresh user record. The callers keep their own caches and their own tasks.
namespace SupportReads {

// The staff flag from the transport's remembered user record, when it has one.
std::optional<bool> rememberedStaff(AppModel &app);
// The staff flag from the server; fails with the server's error.
Task<bool> staff(AppModel &app);
// The public support link for the model's language; empty when the read failed
// or was cancelled.
Task<QString> publicLink(AppModel &app);
// The support chat's answer; fails with the server's error.
Task<SupportWa> chat(AppModel &app);
// Reads the signed-in user again into the model (while it is there); a failure
// leaves the record as it was.
Task<void> rereadMe(QPointer<AppModel> app);
// The words for a failed read of the chat: the server's, through userMessage();
// nothing for a failure that is not the server's answer (a cancel, say).
std::optional<QString> chatFailure(std::exception_ptr failure);

} // namespace SupportReads
