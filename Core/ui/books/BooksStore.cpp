#include "Core/ui/books/BooksStore.h"

#include "Core/LocalDate.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/BooksApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

BooksStore::BooksStore(AppModel &app) : FeatureStore(app) {}

void BooksStore::setYear(qint64 year)
{
    if (year == chosen)
        return;
    chosen = year;
    Q_EMIT yearChanged(year);
}

void BooksStore::forget()
{
    setYear(0);
}

void BooksStore::start(qint64 year, QList<QMap<QString, QString>> lines, std::function<void(bool)> done)
{
    opening(year, std::move(lines), std::move(done));
}

void BooksStore::saveOpening(QList<QMap<QString, QString>> lines, std::function<void(bool)> done)
{
    opening(0, std::move(lines), std::move(done));
}

void BooksStore::opening(qint64 year, QList<QMap<QString, QString>> lines, std::function<void(bool)> done)
{
    tasks.start([this, year, lines, done]() -> Task<void> {
        try {
            BooksApi &api = apiOf<BooksApi>(app);
            auto saving = app.grave([&api, year, lines] {
                return year != 0 ? api.bookStart(year, lines) : api.bookOpening(lines);
            });
            co_await std::move(saving);
        } catch (const ApiException &e) {
            if (e.code != u"cancelled") // a refused prompt says nothing
                app.toast(userMessage(e));
            done(false);
            co_return;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(false);
            co_return;
        }
        app.toast(year != 0 ? QStringLiteral("הנהלת החשבונות פועלת") : QStringLiteral("יתרות הפתיחה נשמרו"));
        done(true);
    });
}

void BooksStore::closeYear(qint64 year, std::function<void(std::optional<BookClosed>)> done)
{
    tasks.start([this, year, done]() -> Task<void> {
        JObj answer;
        try {
            BooksApi &api = apiOf<BooksApi>(app);
            auto closing = app.grave([&api, year] { return api.bookClose(year); });
            answer = co_await std::move(closing);
        } catch (const ApiException &e) {
            if (e.code != u"cancelled") // a refused prompt says nothing
                app.toast(userMessage(e));
            done(std::nullopt);
            co_return;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(std::nullopt);
            co_return;
        }
        app.toast(I18n::t(QStringLiteral("שנת {0} נסגרה"), {QString::number(year)}));
        done(BookClosed::of(answer));
    });
}

void BooksStore::reverse(QString id, std::function<void(bool)> done)
{
    tasks.start([this, id, done]() -> Task<void> {
        qint64 number = 0;
        try {
            auto reversing = apiOf<BooksApi>(app).bookReverse(id);
            const JObj answer = co_await std::move(reversing);
            number = BookEntryRow::of(answer).number;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(false);
            co_return;
        }
        app.toast(I18n::t(QStringLiteral("הפקודה בוטלה בפקודה {0}"), {QString::number(number)}));
        done(true);
    });
}

void BooksStore::unbook(QStringList ids, bool removing, std::function<void(bool)> done)
{
    tasks.start([this, ids, removing, done]() -> Task<void> {
        qsizetype handled = 0;
        bool failed = false;
        for (const QString &tx : ids) {
            try {
                auto call = apiOf<BooksApi>(app).bookUnbank(tx);
                co_await std::move(call);
                ++handled;
            } catch (...) {
                failed = true;
                if (const auto text = userMessage(std::current_exception()))
                    app.toast(*text);
            }
            if (failed)
                break;
        }
        if (!failed)
            app.toast(removing ? QStringLiteral("התנועה הוסרה מהספרים") : QStringLiteral("הקישור בוטל"));
        // Any line handled means the entry changed.
        done(!failed || handled > 0);
    });
}

void BooksStore::post(QString date, QString details, QString ref, QList<BookLine> lines,
                      std::function<void(std::optional<QString>, std::optional<QString>)> done)
{
    tasks.start([this, body = bookEntryBody(date, details, ref, lines), done]() -> Task<void> {
        JObj answer;
        try {
            auto posting = apiOf<BooksApi>(app).bookPost(body);
            answer = co_await std::move(posting);
        } catch (...) {
            const std::optional<QString> text = userMessage(std::current_exception());
            if (text)
                app.toast(*text);
            done(std::nullopt, text);
            co_return;
        }
        const BookEntryRow posted = BookEntryRow::of(answer);
        app.toast(I18n::t(QStringLiteral("פקודה {0} נרשמה"), {QString::number(posted.number)}));
        done(posted.id, std::nullopt);
    });
}

void BooksStore::bookBankLine(QString lineId, QString accountId, QString entryId, std::function<void(bool)> done)
{
    tasks.start([this, lineId, accountId, entryId, done]() -> Task<void> {
        try {
            auto booking = apiOf<BooksApi>(app).bookBankBook(lineId, accountId, entryId);
            co_await std::move(booking);
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(false);
            co_return;
        }
        app.toast(entryId.isEmpty() ? QStringLiteral("התנועה נרשמה בספרים") : QStringLiteral("התנועה קושרה לפקודה"));
        done(true);
    });
}

void BooksStore::addAccount(QString code, QString name, QString kind, QString section,
                            std::function<void(std::optional<QString>)> done)
{
    const JObj body = obj({{"code", bookTrimSpaces(code)},
                           {"name", bookTrimSpaces(name)},
                           {"kind", kind},
                           {"section", bookSectionNumber(section)}});
    tasks.start([this, body, done]() -> Task<void> {
        QString id;
        try {
            auto saving = apiOf<BooksApi>(app).bookAddAccount(body);
            const JObj answer = co_await std::move(saving);
            id = BookAccount::of(answer).id;
        } catch (...) {
            if (const auto text = userMessage(std::current_exception()))
                app.toast(*text);
            done(std::nullopt);
            co_return;
        }
        app.toast(QStringLiteral("הכרטיס נוסף"));
        done(id);
    });
}

void BooksStore::pdf(Pdf which, qint64 year, QString account,
                     std::function<void(std::optional<HttpFile>, std::optional<QString>)> done)
{
    tasks.start([this, which, year, account, done]() -> Task<void> {
        std::optional<HttpFile> file;
        try {
            BooksApi &api = apiOf<BooksApi>(app);
            if (which == Pdf::trial) {
                auto fetching = api.bookTrialPdf(year);
                file = co_await std::move(fetching);
            } else if (which == Pdf::journal) {
                auto fetching = api.bookJournalPdf(year);
                file = co_await std::move(fetching);
            } else {
                auto fetching = api.bookLedgerPdf(year, account);
                file = co_await std::move(fetching);
            }
        } catch (const CancelledError &) {
            throw;
        } catch (...) {
            done(std::nullopt, userMessage(std::current_exception()));
            co_return;
        }
        done(std::move(file), std::nullopt);
    });
}
