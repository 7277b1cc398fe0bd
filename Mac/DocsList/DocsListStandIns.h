#pragma once

#include <QStringList>

#include <functional>

class AppModel;
class QWidget;

namespace DocsListStandIns {

// The link sheet for the picked documents' ids, over `layer`: onClose asks the
// list to drop it, onDone reports that the documents were linked.
QWidget *linkSheet(AppModel &app, const QStringList &ids, std::function<void()> onClose,
                   std::function<void()> onDone, QWidget *layer);

} // namespace DocsListStandIns
