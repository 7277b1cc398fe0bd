#pragma once

#include "Core/Task.h"

#include <QString>

#include <functional>

class AppModel;

// An add-on switched on or off from its card (an area's card, an offer): `write`
// makes the switch; on a failure the user's message is toasted ("לא נשמר. אפשר
// לנסות שוב." for one without words, nothing for a cancellation or a declined
// prompt), on success `toast` when it is not empty; then `ended` says whether it
// was done. The card starts it in its own scope, which lets it run to its end when
// the card goes (the toast still shows); `ended` guards the card itself.
//
//   tasks.start([=] { return AddonSwitch::run(*app, write, added, [self](bool ok) { if (self) self->done(ok); }); });
namespace AddonSwitch {

Task<void> run(AppModel &app, std::function<Task<void>()> write, QString toast, std::function<void(bool done)> ended);

} // namespace AddonSwitch
