// What the page of one case lays over itself: the sheet of its sheet key, the
// trust movement's sheet, and the two confirmations it draws itself (closing
// the case, deleting a movement).

#include "Desktop/Cases/MCase.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseStyle.h"
#include "Desktop/Cases/MCaseSettleSheet.h"
#include "Desktop/Cases/MCaseTrustSheets.h"
#include "Desktop/Cases/MCaseWorkSheets.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace {

// What a sheet's model calls back into the page. A page that goes retires its
// sheets' models, and a write (or a request already answered) still ends after
// it: the call then finds the page gone and does nothing.
template<class F>
auto onPage(MCase *page, F f)
{
    // QPointer turns null when the page is destroyed, and the test runs at each call, not when the
    // callback is made. Accepting any arguments lets one wrapper serve callbacks that carry
    // nothing, a reply, an amount or a file id.
    return [page = QPointer<MCase>(page), f = std::move(f)](auto &&...args) {
        if (page)
            f(std::forward<decltype(args)>(args)...);
    };
}

} // namespace

// Returns the sheet unshown; syncSheets shows it. Cancel and the sheet's own close share onClose,
// and neither button takes the sheet down here: it goes once the model has changed and syncSheets
// disposes of it.
MSheet *MCase::confirmation(const QString &title, const QString &text, const QString &confirm,
                            std::function<void()> onConfirm, std::function<void()> onClose)
{
    const CaseStyle &st = caseStyle();
    // onClose is copied here and moved into the cancel button further down. The order matters,
    // since after the move its content can no longer be relied on.
    auto *sheet = new MSheet(title, st.confirmWidth, onClose, this);
    auto *body = Kit::text(text, st.confirmText, W::c().sub, {.lines = 0});
    body->setContentsMargins(0, st.confirmPadY, 0, st.confirmPadY);
    sheet->addContent(body);
    auto *buttons = new QWidget;
    auto *col = new QVBoxLayout(buttons);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.confirmGap);
    auto *yes = new MBtn(confirm, MBtnKind::danger, std::move(onConfirm));
    yes->setObjectName(QStringLiteral("confirm"));
    yes->setWide(true);
    // The first state is read directly, because the signal below reports later changes alone. With
    // the button as context object, Qt drops the connection when the button is destroyed, so the
    // lambda's raw pointer is not used after that.
    yes->setBusy(m->busy());
    connect(m.get(), &CaseModel::changed, yes, [this, yes] { yes->setBusy(m->busy()); });
    col->addWidget(yes);
    auto *no = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, std::move(onClose));
    no->setObjectName(QStringLiteral("cancel"));
    no->setWide(true);
    col->addWidget(no);
    sheet->setActions(buttons);
    return sheet;
}

// Turns the model's sheet key into a sheet built for c, or null when the key calls for none.
// Storing and showing it is left to syncSheets.
MSheet *MCase::openKeyed(const LegalCase &c)
{
    const CaseSheet s = caseSheetFor(m->sheet(), c);
    // Closing goes through the model: the sheet stays up until syncSheets finds that the key has
    // changed.
    const auto close = onPage(this, [this] { m->closeSheet(); });
    const auto done = onPage(this, [this](const CaseReply &r) { m->sheetDone(r); });
    using Kind = CaseSheet::Kind;
    switch (s.kind) {
    case Kind::none: return nullptr;
    case Kind::issue: return new MCaseIssueSheet(app, c, s.mode0, close, done, this);
    case Kind::hours: return new MCaseHoursSheet(app, c, close, done, this);
    case Kind::cost: return new MCaseCostSheet(app, c, close, done, this);
    case Kind::trust: {
        auto *sheet = new MCaseTrustSheet(app, c, s.deposit, s.kind0, m->prefill(), close, this);
        sheet->onCase = onPage(this, [this](const CaseReply &r) { m->apply(r); });
        sheet->onDone = done;
        return sheet;
    }
    case Kind::settle: {
        auto *sheet = new MCaseSettleSheet(app, c, close, this);
        sheet->onCase = onPage(this, [this](const CaseReply &r) { m->apply(r); });
        sheet->onTransfer = onPage(this, [this](const QString &amount) { m->settleTransfer(amount); });
        sheet->onReport = onPage(this, [this](const QString &fileId) { m->report(fileId, FilePanels::saver(this)); });
        sheet->onDone = done;
        return sheet;
    }
    case Kind::page:
        // This sheet may report without a reply; the model is then left as it is.
        return new MCasePageSheet(app, c, close, onPage(this, [this](const std::optional<CaseReply> &r) {
            if (r)
                m->apply(*r);
        }), this);
    case Kind::close:
        return confirmation(QStringLiteral("סגירת תיק"),
                            QStringLiteral("התיק נשמר עם כל השעות, המסמכים והפיקדון, ואפשר לפתוח אותו מחדש. הריטיינר "
                                           "והשעון נעצרים."),
                            QStringLiteral("סגירת תיק"), [this] { m->closeCase(); }, close);
    }
    return nullptr;
}

// Brings the three overlays in line with the model and can be run after any change: where the
// state already matches, nothing is rebuilt.
void MCase::syncSheets()
{
    const auto &k = m->lcase();
    // The keyed sheet follows the key.
    const QString want = k ? m->sheet() : QString();
    const QString &wantKey = want;
    // Compared with the remembered key, not with the sheet itself. A key that opens no sheet is
    // therefore not tried again on each run, and new case data under the same key leaves an open
    // sheet in place.
    if (wantKey != keyedFor) {
        Kit::dispose(keyed.data());
        keyed = nullptr;
        keyedFor = wantKey;
        if (!want.isEmpty()) {
            keyed = openKeyed(*k);
            if (keyed)
                keyed->show();
        }
    }
    // Presence alone is compared here and for the deletion below, so the model has to pass through
    // no movement before a sheet is built for another one.
    const bool wantLine = k && m->lineMove();
    if (!wantLine && line) {
        Kit::dispose(line.data());
        line = nullptr;
    }
    if (wantLine && !line) {
        auto *sheet = new MCaseTrustLineSheet(app, *k, *m->lineMove(), onPage(this, [this] { m->setLineMove(std::nullopt); }),
                                            this);
        sheet->onDoc = onPage(this, [this](const QString &id) { m->moveDoc(id); });
        sheet->onDone = onPage(this, [this](const CaseReply &r) { m->moveDone(r); });
        sheet->show();
        line = sheet;
    }
    const bool wantDel = k && m->delMove();
    if (!wantDel && del) {
        Kit::dispose(del.data());
        del = nullptr;
    }
    if (wantDel && !del) {
        del = confirmation(QStringLiteral("מחיקת התנועה"), QStringLiteral("התנועה תימחק מהפיקדון של התיק ומספר הפיקדונות."),
                           QStringLiteral("מחיקה"), [this] { m->deleteMove(); }, [this] { m->setDelMove(std::nullopt); });
        del->setObjectName(QStringLiteral("deleteSheet"));
        del->show();
    }
    // The closing confirmation comes out of confirmation() without a name and gets it here; a
    // sheet that already has a name keeps it.
    if (keyed && keyed->objectName().isEmpty())
        keyed->setObjectName(QStringLiteral("closeSheet"));
}
