#pragma once

#include "Core/Task.h"

#include <functional>
#include <string_view>

class AppModel;

// The work of a model that may outlive its page and reads the session's model (an
// editor's load and its saves, which hold the editor until they have sent) runs in
// the session model's scope, through AppModel::detached() or, for a wait that a newer
// one replaces, through start() here: shutdown() and closeDown() cancel it and wait
// for it while the session's model is whole, so that it never resumes into a model
// gone.
//
//   SessionWork::start(app, "editor-save", this, [weak] { ... }); // replaces the older
//   SessionWork::cancel(app, "editor-save", this);
struct SessionWork
{
    // op() in the slot that `kind` names for `owner`: a newer start there, or cancel(),
    // cancels the task the slot held.
    static void start(AppModel &app, std::string_view kind, const void *owner, std::function<Task<void>()> op);
    static void cancel(AppModel &app, std::string_view kind, const void *owner);
};
