#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Small files the demo hands out in place of the service's own: a ZIP archive of
// files stored as they are (a one-page PDF is DemoPages::samplePdf).
namespace DemoFiles {

// A ZIP archive (no compression) of the (path, bytes) entries, in order.
QByteArray storedZip(const QList<std::pair<QString, QByteArray>> &entries);

} // namespace DemoFiles
