/*
 * Shows a form of three text fields and a type select, and adds the account they describe through
 * the books store. save sends the fields and stays busy until the answer, so a second call
 * meanwhile does nothing. An id in the answer goes to onSaved; without one the form stays as
 * filled in. The sheet on screen is a separate object, which the destructor disposes of if it
 * still exists.
 */
#include "Desktop/Books/MBookAccountSheet.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/books/BooksStore.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

struct AccountSheetStyle
{
    qreal width = 440;
    int above = 10;
    int gap = 12;
};
const AccountSheetStyle ACCOUNT_SHEET;

} // namespace

MBookAccountSheet::MBookAccountSheet(AppModel &app, std::function<void()> onClose,
                                     std::function<void(QString)> onSaved, QWidget *layer)
    : QObject(layer), app(app), onClose(std::move(onClose)), onSaved(std::move(onSaved))
{
    frame = new MSheet(QStringLiteral("כרטיס חדש"), ACCOUNT_SHEET.width,
                       [this] {
                           // this-> is needed: the constructor's parameter has the same name and
                           // was moved from above.
                           if (this->onClose)
                               this->onClose();
                       },
                       layer);
    auto *fields = new QWidget;
    auto *column = new QVBoxLayout(fields);
    column->setContentsMargins(0, ACCOUNT_SHEET.above, 0, 0);
    column->setSpacing(ACCOUNT_SHEET.gap);
    code = new MField(QStringLiteral("מספר הכרטיס"));
    code->setLtr(true);
    name = new MField(QStringLiteral("שם הכרטיס"));
    // The first of each pair is the value that save sends, the second the words shown for it.
    kind = new MSelect(QStringLiteral("סוג"), {{QStringLiteral("asset"), QStringLiteral("נכס")},
                                               {QStringLiteral("liability"), QStringLiteral("התחייבות")},
                                               {QStringLiteral("equity"), QStringLiteral("הון")},
                                               {QStringLiteral("income"), QStringLiteral("הכנסה")},
                                               {QStringLiteral("expense"), QStringLiteral("הוצאה")}});
    // Chosen by value, not by its words. A form whose select is left alone saves an expense
    // account.
    kind->setValue(QStringLiteral("expense"));
    section = new MField(QStringLiteral("סעיף 6111 (אם יש)"));
    section->setLtr(true);
    column->addWidget(code);
    column->addWidget(name);
    column->addWidget(kind);
    column->addWidget(section);
    frame->addContent(fields);

    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); });
    saveBtn->setWide(true);
    frame->setActions(saveBtn);
    // Made over a page already on screen: it shows only once told to.
    frame->show();
    frame->raise();
}

MBookAccountSheet::~MBookAccountSheet()
{
    if (frame)
        Kit::dispose(frame);
}

// Flag and button change together. save tests the flag, so a call that doesn't come from the
// button is held back as well.
void MBookAccountSheet::setBusy(bool on)
{
    isBusy = on;
    saveBtn->setBusy(on);
}

void MBookAccountSheet::save()
{
    if (isBusy)
        return;
    setBusy(true);
    // The save ends after the sheet; a sheet still there hands the account over.
    AppStores::of(app).feature<BooksStore>().addAccount(code->text(), name->text(), kind->value(), section->text(),
                           [self = QPointer<MBookAccountSheet>(this), saved = onSaved](std::optional<QString> id) {
                               // saved may remove this sheet, so self is tested again before
                               // setBusy: after a plain delete it reads null, after deleteLater
                               // the sheet is still there and is freed from busy. onSaved must be
                               // callable, as it is called without a test, while onClose may be
                               // empty.
                               if (self && id)
                                   saved(*id);
                               if (self)
                                   self->setBusy(false);
                           });
}

MSheet *MBookAccountSheet::sheet() const
{
    return frame.data();
}
