#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Small files the demo hands out in place of the service's own: a one-page PDF
// with a title in it, and a ZIP archive of files stored as they are.
namespace DemoFiles {

// A small, valid one-page A4 PDF showing the title (Latin-1 letters; others drop).
QByteArray tinyPdf(const QString &title);

// A ZIP archive (no compression) of the (path, bytes) entries, in order.
QByteArray storedZip(const QList<std::pair<QString, QByteArray>> &entries);

} // namespace DemoFiles
