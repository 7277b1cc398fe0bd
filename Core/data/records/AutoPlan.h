#pragma once

#include "Core/Json.h"
#include "Core/data/records/ImportTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

// An automatic import of a backup that holds several businesses: one run per
// business, carried on by the server while the window may be closed. The plan is
// kept locally (its stored form) and each server answer is merged into it.

struct AutoItem
{
    QString business; // the business here that receives this part of the backup
    QString name;
    QString taxId;
    bool created = false; // the business was opened by this import
    QString import;       // the run inside that business
    QString status = QStringLiteral("reading");
    ImportCounts counts;
    QString error;
    bool held = false; // the server holds this run back
    QString note;
    bool inReports = false;

    // The stored form: business, name, taxId, created, import, status, inReports.
    // Counts, error, held and note are rebuilt from the next answer.
    JObj toJson() const;

    friend bool operator==(const AutoItem &, const AutoItem &) = default;
};
size_t qHash(const AutoItem &i, size_t seed = 0) noexcept;

struct AutoPlan
{
    QList<AutoItem> items; // in the server's order, which never changes
    QStringList notes;
    bool finished = false;
    QString source;

    // From the stored form or the server's "auto" object.
    static AutoPlan of(const JObj &o);
    JObj toJson() const;

    // A new plan with the answer's items merged in, position by position.
    AutoPlan with(const JObj &answer) const;

    // Some item's run is still in progress and not held.
    bool live() const;

    friend bool operator==(const AutoPlan &, const AutoPlan &) = default;
};
size_t qHash(const AutoPlan &p, size_t seed = 0) noexcept;
