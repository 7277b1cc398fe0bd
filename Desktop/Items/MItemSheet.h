#pragma once

#include "Core/data/records/Item.h"
#include "Desktop/Components/MSheet.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class MBtn;
class MField;
class MText;
class QWidget;
namespace ItemWrites {
struct Opening;
}

// The sheet that creates a catalog item, or edits or deletes one: name, code,
// description and the price before VAT. Saving sends the typed price as the price
// before VAT (a price once set with VAT is replaced), refreshes the catalog and
// calls onSaved; a refusal keeps the sheet open with what was typed and shows the
// server's words under the fields, as a lost answer shows that the item may have
// been recorded. The sheet never closes itself.
class MItemSheet : public QObject
{
    Q_OBJECT

public:
    MItemSheet(AppModel &app, std::optional<Item> item, std::function<void()> onClose, std::function<void()> onSaved,
               QWidget *layer);
    ~MItemSheet() override;

    void save();
    void remove();
    // The item a save sends; nothing when the price does not read.
    std::optional<Item> built() const;

    MSheet *sheet() const { return frame; }
    MField *nameField() const { return name; }
    MField *skuField() const { return sku; }
    MField *descField() const { return desc; }
    MField *priceField() const { return price; }
    MBtn *saveButton() const { return saveBtn; }
    MBtn *deleteButton() const { return deleteBtn; }
    bool busy() const { return isBusy; }
    // The line under the fields that tells a save's failure (hidden when none).
    MText *failureLine() const { return failure; }

private:
    void setBusy(bool on);
    void updateSave();
    void showFailure(const std::optional<QString> &text);

    AppModel &app;
    std::optional<Item> item;
    std::function<void()> onClose;
    std::function<void()> onSaved;
    QPointer<MSheet> frame;
    MField *name;
    MField *sku;
    MField *desc;
    MField *price;
    MText *failure;
    MBtn *saveBtn;
    MBtn *deleteBtn = nullptr;
    bool isBusy = false;
    // What this opening's saves left for the next (a create whose answer was lost).
    std::shared_ptr<ItemWrites::Opening> opening;
};
