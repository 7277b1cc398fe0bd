#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

struct HttpFile;

// A document's PDF ready to save or show: the file name to offer and the bytes.
struct DocPdf
{
    QString name;
    QByteArray bytes;

    // Named by the answer's file name when it is not blank, else by the fallback;
    // either way made safe as a file name (safeFileName).
    static DocPdf from(const HttpFile &file, QStringView fallback);
};
