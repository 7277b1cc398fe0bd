#pragma once

#include "Desktop/Screens/RowAct.h"

class AppModel;
class MRouter;
struct Client;

// The actions of a client row (the clients list's row menu, its side panel and
// the tab's action list, the home screen's hover bar), in this order: a new
// document for the client; editing its details (only with "clients.edit"; opens
// the client page on its contact tab); its latest issued document, read from the
// server's list of the client's documents ("אין עדיין מסמכים ללקוח הזה" when it
// has none).
namespace RowActions {

RowActs client(const Client &client, MRouter &router, AppModel &app);

} // namespace RowActions
