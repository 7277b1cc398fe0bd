#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A downloaded file: its bytes, the file name the server gave it, and the report
// headers the server adds. getFile fills only the name and `cut`; postFile fills
// the name, `mime`, `emailed`, `failed` and `zipLeft`, never `cut`.
struct HttpFile
{
    QByteArray bytes;
    std::optional<QString> name;   // from "Content-Disposition"
    std::optional<QString> mime;   // "Content-Type" before its first ";"
    qint64 emailed = 0;            // reports sent by e-mail ("X-Report-Emailed")
    bool cut = false;              // the file was cut short ("X-Pelvo-Cut: 1")
    QStringList failed;            // reports that failed ("X-Report-Failed")
    QList<std::pair<QString, QString>> zipLeft; // files left out of a ZIP: (name, reason)

    // The file name of a "Content-Disposition" value: the extended form
    // (filename*=UTF-8''%D7%90.pdf) when it decodes to something not blank, else
    // the plain form (filename="a.pdf", one pair of quotes removed), else nothing.
    static std::optional<QString> dispositionName(const std::optional<QString> &header);

    // "%XX" escapes to bytes, read as UTF-8 (invalid sequences become U+FFFD); "+"
    // stays a "+". Nothing for an empty text or a "%" without two hex digits.
    static std::optional<QString> percentDecode(QStringView text);
};
