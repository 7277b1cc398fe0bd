#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What the widget takes from the widget data file the program writes: its
// language, whether the user is signed out, and the summary's figures. Pure; any
// thread. The file is the program's, but the widget reads it as it would any
// text: a file that is no JSON object, or one over MAX_BYTES, is unreadable.
struct WidgetData
{
    static constexpr qint64 MAX_BYTES = 1 << 20;

    bool readable = false;
    bool signedOut = false;
    QString lang;
    QJsonObject summary;

    static WidgetData of(const QByteArray &bytes);
    // Reads the file (a regular file within MAX_BYTES) and takes it.
    static WidgetData read(const QString &path);

    // One figure as a line shows it: a text as it is, a number with two decimals
    // when it has a fraction, a check or a cross for a truth value, the count of
    // an array; nothing for the rest.
    static QString shown(const QJsonValue &value);
};
