/*
 * Builds the form for one catalog item and turns what was typed into an Item to write. A save
 * checks the name, has built() read the price, and then spawns ItemWrites::save with copies of all
 * it needs, since the task may outlive the sheet. Success reaches the owner through onSaved, while
 * a second callback ends the busy state and shows or hides the failure line. The object is a child
 * of the layer, and its visible frame is held by a guarded pointer and disposed of with it.
 */
#include "Desktop/Items/MItemSheet.h"

#include "Core/Task.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/items/ItemsModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QVBoxLayout>

namespace {

struct ItemSheetStyle
{
    qreal width = 440;
    int fieldsGap = 12;
    int above = 14;
    int buttonsGap = 9;
    Type::Face failure = Type::caption;
    Color failureColor = W::c().danger;
};

const ItemSheetStyle &itemSheetStyle()
{
    // Built on the first call rather than at program start, because its initialisers read the
    // palette and the type scale.
    static const ItemSheetStyle s;
    return s;
}

} // namespace

MItemSheet::MItemSheet(AppModel &app, std::optional<Item> item, std::function<void()> onClose,
                       std::function<void()> onSaved, QWidget *layer)
    : QObject(layer), app(app), item(std::move(item)), onClose(std::move(onClose)), onSaved(std::move(onSaved))
{
    const ItemSheetStyle &st = itemSheetStyle();
    // The parameters were moved into the members, so the body must read this->item: the bare name
    // is the moved-from parameter.
    frame = new MSheet(this->item ? QStringLiteral("הפריט או השירות") : QStringLiteral("פריט חדש"), st.width,
                       [this] {
                           if (this->onClose)
                               this->onClose();
                       },
                       layer);
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, st.above, 0, 0);
    column->setSpacing(st.fieldsGap);
    name = new MField(QStringLiteral("שם"));
    sku = new MField(QStringLiteral("מק״ט"));
    sku->setLtr(true);
    desc = new MField(QStringLiteral("תיאור"));
    price = new MField(QStringLiteral("מחיר לפני מע״מ"));
    price->setLtr(true);
    price->setAmount(true);
    for (MField *f : {name, sku, desc, price})
        column->addWidget(f);
    // A save's failure stays under the fields until the next save: the server's
    // words as it sent them, or that the item may have been recorded.
    failure = Kit::text(QString(), st.failure, st.failureColor, {.verbatim = true, .lines = 0});
    failure->hide();
    KitAccess::markMessage(failure); // told to a reader as it shows
    column->addWidget(failure);
    frame->addContent(fields);

    auto *actions = new QWidget;
    auto *buttons = new QVBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(st.buttonsGap);
    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); });
    saveBtn->setWide(true);
    buttons->addWidget(saveBtn);
    // Only an existing item has a delete button and texts to fill in; for a new one deleteBtn
    // stays null.
    if (this->item) {
        deleteBtn = new MBtn(QStringLiteral("מחיקת הפריט"), MBtnKind::danger, [this] { remove(); });
        deleteBtn->setWide(true);
        buttons->addWidget(deleteBtn);
        name->setText(this->item->name);
        sku->setText(this->item->sku);
        desc->setText(this->item->description);
        price->setText(this->item->unitPrice.normalized().toString());
    }
    frame->setActions(actions);
    connect(name, &MField::textChanged, this, &MItemSheet::updateSave);
    // The texts above were set before the signal was connected, so the button's first state is
    // worked out here: disabled for a new item, whose name is empty.
    updateSave();
    // Made over a page already on screen: it shows only once told to.
    frame->show();
    frame->raise();
}

MItemSheet::~MItemSheet()
{
    // The layer may have destroyed the frame already, in which case the guarded pointer is null.
    if (frame)
        Kit::dispose(frame);
}

void MItemSheet::updateSave()
{
    // A name of spaces alone counts as empty. save() makes the same test, since it can also be
    // called without the button.
    saveBtn->setDisabled(name->text().trimmed().isEmpty());
}

void MItemSheet::setBusy(bool on)
{
    isBusy = on;
    saveBtn->setBusy(on);
}

std::optional<Item> MItemSheet::built() const
{
    // An empty price field means a price of 0, not an error. Other text that gives no decimal
    // makes the whole result empty, and save() then shows a toast and sends nothing.
    const QString typed = price->text().isEmpty() ? QStringLiteral("0") : price->text();
    const QString normal = amountText(typed);
    const std::optional<Decimal> value = normal.isEmpty() ? std::nullopt : Decimal::strict(normal);
    if (!value)
        return std::nullopt;
    // Starts from the item being edited, so its id and whatever else the sheet has no field for
    // are carried into the save.
    Item out = item.value_or(Item());
    out.name = name->text().trimmed();
    out.sku = sku->text().trimmed();
    out.description = desc->text().trimmed();
    out.unitPrice = *value;
    // The typed price is the one before VAT. A gross price kept from before would stand beside a
    // net price it no longer matches.
    out.grossUnitPrice.reset();
    return out;
}

void MItemSheet::save()
{
    if (name->text().trimmed().isEmpty())
        return;
    const std::optional<Item> made = built();
    if (!made) {
        app.toast(QStringLiteral("המחיר אינו תקין"));
        return;
    }
    setBusy(true);
    // The answer may come after the sheet is deleted, so the task holds a guarded pointer to it
    // and copies of the id, body and callback. The model is held by reference and must outlive the
    // task.
    const QPointer<MItemSheet> self(this);
    const std::optional<QString> id = item ? std::optional<QString>(item->id) : std::nullopt;
    const std::function<void()> done = onSaved;
    AppModel &model = app;
    const Item body = *made;
    // Made at the first save and reused by later ones from this sheet, so a second try knows what
    // the first left behind. Shared ownership keeps it alive for a task that outlasts the sheet.
    if (!opening)
        opening = std::make_shared<ItemWrites::Opening>();
    const std::shared_ptr<ItemWrites::Opening> kept = opening;
    Async::spawn([self, &model, id, body, done, kept] {
        return ItemWrites::save(
            model, id, body, done,
            [self, kept] {
                if (!self)
                    return;
                self->setBusy(false);
                // The failure is read from the shared record when this callback runs, not when the
                // save starts. With none there, the line left by an earlier try is cleared and
                // hidden.
                self->showFailure(kept->failure);
            },
            kept);
    });
}

void MItemSheet::showFailure(const std::optional<QString> &text)
{
    failure->setText(text.value_or(QString()));
    failure->setVisible(text.has_value());
}

void MItemSheet::remove()
{
    // A new item has nothing on the server to delete.
    if (!item)
        return;
    AppModel &model = app;
    const QString id = item->id;
    // A delete ends through the same callback as a save, so the owner needs just one path for
    // closing the sheet and reading the catalog again. The id and the callback are copied because
    // the sheet may go before the task ends.
    const std::function<void()> done = onSaved;
    Async::spawn([&model, id, done] { return ItemWrites::remove(model, id, done); });
}
