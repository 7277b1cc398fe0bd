/*
 * Holds an editable copy of the business's design and sends changes of it to the server after a
 * pause. change() and textChanged() share one pattern: they raise a shared generation counter and
 * spawn a task that sleeps, then goes on if the counter has not moved. Texts travel through a
 * pending record, which the delayed task, flushTexts() or the save-before-leaving entry takes and
 * sends. Tasks can outlive the screen, so they hold QPointers and shared state and check them
 * again after waiting. Answers to saves go to the application's design first, then the sample here
 * is rendered anew.
 */
#include "Core/ui/docsettings/DocSettingsModel.h"

#include "Core/Clock.h"
#include "Core/UserDefaults.h"
#include "Core/data/ApiException.h"
#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/DocPdf.h"
#include "Core/data/api/DocSettingsApi.h"
#include "Core/data/api/ItemsApi.h"
#include "Core/data/records/Business.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppModelWrites.h"
#include "Core/ui/AppServices.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docsettings/DocSettingsLogic.h"

#include <QPointer>

#include <algorithm>

namespace {

const QString EN_KEY = QStringLiteral("pelvo.docTextsEn");
using Self = QPointer<DocSettingsModel>;
// The application model of a task that may outlive the screen (and, in tests, the model).
using App = QPointer<AppModel>;

// The stored texts of a scope: the screen's design while it is there, else the
// application's.
DocText storedText(const App &app, const Self &self, const QString &scope)
{
    // The fallback dereferences app, so callers check it first, as saveText() does.
    if (self)
        return self->savedText(scope);
    return DocSettings::savedText(BusinessStore::of(*app).design(), scope);
}

// `business`: the one the text was typed in; an answer that comes once another has
// opened is that business's design, and takes the open one's place nowhere.
Task<void> saveText(App app, Self self, QString business, QString scope, DocText text)
{
    if (!app)
        co_return;
    // Compared at sending time, not at typing time: a letter typed and deleted again within the
    // delay ends here without a request.
    if (!DocSettings::textsDiffer(storedText(app, self, scope), text))
        co_return;
    try {
        auto call = apiOf<DocSettingsApi>(*app).putDocText(scope, text);
        const Design answer = co_await std::move(call);
        // The application model may have gone, or switched business, during the wait, so both are
        // tested before the answer is stored.
        if (!app || BusinessStore::of(*app).openBusinessId() != business)
            co_return;
        AppModelWrites(*app).setDesign(answer);
        if (self) {
            // Just the texts are taken over, so design changes still waiting for their own delayed
            // save stay in the screen's copy.
            self->takeTexts(answer.texts);
            auto sample = self->refreshSample();
            co_await std::move(sample);
        }
    } catch (const ApiException &e) {
        if (app && BusinessStore::of(*app).openBusinessId() == business)
            app->toast(I18n::t(QStringLiteral("הטקסטים לא נשמרו: {0}"), {userMessage(e)}));
    } catch (...) {
        // cancelled or otherwise failed: nothing to show
    }
}

Task<void> sendPendingWith(App app, std::shared_ptr<DocTextSaver> saver, Self self)
{
    if (!app)
        co_return;
    const std::optional<DocTextSaver::Record> record = saver->pending;
    // Taken out before the first wait, so that a second sender, such as the delayed save after a
    // flush, finds nothing and the same record is not sent twice.
    saver->pending.reset();
    if (!record)
        co_return;
    const std::optional<QString> open = BusinessStore::of(*app).openBusinessId();
    if (!open || *open != record->biz)
        co_return; // typed for another business: dropped
    auto saving = saveText(app, self, record->biz, record->scope, record->text);
    co_await std::move(saving);
}

} // namespace

DocSettingsModel::DocSettingsModel(AppModel &app, QObject *parent) : QObject(parent), app(app)
{
    // The user's last choice, off by default; textsFill() may still switch it on when the stored
    // design holds English texts.
    tEn = sessionOf(app).prefs().flag(EN_KEY, false);
    connect(&BusinessStore::of(app), &BusinessStore::suggestionsChanged, this, &DocSettingsModel::slogansChanged);
    connect(&BusinessStore::of(app), &BusinessStore::logoChanged, this, &DocSettingsModel::logoChanged);
}

DocSettingsModel::~DocSettingsModel()
{
    // A screen that goes without calling detach() still has its pending texts sent, and its entry
    // does not stay registered. This runs first, while the members it reads still exist.
    if (attached)
        detach();
    // Its screen owns it: the event loop must not run while widgets go, so the
    // tasks finish after it, each guarding the model with a QPointer.
    tasks.release();
}

void DocSettingsModel::attach()
{
    if (attached)
        return;
    attached = true;
    tasks.start("load", [this] { return loadTask(); });
    BusinessStore::of(app).loadSuggestions();
    // The entry captures the guarded pointers and the shared saver rather than this, so calling it
    // does not depend on the screen being alive.
    const App model(&app);
    const std::shared_ptr<DocTextSaver> saver = textSaver;
    const Self self(this);
    app.setUnsaved(textSaver.get(), [model, saver, self] { return sendPendingWith(model, saver, self); });
}

void DocSettingsModel::detach()
{
    if (!attached)
        return;
    attached = false;
    flushTexts();
    // The saver's address is the key under which attach() registered the entry, so the same
    // pointer must be given here.
    app.removeUnsaved(textSaver.get());
}

bool DocSettingsModel::canEdit() const
{
    return app.hasPermission(QStringLiteral("settings.business"));
}

bool DocSettingsModel::canNumber() const
{
    return app.hasPermission(QStringLiteral("settings.numbering"));
}

Task<void> DocSettingsModel::loadTask()
{
    const Self self(this);
    // Starts from the application's design, which is also what the screen falls back to when the
    // request fails.
    Design loaded = BusinessStore::of(app).design();
    try {
        auto reading = apiOf<DocSettingsApi>(app).design();
        loaded = co_await std::move(reading);
    } catch (...) {
        // Must come before the next line: app is a member reached through this, which may have
        // been destroyed during the wait.
        if (!self)
            co_return;
        loaded = BusinessStore::of(app).design(); // the application's design, without a message
    }
    if (!self)
        co_return;
    // Set before textsFill(), which reads the stored texts from d and would otherwise fill the
    // fields from the application's design.
    d = loaded;
    Q_EMIT designChanged();
    textsFill();
    auto sample = refreshSample();
    co_await std::move(sample);
    if (!self)
        co_return;
    auto series = loadSeries();
    co_await std::move(series);
}

void DocSettingsModel::change(const std::function<void(Design &)> &edit)
{
    // Until loadTask() has set a design there is nothing to edit, and the call is dropped.
    if (!d)
        return;
    Design next = *d;
    edit(next);
    d = next;
    Q_EMIT designChanged();

    // Example: an edit at 0 ms gets generation 1 and one at 400 ms gets 2. The first task wakes at
    // 600 ms, sees 2 and stops; the second wakes at 1000 ms and sends the design with both edits.
    const quint64 mine = ++*designGen;
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    const App model(&app);
    const Self self(this);
    // The counter is shared rather than read through the model, so the task can still compare it
    // after the screen has gone.
    const std::shared_ptr<quint64> gen = designGen;
    const Design sent = next;
    Async::spawn([model, self, gen, mine, business, sent]() -> Task<void> {
        try {
            auto wait = Async::sleep(std::chrono::milliseconds(SAVE_DELAY_MS));
            co_await std::move(wait);
        } catch (...) {
            // cancelled, or a failure with no message of its own: nothing to show
        }
        // A save goes out if no newer edit came, a business was open at the time of the edit and
        // that same one is still open. The screen itself is not required.
        if (*gen != mine || !business || !model || BusinessStore::of(*model).openBusinessId() != business)
            co_return;
        try {
            auto call = apiOf<DocSettingsApi>(*model).updateDesign(sent);
            const Design stored = co_await std::move(call);
            // Another business opened meanwhile: the answer is the design of the one left.
            if (!model || BusinessStore::of(*model).openBusinessId() != business)
                co_return;
            // The answer goes to the application's design and not into d, so edits made while the
            // request ran are not overwritten on the screen.
            AppModelWrites(*model).setDesign(stored);
            if (self) {
                auto sample = self->refreshSample();
                co_await std::move(sample);
            }
        } catch (const ApiException &e) {
            if (model && BusinessStore::of(*model).openBusinessId() == business)
                model->toast(userMessage(e));
        } catch (...) {
            // cancelled, or a failure with no message of its own: nothing to show
        }
    });
}

Task<void> DocSettingsModel::refreshSample()
{
    if (!d)
        co_return;
    const Self self(this);
    std::optional<QByteArray> bytes;
    try {
        // Rendered from the screen's copy, so the sample can show changes that have not been saved
        // yet.
        auto call = apiOf<DocSettingsApi>(app).designSample(*d);
        const DocPdf pdf = co_await std::move(call);
        bytes = pdf.bytes;
    } catch (...) {
        // A failed request clears the sample instead of leaving one that no longer matches the
        // design.
        bytes.reset();
    }
    if (self)
        setSample(bytes);
}

void DocSettingsModel::takeTexts(QList<DocText> texts)
{
    if (!d)
        return;
    d->texts = std::move(texts);
    // The edit fields are left alone and textsChanged is not emitted, so a save's answer does not
    // disturb what the user is typing.
    Q_EMIT designChanged();
}

void DocSettingsModel::setSample(std::optional<QByteArray> bytes)
{
    sampleBytes = std::move(bytes);
    Q_EMIT sampleChanged();
}

// ---- logo ----

Task<void> DocSettingsModel::rereadDesign()
{
    const Self self(this);
    try {
        auto reading = apiOf<DocSettingsApi>(app).design();
        const Design fresh = co_await std::move(reading);
        if (!self)
            co_return;
        d = fresh;
        Q_EMIT designChanged();
    } catch (...) {
        // d keeps its value
    }
}

Task<void> DocSettingsModel::afterImage()
{
    const Self self(this);
    // Two copies need the new image: the store refreshes the application's design, and
    // rereadDesign() replaces this screen's own. The sample comes last because it is rendered from
    // the latter.
    BusinessStore::of(app).refreshDesign();
    auto reading = rereadDesign();
    co_await std::move(reading);
    if (!self)
        co_return;
    auto sample = refreshSample();
    co_await std::move(sample);
}

void DocSettingsModel::uploadLogo(QByteArray png)
{
    logoBusy = true;
    Q_EMIT logoChanged();
    const App model(&app);
    const Self self(this);
    // Not the screen's: the upload ends even when the screen has gone.
    Async::spawn([model, self, png]() -> Task<void> {
        try {
            auto call = apiOf<DocSettingsApi>(*model).putDesignImage(QStringLiteral("logo"), png);
            co_await std::move(call);
            // With the screen there, afterImage() renews both copies and the sample; without it,
            // just the application's design needs refreshing.
            if (self) {
                auto after = self->afterImage();
                co_await std::move(after);
            } else if (model) {
                BusinessStore::of(*model).refreshDesign();
            }
        } catch (const ApiException &e) {
            if (model)
                model->toast(userMessage(e));
        } catch (...) {
            // cancelled, or a failure with no message of its own: nothing to show
        }
        // Reached after success and after failure alike, since no handler returns early; otherwise
        // the busy state would stay on after an error.
        if (self) {
            self->logoBusy = false;
            Q_EMIT self->logoChanged();
        }
    });
}

void DocSettingsModel::removeLogo()
{
    const App model(&app);
    const Self self(this);
    // Runs on its own like the upload, but logoBusy is not touched, so busyLogo() does not report
    // a removal.
    Async::spawn([model, self]() -> Task<void> {
        try {
            auto call = apiOf<DocSettingsApi>(*model).deleteDesignImage(QStringLiteral("logo"));
            co_await std::move(call);
            if (self) {
                auto after = self->afterImage();
                co_await std::move(after);
            } else if (model) {
                BusinessStore::of(*model).refreshDesign();
            }
        } catch (const ApiException &e) {
            if (model)
                model->toast(userMessage(e));
        } catch (...) {
            // cancelled, or a failure with no message of its own: nothing to show
        }
    });
}

// ---- slogan ideas ----

QList<SloganIdea> DocSettingsModel::ideas() const
{
    return BusinessStore::of(app).suggestions() ? BusinessStore::of(app).suggestions()->slogans : QList<SloganIdea>();
}

bool DocSettingsModel::activityBlank() const
{
    // True as well while no business is there, which also keeps ideasBusy() false.
    return !BusinessStore::of(app).business() || BusinessStore::of(app).business()->activity.trimmed().isEmpty();
}

bool DocSettingsModel::ideasBusy() const
{
    // Busy means there is nothing to show yet but something is expected: a request running,
    // suggestions not loaded, or suggestions still pending. Asking for more while ideas are on
    // show leaves this false; sloganBusy() covers that case.
    return ideas().isEmpty() && !activityBlank()
           && (slogansRunning || !BusinessStore::of(app).suggestions() || BusinessStore::of(app).suggestions()->pending);
}

void DocSettingsModel::chooseSlogan(int index)
{
    const QList<SloganIdea> list = ideas();
    // The list is read from the store at the time of the call and may be shorter than the one the
    // index came from.
    if (index < 0 || index >= list.size())
        return;
    chosen = index;
    const SloganIdea idea = list[index];
    Q_EMIT slogansChanged();
    // Both languages are set in one edit, so they go out in a single save. The idea is captured by
    // value, as the local list does not outlive this call.
    change([idea](Design &design) {
        design.slogan = DocSettings::clampGraphemes(idea.he, DocSettings::SLOGAN_MAX);
        design.sloganEn = DocSettings::clampGraphemes(idea.en, DocSettings::SLOGAN_MAX);
    });
}

void DocSettingsModel::moreSlogans()
{
    // One request at a time; further calls are ignored until the running one ends.
    if (slogansRunning)
        return;
    slogansRunning = true;
    sloganError.reset();
    Q_EMIT slogansChanged();
    tasks.start("slogans", [this]() -> Task<void> {
        const Self self(this);
        try {
            auto call = apiOf<ItemsApi>(app).suggestSlogans();
            const QList<SloganIdea> got = co_await std::move(call);
            if (!self)
                co_return;
            if (!got.isEmpty()) {
                AppModelWrites(app).setSlogans(got);
                // The chosen index pointed into the old list, so it would mark an unrelated idea
                // in the new one. An empty answer keeps the old ideas and the choice.
                chosen = -1;
            } else {
                sloganError = QStringLiteral("לא מצאנו הצעות. כדאי לפרט את תחום העיסוק בהגדרות העסק.");
            }
        } catch (const ApiException &e) {
            if (self)
                sloganError = userMessage(e);
        } catch (...) {
            // cancelled, or a failure with no message of its own: nothing to show
        }
        // The task may resume after the model has gone, so the flag is cleared and the signal sent
        // only past this check.
        if (!self)
            co_return;
        slogansRunning = false;
        Q_EMIT slogansChanged();
    });
}

// ---- texts ----

DocText DocSettingsModel::savedText(const QString &scope) const
{
    // Before the design has loaded, the application's copy answers, so the fields can be filled at
    // any time.
    return DocSettings::savedText(d ? *d : BusinessStore::of(app).design(), scope);
}

QString DocSettingsModel::text(Field field) const
{
    switch (field) {
    case Field::Body:
        return tBody;
    case Field::Footer:
        return tFooter;
    case Field::BodyEn:
        return tBodyEn;
    case Field::FooterEn:
        return tFooterEn;
    }
    return {};
}

void DocSettingsModel::textsFill()
{
    const DocText saved = savedText(tScope);
    tBody = saved.body;
    tFooter = saved.footer;
    tBodyEn = saved.bodyEn;
    tFooterEn = saved.footerEn;
    // This switches English on but never off, and does not touch the stored preference. After
    // setEnglish(false), the next fill shows the English fields again if any document type has an
    // English text.
    if (DocSettings::hasEnglish(d ? *d : BusinessStore::of(app).design()))
        tEn = true;
    Q_EMIT textsChanged();
}

void DocSettingsModel::setEnglish(bool on)
{
    tEn = on;
    sessionOf(app).prefs().setFlag(EN_KEY, on);
    Q_EMIT textsChanged();
}

void DocSettingsModel::setScope(const QString &scope)
{
    if (scope == tScope)
        return;
    // The saver holds a single record. Without this flush, the first edit under the new scope
    // would overwrite the old scope's unsent texts.
    flushTexts();
    tScope = scope;
    textsFill();
}

QString DocSettingsModel::setText(Field field, const QString &value)
{
    const QString kept = DocSettings::clampGraphemes(value, DocSettings::TEXT_MAX);
    QString *slot = field == Field::Body     ? &tBody
                    : field == Field::Footer ? &tFooter
                    : field == Field::BodyEn ? &tBodyEn
                                             : &tFooterEn;
    // An unchanged value starts no save and does not restart the delay. The kept text is returned
    // in either case, so the caller can put a cut text back into its field.
    if (kept != *slot) {
        *slot = kept;
        textChanged();
    }
    return kept;
}

void DocSettingsModel::textChanged()
{
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    if (!business)
        return;
    // Recorded at once, before the delay, so that a flush or the save-before-leaving entry can
    // send it early. It holds all four texts, so a newer record replaces an older one of the same
    // scope without losing a field.
    textSaver->pending = DocTextSaver::Record{*business, tScope, DocSettings::typedText(tBody, tFooter, tBodyEn, tFooterEn)};
    const quint64 mine = ++*textGen;
    const App model(&app);
    const Self self(this);
    const std::shared_ptr<quint64> gen = textGen;
    const std::shared_ptr<DocTextSaver> saver = textSaver;
    Async::spawn([model, self, gen, mine, saver]() -> Task<void> {
        try {
            auto wait = Async::sleep(std::chrono::milliseconds(SAVE_DELAY_MS));
            co_await std::move(wait);
        } catch (...) {
            // cancelled, or a failure with no message of its own: nothing to show
        }
        // Only the generation is tested here; sendPendingWith() checks the application model and
        // the business, and does nothing if the record has already been taken.
        if (*gen != mine)
            co_return;
        auto sending = sendPendingWith(model, saver, self);
        co_await std::move(sending);
    });
}

void DocSettingsModel::pickPreset(const QString &text)
{
    // Presets go into tBody alone, whichever field was edited last. When the result would be too
    // long, the body stays as it was and nothing is sent.
    const std::optional<QString> next = DocSettings::withPreset(tBody, text);
    if (!next) {
        app.toast(I18n::t(QStringLiteral("אין מקום לנוסח נוסף: עד 600 תווים")));
        return;
    }
    tBody = *next;
    // This change does not come from the edit field, so the field has to be told; setText()
    // returns the kept text instead.
    Q_EMIT textsChanged();
    textChanged();
}

void DocSettingsModel::clearScope()
{
    tBody.clear();
    tFooter.clear();
    tBodyEn.clear();
    tFooterEn.clear();
    Q_EMIT textsChanged();
    // The emptied texts take the usual delayed path; if the scope had no stored texts, saveText()
    // finds no difference and sends nothing.
    textChanged();
    app.toast(I18n::t(QStringLiteral("הטקסטים של הסוג הזה נוקו")));
}

void DocSettingsModel::flushTexts()
{
    ++*textGen; // the delayed save, if any, sends nothing
    if (!textSaver->pending)
        return;
    const App model(&app);
    const std::shared_ptr<DocTextSaver> saver = textSaver;
    const Self self(this);
    // Spawned, so the caller does not wait; the task keeps its own reference to the saver and can
    // finish after the model is destroyed.
    Async::spawn([model, saver, self] { return sendPendingWith(model, saver, self); });
}

Task<void> DocSettingsModel::sendPending()
{
    // For callers that wait for the save to end. The generation is not raised: a delayed save
    // still sleeping wakes to an empty record.
    return sendPendingWith(App(&app), textSaver, Self(this));
}

// ---- numbering ----

Task<void> DocSettingsModel::loadSeries()
{
    const Self self(this);
    std::optional<QList<Series>> list;
    try {
        auto reading = apiOf<DocSettingsApi>(app).numbering();
        list = co_await std::move(reading);
    } catch (...) {
        // A failed read gives no list at all, which series() keeps distinct from a list without
        // entries.
        list.reset();
    }
    if (self)
        setSeries(list);
}

void DocSettingsModel::setSeries(std::optional<QList<Series>> list)
{
    seriesList = std::move(list);
    Q_EMIT seriesChanged();
}

void DocSettingsModel::runSaveSeries(Series s, QString prefix, QString digits, QString next)
{
    const Self self(this);
    Async::spawn([self, s, prefix, digits, next]() -> Task<void> {
        if (!self)
            co_return;
        auto call = self->saveSeries(s, prefix, digits, next);
        const bool ok = co_await std::move(call);
        // The signal is sent for a refused or failed save too, with ok false.
        if (self)
            Q_EMIT self->seriesSaveEnded(s.type, ok);
    });
}

Task<bool> DocSettingsModel::saveSeries(Series s, QString prefix, QString digits, QString next)
{
    const std::optional<int> count = DocSettings::digitCount(digits);
    // Refused before any request; the sheet's text must be a whole number from 1 to 12.
    if (!count) {
        app.toast(I18n::t(QStringLiteral("מספר הספרות אינו תקין")));
        co_return false;
    }
    const App model(&app);
    const Self self(this);
    const QString type = s.type;
    const QString cleanPrefix = prefix.trimmed();
    // A first number is sent only for a series that has issued nothing. With issuedCount 0, "0042"
    // gives 42; with issuedCount 3 the typed text is ignored. Text that cannot be read also gives
    // none and does not stop the save.
    const std::optional<qint64> first = s.issuedCount != 0 ? std::nullopt : DocSettings::firstNumber(next);
    const qint64 digitsSent = *count;
    // Fetched while this is certain to exist. From the first wait on, the code uses the locals and
    // the guarded pointers, never a member directly.
    DocSettingsApi *api = &apiOf<DocSettingsApi>(app);
    // The series is the business open now's. Once another has opened, its answer is
    // told nowhere and nothing is read again: the page that asked has gone with it.
    const std::optional<QString> business = BusinessStore::of(app).openBusinessId();
    const auto elsewhere = [&model, &business] { return !model || BusinessStore::of(*model).openBusinessId() != business; };
    bool lost = false;
    try {
        auto saving = model->grave([api, type, cleanPrefix, digitsSent, first] {
            return api->setNumbering(type, cleanPrefix, digitsSent, first);
        });
        co_await std::move(saving);
        // The save itself succeeded, so the result is true, just without a toast or a reload.
        if (elsewhere())
            co_return true;
    } catch (const ApiException &e) {
        if (elsewhere())
            co_return false;
        model->toast(userMessage(e));
        // Has to be asked inside the handler, where std::current_exception() still refers to this
        // error. The error's own toast has been shown by then, whichever way the outcome is
        // settled.
        lost = outcomeUnknown(std::current_exception());
        if (!lost)
            co_return false;
    } catch (...) {
        co_return false;
    }
    if (lost) {
        // The answer lost: the series read again tell whether the numbering is kept.
        std::optional<QList<Series>> list;
        try {
            auto reading = api->numbering();
            list = co_await std::move(reading);
        } catch (...) {
            // Unread: the toast says the outcome is not known.
        }
        // Testing elsewhere() again matters because the second read was another wait, during which
        // the business may have changed.
        if (!list || elsewhere())
            co_return false;
        if (self)
            self->setSeries(list);
        // Kept means that one series matches everything sent. With prefix "A-", 5 digits and first
        // number 100, an entry of that type with "A-", 5 and 100 passes, while one with next
        // number 1 does not. The next number is ignored if none was sent.
        const bool kept = std::any_of(list->cbegin(), list->cend(), [&](const Series &held) {
            return held.type == type && held.prefix == cleanPrefix && held.digits == digitsSent
                   && (!first || held.nextNumber == *first);
        });
        if (!kept) {
            model->toast(I18n::t(QStringLiteral("לא נשמר. אפשר לנסות שוב.")));
            co_return false;
        }
        model->toast(I18n::t(QStringLiteral("המספור נשמר")));
        // No reload is needed on this path, as the list just read has already been set.
        co_return true;
    }
    if (model)
        model->toast(I18n::t(QStringLiteral("המספור נשמר")));
    // The reload runs as a task of its own, so the caller learns of the success before the new
    // list has arrived.
    if (self)
        self->tasks.start("series", [self]() -> Task<void> {
            if (self) {
                auto reload = self->loadSeries();
                co_await std::move(reload);
            }
        });
    co_return true;
}
