/*
 * Collects the fields of a new account and sends them to the server. save() passes copies of
 * body() and onSaved to saveAccount, which toasts the outcome and, while the sheet lives, reports
 * the new id and releases the button. The sheet does not close itself: closing belongs to the
 * owner behind onClose and onSaved. The alive flag is shared with the running save because the
 * save may end after the sheet.
 */
#include "Mac/BooksPage/MBookAccountSheet.h"

#include "Core/data/BixolApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/books/BooksKit.h"
#include "Mac/BooksPage/BooksKit.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MField.h"
#include "Mac/Components/MSelect.h"
#include "Mac/Components/MSheet.h"

#include <QVBoxLayout>

namespace {

struct AccountSheetStyle
{
    qreal width = 440;
    int above = 10;
    int gap = 12;
};
const AccountSheetStyle ACCOUNT_SHEET;

Task<void> saveAccount(std::shared_ptr<bool> alive, AppModel &app, JObj body, std::function<void(QString)> saved,
                       std::function<void()> idle)
{
    std::optional<QString> failure;
    QString id;
    try {
        auto saving = app.apiClient().bookAddAccount(std::move(body));
        const JObj answer = co_await std::move(saving);
        id = answer.text("id");
    } catch (...) {
        failure = bkFailure(std::current_exception());
        if (!failure)
            failure = QString(); // cancelled: say nothing
    }
    if (failure) {
        if (!failure->isEmpty())
            app.toast(*failure);
        if (*alive)
            idle();
        co_return;
    }
    // The account exists on the server by now, so this is said even when the sheet is gone.
    app.toast(QStringLiteral("הכרטיס נוסף"));
    if (*alive) {
        saved(id);
        // saved() runs the owner's code, which may destroy the sheet, so the flag is tested again
        // before idle() touches the button. An owner that defers the deletion still gets the
        // button released.
        if (*alive)
            idle();
    }
}

} // namespace

MBookAccountSheet::MBookAccountSheet(AppModel &app, std::function<void()> onClose,
                                     std::function<void(QString)> onSaved, QWidget *layer)
    : QObject(layer), app(app), onClose(std::move(onClose)), onSaved(std::move(onSaved))
{
    frame = new MSheet(QStringLiteral("כרטיס חדש"), ACCOUNT_SHEET.width,
                       [this] {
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
    kind = new MSelect(QStringLiteral("סוג"), {{QStringLiteral("asset"), QStringLiteral("נכס")},
                                               {QStringLiteral("liability"), QStringLiteral("התחייבות")},
                                               {QStringLiteral("equity"), QStringLiteral("הון")},
                                               {QStringLiteral("income"), QStringLiteral("הכנסה")},
                                               {QStringLiteral("expense"), QStringLiteral("הוצאה")}});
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
}

MBookAccountSheet::~MBookAccountSheet()
{
    *alive = false;
    if (frame)
        Kit::dispose(frame);
}

// The kind goes out as its key, such as "expense", not as the label shown. Nothing is rejected
// here: a refusal by the server comes back as a toast, and the typed text stays in the fields.
JObj MBookAccountSheet::body() const
{
    return obj({{"code", bkTrimSpaces(code->text())},
                {"name", bkTrimSpaces(name->text())},
                {"kind", kind->value()},
                {"section", bkSectionNumber(section->text())}});
}

void MBookAccountSheet::setBusy(bool on)
{
    isBusy = on;
    saveBtn->setBusy(on);
}

void MBookAccountSheet::save()
{
    // save() tests isBusy, which setBusy() keeps in step with the button, so a second call during
    // a save does nothing.
    if (isBusy)
        return;
    setBusy(true);
    Async::spawn([alive = alive, self = this, &model = app, body = body(), saved = onSaved] {
        return saveAccount(alive, model, body, saved, [self] { self->setBusy(false); });
    });
}

MSheet *MBookAccountSheet::sheet() const
{
    return frame.data();
}
