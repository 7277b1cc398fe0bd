#pragma once

// The year-end package as the year-end page downloads it for the accountant: every
// part the year's summary counts, one after the other, their files by path.

#include "desktop/AppTestSupport.h"

#include "Core/data/YearEndData.h"
#include "Core/ui/accountant/YearEndModel.h"
#include "tests/StoredZip.h"

#include <QByteArray>
#include <QHash>
#include <QString>

// Empty when a part does not come.
inline QHash<QString, QByteArray> walkYearEndPackage(YearEndModel &ye)
{
    QHash<QString, QByteArray> files;
    for (qint64 part = 1; ye.data() && part <= ye.data()->parts; ++part) {
        bool saved = false;
        if (!AppTest::until([&] { return ye.busy().isEmpty(); }))
            return {};
        ye.package(part, [&](const QByteArray &bytes, const QString &) {
            files.insert(storedZipPaths(bytes));
            saved = true;
            return AppTest::savedNow(true);
        });
        if (!AppTest::until([&] { return saved; }))
            return {};
    }
    return files;
}

// A figure of a report's CSV ("name,value" rows) in agorot; -1 when it has none.
inline qint64 walkYearEndAgorot(const QByteArray &csv, const QByteArray &name)
{
    for (const QByteArray &row : csv.split('\n')) {
        if (row.startsWith(QByteArray(name + ',')))
            return qRound64(row.mid(name.size() + 1).trimmed().toDouble() * 100);
    }
    return -1;
}
