/*
 * Lists the devices approved for the bank details, loading them through BankDevicesModel when the
 * widget is first shown. The model's loaded signal leads to render, which builds the box anew from
 * the list. A later change of the reload number or of the business starts another load, recognised
 * by comparing key with the key of the last load.
 */
#include "Desktop/Security/MBankDevicesBox.h"

#include "Core/data/DeviceTrust.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStart.h"
#include "Core/ui/security/BankDevicesModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Security/MSecBox.h"
#include "Desktop/Security/MSecLine.h"
#include "Desktop/Security/MSecRow.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QVBoxLayout>

MBankDevicesBox::MBankDevicesBox(AppModel &app, qreal gap, std::function<void(const BankDevice &)> onOpen,
                                 QWidget *parent)
    : QWidget(parent), app(app), gap(gap), onOpen(std::move(onOpen))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    model.reset(new BankDevicesModel(app, AppStart::bankLock()));
    connect(model.get(), &BankDevicesModel::loaded, this, [this] { render(); });
    connect(&app, &AppModel::meChanged, this, [this] {
        // Account changes that leave the business the same do not cause a load.
        if (started && key() != loadedKey)
            startLoad();
    });
    render();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { render(); });
}

MBankDevicesBox::~MBankDevicesBox() = default;

void MBankDevicesBox::setBankLock(BankLockStore *store)
{
    model->setLock(store);
}

const std::optional<QList<BankDevice>> &MBankDevicesBox::list() const
{
    return model->devices();
}

// Identifies what a load was made for: with reload 2 and business b7 it is "2|b7". Without an
// account the part after the bar is empty.
QString MBankDevicesBox::key() const
{
    return QString::number(reload) + u'|' + (app.me() ? app.me()->businessId : QString());
}

bool MBankDevicesBox::loading() const
{
    return model->loading();
}

// Before the first show the number is only stored; the load made then takes it into account.
void MBankDevicesBox::setReload(int value)
{
    reload = value;
    if (started && key() != loadedKey)
        startLoad();
}

void MBankDevicesBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events recur, but only the first one starts a load.
    if (!started) {
        started = true;
        startLoad();
    }
}

void MBankDevicesBox::startLoad()
{
    // Recorded before loading, so a change signalled meanwhile with the same key does not start a
    // second load.
    loadedKey = key();
    model->load();
}

// Drops the old box and its rows before building, and resets the margins so that an absent list
// leaves no gap behind.
void MBankDevicesBox::render()
{
    Kit::dispose(box);
    box = nullptr;
    rowList.clear();
    auto *col = static_cast<QVBoxLayout *>(layout());
    col->setContentsMargins(0, 0, 0, 0);
    // Without a list the box takes no room at all (it stays shown, empty, so
    // that it notices when it appears).
    const std::optional<QList<BankDevice>> &devices = model->devices();
    if (!devices)
        return;
    box = new MSecBox(QStringLiteral("המכשירים שפותחים את פרטי הבנק"),
                      QStringLiteral("כל מכשיר כאן יכול לאשר מכשיר חדש. הסרה מפסיקה לשלוח אליו את הפרטים."),
                      Icons::BxLock(), SecKit::TINT_AMBER(), this);
    const bool canEdit = app.me() && app.me()->permissions.contains(QStringLiteral("bank.edit"));
    for (int i = 0; i < devices->size(); ++i) {
        const BankDevice d = devices->at(i);
        box->addContent(new MSecLine(i == 0, box));
        std::function<void()> action;
        // Without this condition met the action stays empty: a device can be opened if it is the
        // user's own or the account may edit bank details.
        if (d.mine || canEdit) {
            // The device is captured by value, because a later load may replace the list it came
            // from.
            action = [this, d] {
                if (onOpen)
                    onOpen(d);
            };
        }
        const QString sub = SecKit::fillPlain(QStringLiteral("אושר ב-{0}"), heDateOf(d.approvedAt));
        auto *row = new MSecRow(Icons::BxMobile(), bankDeviceWho(d), std::nullopt, sub, false, action, box);
        // Already translated: the sub-line is shown as made here.
        rowList.append(row);
        box->addContent(row);
    }
    col->addWidget(box);
    col->setContentsMargins(0, 0, 0, qRound(gap));
}
