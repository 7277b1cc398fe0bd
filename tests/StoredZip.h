#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The files of a ZIP archive whose entries are stored, not compressed (the demo's
// archives are): each file's path in the archive, and its bytes.
inline QHash<QString, QByteArray> storedZipPaths(const QByteArray &zip)
{
    const auto le = [&zip](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = bytes - 1; i >= 0; --i)
            v = (v << 8) | quint8(zip.at(at + i));
        return qsizetype(v);
    };
    QHash<QString, QByteArray> files;
    qsizetype at = 0;
    while (at + 30 <= zip.size() && le(at, 4) == 0x04034b50) {
        const qsizetype size = le(at + 18, 4);
        const qsizetype nameSize = le(at + 26, 2);
        const qsizetype extra = le(at + 28, 2);
        files.insert(QString::fromUtf8(zip.mid(at + 30, nameSize)), zip.mid(at + 30 + nameSize + extra, size));
        at += 30 + nameSize + extra + size;
    }
    return files;
}

// The same files, each by its name without its folders.
inline QHash<QString, QByteArray> storedZipFiles(const QByteArray &zip)
{
    QHash<QString, QByteArray> files;
    const QHash<QString, QByteArray> paths = storedZipPaths(zip);
    for (auto it = paths.begin(); it != paths.end(); ++it)
        files.insert(it.key().section(u'/', -1), it.value());
    return files;
}
