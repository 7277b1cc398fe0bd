#pragma once

#include "Core/LocalDate.h"
#include "Core/data/records/Integrations.h"

#include <QList>
#include <QPair>
#include <QString>

// The rules of saving a month's reports to the Drive: the months offered (the
// current one and the 23 before it, newest first, each as "YYYY-MM" and "MM/YYYY"),
// the month chosen at first (the one before today's), the first month of the VAT
// period that holds a month (one earlier for an even month of a two-month period),
// and what the user is told of the files the server saved.
namespace DriveReports {

QList<QPair<QString, QString>> monthOptions(const LocalDate &today);
QString firstMonth(const LocalDate &today);
YearMonth vatStart(const YearMonth &month, qint64 vatMonths);
// "הדוחות נשמרו ב-Drive" when every file is done; else the error of the first file
// not done, or "חלק מהדוחות לא נשמרו" when it has none.
QString outcome(const QList<DriveFile> &files);

// The Drive page's folder texts: the standard folder's name ("Pelvo › " and the
// business's trade name, else its legal name, else the translated "העסק"), and a
// folder path ("a › b › c": the folder label, then the layout) as shown in the
// interface's direction: led by that direction's mark, each folder name isolated
// (FSI…PDI) between the separators, so the root reads first whatever script each
// name is in.
QString homeFolder(const QString &tradeName, const QString &legalName, bool business);
struct PathLine
{
    QString text;
    bool rtl;
};
PathLine pathLine(const QString &line, bool rtl);
// The sub-title of the folder row.
QString folderSub(const DriveStatus &st);


} // namespace DriveReports
