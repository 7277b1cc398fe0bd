#pragma once

#include "Mac/Shell/RowAct.h"

struct Doc;
class MRouter;

// The actions a list offers for one row, in display order. Lists publish them
// in the toolbar, the side panel and the context menu, each leaving out what it
// shows another way.
namespace RowActions {

// For a document: "view" opens it (a draft in the editor, any other on its
// page); "edit", for a draft, edits it; "client", when it names a client, opens
// the client's page. Every act goes through the router's active tab.
RowActs doc(const Doc &doc, MRouter &router);

} // namespace RowActions
