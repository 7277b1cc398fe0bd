#include "Core/ui/home/WidgetFeed.h"

#include "Core/Json.h"
#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/ModelApi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

WidgetFeed::WidgetFeed(AppModel &app, std::function<QString()> place)
    : clock([] { return QDateTime::currentMSecsSinceEpoch(); }), app(app), place(std::move(place))
{
    // The summary is open charges, income and who has not paid: documents and clients.
    app.onChange(&changesContext, {ApiRoot::DOCUMENTS, ApiRoot::CLIENTS}, [this] { ++changes; });
}

WidgetFeed::~WidgetFeed()
{
    tasks.release();
}

bool WidgetFeed::write(const JObj &envelope) const
{
    const QString path = place();
    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return false;
    // The summary is the user's business: only the user may read it.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = envelope.description();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

void WidgetFeed::tick(bool force)
{
    const Phase phase = app.phase();
    if (phase == Phase::signedOut) {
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
    if (!force && clock() - lastMs <= THROTTLE_MS && changes == lastRev)
        return;
    running = true;
    const qint64 seen = changes;
    tasks.start("fetch", [this, seen] { return fetch(seen); });
}

Task<void> WidgetFeed::fetch(qint64 seen)
{
    JObj answer;
    try {
        auto read = apiOf(app).widgetSummary();
        answer = co_await std::move(read);
    } catch (const CancelledError &) {
        co_return; // the feed is going away
    } catch (...) {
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
