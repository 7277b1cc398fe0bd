/*
 * Decides whether the home screen offers the guide and in which form, and checks what the user
 * types into it. The offer is worked out afresh on each call from the loaded documents, the
 * business, the user's permissions and the stored guide state. The text checks keep no state and
 * trim or filter their input themselves.
 */
#include "Core/ui/home/GuideRules.h"

#include "Core/Text.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/home/GuideStore.h"
#include "Core/ui/home/GuideState.h"

#include <QRegularExpression>

std::optional<GuideMode> guideMode(const AppModel &app, const std::optional<QList<Doc>> &docs)
{
    if (!docs || !BusinessStore::of(app).business())
        return std::nullopt;
    const auto &me = app.me();
    if (!me)
        return std::nullopt;
    for (const char *key : {"documents.draft", "documents.issue", "clients.edit"}) {
        if (!me->permissions.contains(QString::fromLatin1(key)))
            return std::nullopt;
    }
    const GuideState st = GuideStore::of(app).load();
    // An empty list passes, so a business without documents gets the guide. One document that is
    // not a draft, or a draft with another id, ends the offer.
    for (const Doc &d : *docs) {
        if (d.status != u"draft" || isBlank(st.draftId) || d.id != st.draftId)
            return std::nullopt;
    }
    return st.later ? GuideMode::row : GuideMode::card;
}

std::optional<qint64> guideLastNext(const QString &typed)
{
    static const QRegularExpression DIGITS(QStringLiteral("^[0-9]{1,9}$"));
    const QString t = typed.trimmed();
    if (!DIGITS.match(t).hasMatch())
        return std::nullopt;
    const qint64 n = t.toLongLong();
    // The upper bound keeps the result within nine digits: "999999998" gives 999999999, "007"
    // gives 8, "0" gives nothing.
    if (n < 1 || n > 999999998)
        return std::nullopt;
    return n + 1;
}

bool guideLooksEmail(const QString &text)
{
    static const QRegularExpression EMAIL(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return EMAIL.match(text.trimmed()).hasMatch();
}

QString guidePhoneDigits(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'+')
            out.append(c);
    }
    return out;
}

bool guideLooksPhone(const QString &text)
{
    QString digits = guidePhoneDigits(text);
    // One leading plus is dropped before counting: "+972 50-123-4567" leaves 12 digits and passes.
    // A second plus stays in and fails the digit check below.
    if (digits.startsWith(u'+'))
        digits.remove(0, 1);
    if (digits.size() < 9 || digits.size() > 15)
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
