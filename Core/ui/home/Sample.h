#pragma once

#include "Core/LocalDate.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QString>

#include <optional>

struct Business;

// The sample mode of the home screen: a business that has issued nothing yet sees
// eighteen made-up documents, so that its tiles, chart, ageing and lists show
// what they will look like. The documents live in memory only.
namespace Sample {

// Shown while the documents are loaded, the business (when there is one) has not
// switched the sample off, and every document is a draft (none at all counts).
bool on(const std::optional<QList<Doc>> &docs, const std::optional<Business> &business);

// The eighteen sample documents, dated from today in Israel.
QList<Doc> docs();
// The same, dated from the given day.
QList<Doc> docs(const LocalDate &today);

// The made-up name of a sample client ("sample-c1" to "sample-c5"); "" for others.
QString clientName(const QString &key);

} // namespace Sample
