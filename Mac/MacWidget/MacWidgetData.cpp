/*
 * Keeps a small JSON file with the business summary up to date for the widget. tick decides
 * whether anything is due and writes the signed-out state itself; otherwise it starts fetch, which
 * awaits the summary and writes it. lastRev records which state the file reflects, running allows
 * one fetch at a time, and written is called after a successful write.
 */
#include "Mac/MacWidget/MacWidgetData.h"

#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/BixolApp.h"
#include "Mac/Platform/MacAppId.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSaveFile>

MacWidgetData::MacWidgetData(AppModel &app, BixolApi &api)
    : clock([] { return QDateTime::currentMSecsSinceEpoch(); }), app(app), api(api)
{
    // The summary is open charges, income and who has not paid: documents and clients.
    app.onChange(&changesContext, {ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}, [this] { ++changes; });
}

MacWidgetData::~MacWidgetData()
{
    tasks.release();
}

MacWidgetData &MacWidgetData::shared()
{
    static MacWidgetData feed(AppModel::shared(), BixolApp::instance()->api());
    return feed;
}

QString MacWidgetData::folder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative path in the variable is ignored, as the XDG rules ask.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Pelvo/Widget");
}

QString MacWidgetData::fileName(bool dev)
{
    return dev ? QStringLiteral("widget-dev.json") : QStringLiteral("widget.json");
}

QString MacWidgetData::url()
{
    return folder() + u'/' + fileName(isDevBuild());
}

bool MacWidgetData::write(const JObj &envelope)
{
    const QString dir = folder();
    if (!QDir().mkpath(dir))
        return false;
    // The summary is the user's business: only the user may read it.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // QSaveFile replaces the old file only on commit, so a reader never meets half a file and a
    // failed write leaves the old one.
    QSaveFile file(url());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = envelope.description();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

void MacWidgetData::tick(bool force)
{
    const Phase phase = app.phase();
    if (phase == Phase::signedOut) {
        // The signed-out state is written once, not on each tick.
        if (lastRev == SIGNED_OUT)
            return;
        const JObj envelope = obj({{u"signedOut", true}, {u"lang", I18n::lang()}});
        if (!write(envelope))
            return; // not done: the next tick writes it again
        lastRev = SIGNED_OUT;
        if (written)
            written();
        return;
    }
    if (phase != Phase::ready)
        return;
    if (running)
        return;
    // Skips only when the last write is recent and nothing has changed since; a change or force
    // goes past the wait.
    if (!force && clock() - lastMs <= THROTTLE_MS && changes == lastRev)
        return;
    running = true;
    // Taken before the read: if changes goes from 5 to 6 meanwhile, lastRev becomes 5 and the next
    // tick reads again.
    const qint64 seen = changes;
    tasks.start("fetch", [this, seen] { return fetch(seen); });
}

Task<void> MacWidgetData::fetch(qint64 seen)
{
    JObj answer;
    try {
        auto read = api.widgetSummary();
        answer = co_await std::move(read);
    } catch (const CancelledError &) {
        co_return; // the feed is going away
    } catch (...) {
        // lastMs and lastRev stay as they were, so a later tick tries again.
        running = false;
        co_return;
    }
    const JObj envelope = obj({{u"data", Json(answer)}, {u"lang", I18n::lang()}});
    if (write(envelope)) {
        lastMs = clock();
        lastRev = seen;
        if (written)
            written();
    }
    running = false;
}
