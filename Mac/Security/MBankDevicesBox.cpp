/*
 * Fetches the business's bank devices and shows the approved ones as rows in a box that vanishes
 * when there is no list. Loading waits for the first show event; after that a changed reload
 * number or business id starts it again. load() stores its result in devices and calls render(),
 * which rebuilds the box from nothing. An unset devices means no list, while an empty one still
 * draws the box, without rows.
 */
#include "Mac/Security/MBankDevicesBox.h"

#include "Core/Text.h"
#include "Core/data/BankLockStore.h"
#include "Core/data/BixolApi.h"
#include "Core/data/DeviceTrust.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/BixolApp.h"
#include "Mac/Components/Kit.h"
#include "Mac/Security/MSecBox.h"
#include "Mac/Security/MSecLine.h"
#include "Mac/Security/MSecRow.h"
#include "Mac/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QPointer>
#include <QVBoxLayout>

// The user's own device reads as its name alone; another reads as user name, dot, device name,
// with a general word in place of a blank user name. MBankDeviceSheet uses the same text as its
// title.
QString bankDeviceWho(const JObj &device)
{
    if (device.boolean(QStringLiteral("mine")))
        return device.text(QStringLiteral("name"));
    QString who = device.text(QStringLiteral("userName"));
    if (isBlank(who))
        who = QStringLiteral("חבר צוות");
    return I18n::t(who) + QStringLiteral(" · ") + device.text(QStringLiteral("name"));
}

MBankDevicesBox::MBankDevicesBox(AppModel &app, qreal gap, std::function<void(const JObj &)> onOpen, QWidget *parent)
    : QWidget(parent), app(app), gap(gap), onOpen(std::move(onOpen))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (BixolApp *instance = BixolApp::instance())
        lock = &instance->bankLock();
    connect(&app, &AppModel::meChanged, this, [this] {
        if (started && key() != loadedKey)
            startLoad();
    });
    render();
}

MBankDevicesBox::~MBankDevicesBox()
{
    // Its tasks finish after it, guarding it with QPointer: no event loop runs
    // while a widget goes.
    tasks.release();
}

// Joins what a load depends on: reload 2 with business b7 gives 2|b7, and with nobody signed in
// 2|. A meChanged signal that leaves both as they were therefore starts nothing.
QString MBankDevicesBox::key() const
{
    return QString::number(reload) + u'|' + (app.me() ? app.me()->businessId : QString());
}

bool MBankDevicesBox::loading() const
{
    return tasks.isRunning("load");
}

void MBankDevicesBox::setReload(int value)
{
    // Before the first showing the number is just kept; the first load then picks it up.
    reload = value;
    if (started && key() != loadedKey)
        startLoad();
}

void MBankDevicesBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!started) {
        started = true;
        startLoad();
    }
}

void MBankDevicesBox::startLoad()
{
    // Recorded at the start, so a second signal with the same key during the request does not
    // start it again.
    loadedKey = key();
    tasks.start("load", [this] { return load(); });
}

Task<void> MBankDevicesBox::load()
{
    QPointer<MBankDevicesBox> self(this);
    const std::optional<Me> me = app.me();
    // Without the permission an earlier list is dropped too, and no request is sent.
    if (!me || !me->permissions.contains(QStringLiteral("bank.view"))) {
        devices.reset();
        render();
        co_return;
    }
    std::optional<QString> device;
    if (lock)
        device = lock->get(QStringLiteral("dev:") + me->businessId);
    std::optional<QList<JObj>> found;
    try {
        auto reading = app.apiClient().bankKeys(device);
        const JObj answer = co_await std::move(reading);
        if (answer.boolean(QStringLiteral("enabled"))
            && answer.obj(QStringLiteral("key")).has_value()) {
            QList<JObj> approved;
            for (const JObj &d : answer.objs(QStringLiteral("devices"))) {
                if (d.str(QStringLiteral("status")) == std::optional<QString>(QStringLiteral("approved")))
                    approved.append(d);
            }
            found = approved;
        }
    } catch (const CancelledError &) {
        // A cancelled load must not fall into the next handler, which would end in clearing the
        // list.
        throw;
    } catch (...) {
        found.reset();
    }
    if (!self)
        co_return;
    // An error, an answer that is not enabled or a missing key leaves found unset, which hides the
    // box.
    devices = found;
    render();
}

void MBankDevicesBox::render()
{
    Kit::dispose(box);
    box = nullptr;
    // The rows belong to the disposed box, so their pointers go too.
    rowList.clear();
    auto *col = static_cast<QVBoxLayout *>(layout());
    col->setContentsMargins(0, 0, 0, 0);
    // Without a list the box takes no room at all (it stays shown, empty, so
    // that it notices when it appears).
    if (!devices)
        return;
    box = new MSecBox(QStringLiteral("המכשירים שפותחים את פרטי הבנק"),
                      QStringLiteral("כל מכשיר כאן יכול לאשר מכשיר חדש. הסרה מפסיקה לשלוח אליו את הפרטים."),
                      Icons::BxLock(), SecKit::TINT_AMBER(), this);
    const bool canEdit = app.me() && app.me()->permissions.contains(QStringLiteral("bank.edit"));
    for (int i = 0; i < devices->size(); ++i) {
        const JObj d = devices->at(i);
        box->addContent(new MSecLine(i == 0, box));
        const bool mine = d.boolean(QStringLiteral("mine"));
        std::function<void()> action;
        // Otherwise the action stays empty: another person's device can be opened just by holders
        // of bank.edit.
        if (mine || canEdit) {
            action = [this, d] {
                if (onOpen)
                    onOpen(d);
            };
        }
        const QString sub = SecKit::fillPlain(QStringLiteral("אושר ב-{0}"),
                                              heDateOf(d.str(QStringLiteral("approvedAt"))));
        auto *row = new MSecRow(Icons::BxMobile(), bankDeviceWho(d), std::nullopt, sub, false, action, box);
        // Already translated: the sub-line is shown as made here.
        rowList.append(row);
        box->addContent(row);
    }
    col->addWidget(box);
    col->setContentsMargins(0, 0, 0, qRound(gap));
}
