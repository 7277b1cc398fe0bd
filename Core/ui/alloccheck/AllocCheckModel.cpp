/*
 * Checks an invoice's allocation number in two stages. Typed text is filtered into the two
 * numbers, and each edit drops the answer shown. A check first looks for a reason to refuse
 * locally, and only when there is none asks the tax authority, turning either the reply or the
 * exception into the same kind of answer. The request runs in the application model's scope and
 * can outlive this object, so it reaches back only through a weak pointer.
 */
#include "Core/ui/alloccheck/AllocCheckModel.h"

#include "Core/Assign.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ItaApi.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Reminders.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/ModelApi.h"

#include <QPointer>

namespace {

// Also serves as a marker: check() compares an answer's title with this text to decide whether to
// refresh the catalog, so titles must stay untranslated until they are shown.
const QString NOT_CONNECTED = QStringLiteral("אין חיבור לרשות המיסים");
const QString NOT_CONNECTED_DETAIL = QStringLiteral("הבדיקה נעשית מול רשות המיסים, בשם העסק. צריך קודם לחבר את העסק.");
const QString NOT_DONE = QStringLiteral("הבדיקה לא הושלמה");

} // namespace

AllocCheckModel::AllocCheckModel(AppModel &app, QObject *parent) : QObject(parent), app(app) {}

AllocCheckModel::~AllocCheckModel() = default;

bool AllocCheckModel::connected() const
{
    return BusinessStore::of(app).catalog() && BusinessStore::of(app).catalog()->itaConnected;
}

void AllocCheckModel::setBusy(bool value)
{
    assignChanged(*this, busy_, value, &AllocCheckModel::busyChanged);
}

void AllocCheckModel::setAnswer(std::optional<Answer> value)
{
    assignChanged(*this, answer_, std::move(value), &AllocCheckModel::answerChanged);
}

QString AllocCheckModel::digits(const QString &text, int max)
{
    QString out;
    for (const QChar c : text) {
        // Tested before appending, so the result never exceeds max and a max of 0 gives an empty
        // text. With max 9, "51-234 5678/90" becomes "512345678": separators are skipped without
        // counting, and the rest is cut.
        if (out.size() >= max)
            break;
        if (c.isNumber())
            out.append(c);
    }
    return out;
}

void AllocCheckModel::setSupplier(const QString &typed)
{
    assignChanged(*this, supplier_, digits(typed, 9), &AllocCheckModel::supplierChanged);
    // Clears the answer even when the filtered number came out unchanged, for example after typing
    // a letter.
    setAnswer(std::nullopt);
}

void AllocCheckModel::setNumber(const QString &typed)
{
    assignChanged(*this, number_, digits(typed, 30), &AllocCheckModel::numberChanged);
    setAnswer(std::nullopt);
}

std::optional<AllocCheckModel::Answer> AllocCheckModel::localAnswer(bool connected, const QString &supplier,
                                                                    const QString &number)
{
    // The first failing test decides the answer, so a missing connection is reported before any
    // mistake in the numbers.
    if (!connected)
        return Answer{Tone::warn, NOT_CONNECTED, I18n::t(NOT_CONNECTED_DETAIL)};
    if (!IlId::canon(supplier))
        return Answer{Tone::warn, QStringLiteral("מספר העוסק של הספק אינו תקין"),
                      I18n::t(QStringLiteral("ספרת הביקורת אינה מתאימה למספר."))};
    // Any length from 9 to 30 passes, both ends included. setNumber() already cuts at 30, so the
    // upper test matters only to direct callers of this static method.
    if (number.size() < 9 || number.size() > 30)
        return Answer{Tone::warn, QStringLiteral("מספר ההקצאה הוא 9 הספרות שעל החשבונית, או המספר המלא"), QString()};
    return std::nullopt;
}

AllocCheckModel::Answer AllocCheckModel::answerOf(const ItaVerify &verify)
{
    if (!verify.valid)
        return Answer{Tone::danger, QStringLiteral("הרשות אינה מכירה את מספר ההקצאה"),
                      I18n::t(QStringLiteral("עבור הספק הזה והעסק שלך. מע״מ התשומות על החשבונית אינו ניתן לניכוי."))};
    QString detail = I18n::t(QStringLiteral("הרשות מכירה את החשבונית, והיא הופקה לעסק שלך."));
    const QString line = verify.invoiceLine();
    if (!line.isEmpty())
        detail += u'\n' + line;
    return Answer{Tone::ok, QStringLiteral("מספר ההקצאה תקף"), detail};
}

AllocCheckModel::Answer AllocCheckModel::answerOf(std::exception_ptr failure)
{
    // Rethrowing is the way to get at the type of a stored exception; failure must not be null.
    // Only the two known codes get their own explanation, other API errors carry the user message,
    // and anything else has no detail.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &e) {
        if (e.code == u"ita_not_configured")
            return Answer{Tone::ink, QStringLiteral("החיבור לרשות המיסים עוד לא זמין"),
                          I18n::t(QStringLiteral(
                              "ההתקנה עדיין לא רשומה כתוכנה מול רשות המיסים, ולכן אי אפשר לבדוק מספרי הקצאה."))};
        if (e.code == u"ita_consent_missing")
            return Answer{Tone::warn, NOT_CONNECTED, I18n::t(NOT_CONNECTED_DETAIL)};
        return Answer{Tone::danger, NOT_DONE, userMessage(e, QString())};
    } catch (...) {
        return Answer{Tone::danger, NOT_DONE, QString()};
    }
}

void AllocCheckModel::check()
{
    const QString supplier = supplier_;
    const QString number = number_;
    const std::optional<Answer> local = localAnswer(connected(), supplier, number);
    // With no local objection this stores nothing, which removes the previous answer while the
    // server is asked.
    setAnswer(local);
    // One request at a time: a press while busy starts no second one.
    if (local || busy_)
        return;
    setBusy(true);
    // The task must not touch this, which may be gone when it resumes; it holds the application
    // model, copies of both numbers and a pointer that turns null with the page.
    AppModel &model = app;
    const QPointer<AllocCheckModel> self(this);
    app.detached([&model, self, supplier, number]() -> Task<void> {
        std::optional<Answer> answer;
        try {
            auto asking = apiOf<ItaApi>(model).itaVerify(supplier, number);
            const ItaVerify verified = co_await std::move(asking);
            answer = answerOf(verified);
        } catch (...) {
            answer = answerOf(std::current_exception());
        }
        // The server denied a connection the local catalog claimed. Refreshing it before the
        // answer is shown lets connected() catch up, and this happens even if the page has closed.
        if (answer->title == NOT_CONNECTED) {
            auto refreshing = BusinessStore::of(model).refreshCatalog();
            co_await std::move(refreshing);
        }
        // The page was closed during the wait, so there is nobody to answer.
        if (!self)
            co_return;
        self->setAnswer(answer);
        self->setBusy(false);
    });
}
