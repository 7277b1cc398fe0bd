/*
 * Turns the files, replies and texts of a bank backup import into what the rest of the program
 * sends or shows. One part orders the archives, reads the counts out of each reply and words the
 * result. The other builds the bookmark link: the texts of WORDS() are translated into a JSON
 * dictionary, put before the script, and the whole is percent-encoded. Nothing is kept between
 * calls but constant tables.
 */
#include "Core/ui/bank/BankBackup.h"

#include "Core/data/I18n.h"

#include <QCollator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

const QStringList &BankBackup::WORDS()
{
    // Each text is both the source that I18n::t() translates and the key of its translation in the
    // dictionary bookmarkUrl() writes, so a changed wording changes that key too.
    static const QStringList words{
        QStringLiteral("כרגע אתם שומרים את המידע שלכם"),
        QStringLiteral("דפי חשבון"),
        QStringLiteral("תמונות שיקים"),
        QStringLiteral("{0} מתוך {1}"),
        QStringLiteral("בסוף יישמר אצלכם במחשב קובץ אחד. לא סוגרים את הלשונית עד אז."),
        QStringLiteral("עצירה"),
        QStringLiteral("סגירה"),
        QStringLiteral("הבנק לא מזהה כניסה בלשונית הזו. נכנסים מחדש לחשבון, ולוחצים שוב על הסימנייה."),
        QStringLiteral("לא נמצא חשבון עו״ש פתוח."),
        QStringLiteral("האתר של הבנק ענה משהו לא צפוי. נסו שוב בעוד רגע."),
        QStringLiteral("נעצר. שום קובץ לא ירד."),
        QStringLiteral("הקובץ נשמר בהורדות: {0}."),
        QStringLiteral("{0} קבצים נשמרו בהורדות: {1}."),
        QStringLiteral("כדי לראות את הפרטים ב-Pelvo, גוררים אותו לתנועות כספים."),
        QStringLiteral("כדי לראות את הפרטים ב-Pelvo, גוררים אותם לתנועות כספים."),
        QStringLiteral("שורת שיק אחת לא נכנסה לקובץ."),
        QStringLiteral("{0} שורות שיק לא נכנסו לקובץ."),
        QStringLiteral("הכפתור עובד בתוך האתר של בנק הפועלים: נכנסים לחשבון כרגיל, ולוחצים עליו שוב."),
        QStringLiteral("הייצוא כבר רץ בלשונית הזו."),
    };
    return words;
}

QString BankBackup::tooLargeText(const QString &name)
{
    return I18n::fill(QStringLiteral("הקובץ {0} גדול מ-100MB"), {name});
}

QList<QUrl> BankBackup::ordered(QList<QUrl> files)
{
    QCollator collator{QLocale(I18n::lang())};
    // Digits compare as numbers: "part 2.zip" comes before "part 10.zip", which plain text order
    // would reverse.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto name = [](const QUrl &u) { return QFileInfo(u.path()).fileName(); };
    std::stable_sort(files.begin(), files.end(), [&](const QUrl &a, const QUrl &b) {
        return collator.compare(name(a), name(b)) < 0;
    });
    return files;
}

BankBackup::ImportReply BankBackup::readReply(const JObj &reply)
{
    ImportReply out;
    // A count the reply lacks falls back to Decimal(), so it adds nothing to the sums.
    out.added = reply.dec("added").value_or(Decimal()).toLong();
    if (const std::optional<JObj> cheques = reply.obj("cheques"))
        out.cheques = cheques->dec("added").value_or(Decimal()).toLong();
    for (const JObj &account : reply.objs("accounts")) {
        const std::optional<QString> error = account.str("error");
        // Trimming serves the test alone; the message is kept as the server sent it, and later
        // accounts are not looked at.
        if (error && !error->trimmed().isEmpty()) {
            out.error = *error;
            break;
        }
    }
    return out;
}

QString BankBackup::toast(qint64 added, qint64 cheques)
{
    if (added == 0 && cheques == 0)
        return QStringLiteral("הכול כבר היה ב-Pelvo");
    // A zero count gives no part, so 3 transactions and 0 cheques read as the transactions alone,
    // with no separator.
    QStringList parts;
    if (added >= 1)
        parts.append(I18n::plural(added, QStringLiteral("נקלטה תנועה חדשה אחת"), QStringLiteral("נקלטו {0} תנועות חדשות")));
    if (cheques >= 1)
        parts.append(I18n::plural(cheques, QStringLiteral("שיק אחד"), QStringLiteral("{0} שיקים")));
    return parts.join(QStringLiteral(" · "));
}

QString BankBackup::encodeComponent(const QString &text)
{
    static const QByteArray kept = QByteArrayLiteral("-_.!~*'()");
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = text.toUtf8();
    // Three characters for each byte is the longest the result can get, with every byte escaped.
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // Unsigned before the shifts: where char is signed, a byte such as 0xD7 would be negative
        // and index outside hex. The letter א is the bytes D7 90; 0xD7 gives hex[13] and hex[7],
        // so the result is %D7%90.
        const auto b = uchar(ch);
        const bool alnum = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9');
        if (alnum || kept.contains(char(b))) {
            out.append(QChar(b));
        } else {
            out.append(u'%');
            out.append(QChar(hex[b >> 4]));
            out.append(QChar(hex[b & 15]));
        }
    }
    return out;
}

std::optional<QUrl> BankBackup::bookmarkUrl(const QString &script)
{
    const QString lang = I18n::lang();
    QString prefix;
    if (lang != u"he") {
        QJsonObject words;
        for (const QString &w : WORDS()) {
            const QString t = I18n::t(w);
            // A text without a differing translation is left out, so the dictionary holds only
            // real replacements.
            if (t != w)
                words.insert(w, t);
        }
        const QByteArray dict = QJsonDocument(words).toJson(QJsonDocument::Compact);
        // QJsonDocument holds an array or an object at its top, not a bare string, so the code is
        // written as an array and the brackets are cut off: ["en"] is 6 bytes, and the 4 from
        // index 1 are "en" with its quotes.
        const QByteArray array = QJsonDocument(QJsonArray{lang}).toJson(QJsonDocument::Compact);
        if (array.size() >= 2) {
            const QByteArray code = array.mid(1, array.size() - 2);
            prefix = QStringLiteral("window.__pelvoLang=") + QString::fromUtf8(code)
                + QStringLiteral(";window.__pelvoWords=") + QString::fromUtf8(dict) + u';';
        }
    }
    // Prefix and script are encoded together, since a raw # would begin the URL's fragment and a
    // raw % would read as an escape.
    const QUrl url(QStringLiteral("javascript:") + encodeComponent(prefix + script), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}
