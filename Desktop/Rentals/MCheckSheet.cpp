/*
 * Runs the sheets around one cheque as a small state machine. `now` names the screen and render()
 * replaces the sheet on view with the one for it: details and actions, edit, minus receipt, or one
 * of two follow-up notices. Actions either write through the CheckSheetModel, which lives on
 * across screens, or set `now` and render again. Results leave through onRental and onClose, and
 * since the owner may take this object away in either, work that needs its members belongs before
 * those calls.
 */
#include "Desktop/Rentals/MCheckSheet.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/ChecksStyle.h"
#include "Desktop/Rentals/MPlainButton.h"
#include "Desktop/Rentals/MCheckEditSheet.h"
#include "Desktop/Rentals/MCheckMinusSheet.h"
#include "Desktop/Rentals/MToneChip.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The delete link: red words across the row.
class DeleteLink : public MPlainButton
{
public:
    DeleteLink()
    {
        setMinimumHeight(checksStyle().deleteHeight);
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        text = Kit::text(QStringLiteral("מחיקת הצ׳ק"), checksStyle().kvValue, W::c().danger);
        text->setAlign(MText::Align::Center);
        // The label covers the link, so it must let presses through to the button beneath.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(text);
        setAccessibleName(text->shown());
    }
    // MBtn has its own disabled look; this link is a plain button, so the colour is changed
    // together with the enabled state.
    void setDimmed(bool dim)
    {
        setEnabled(!dim);
        text->setColor(dim ? W::c().muted : W::c().danger);
    }

private:
    MText *text;
};

} // namespace

MCheckSheet::MCheckSheet(AppModel &app, MRouter &router, const Rental &x, const RentalCheck &k,
                         std::function<void()> onClose, std::function<void(const Rental &)> onRental, QWidget *layer)
    : app(app), router(router), x(x), k(k), onClose(std::move(onClose)), onRental(std::move(onRental)), layer(layer),
      m(new CheckSheetModel(app, x, k))
{
    connect(m.get(), &CheckWriteModel::busyChanged, this, &MCheckSheet::busyChanged);
    // The model can report an error while another screen is on view. Only the main screen has an
    // error line, and errLine is null on the others.
    connect(m.get(), &CheckWriteModel::errorChanged, this, [this] {
        if (errLine)
            ChecksKit::showError(errLine, m->error());
    });
    render();
}

// The sheets are given to `layer`, not to this object, so the one on view has to be taken down
// here. It may already be gone, hence the check.
MCheckSheet::~MCheckSheet()
{
    if (shown)
        delete shown.data();
}

// Rebuilds the view for `now`. Callers set `now`, and the data its screen reads, before calling.
void MCheckSheet::render()
{
    // Often called from a button or callback of the very sheet being replaced, so that sheet is
    // hidden at once but deleted only later, when its code has returned.
    if (shown) {
        shown->hide();
        shown->deleteLater();
    }
    // These point into the old sheet. Left in place, the next busy signal would reach buttons that
    // are about to be deleted.
    controls.clear();
    depositBtn = nullptr;
    errLine = nullptr;
    const std::function<void()> close = [this] {
        if (onClose)
            onClose();
    };
    if (now == Screen::Edit) {
        shown = new MCheckEditSheet(
            app, k,
            [this] {
                now = Screen::Main;
                render();
            },
            [this](const Rental &lease) {
                // The main screen is put back before onRental hands over the lease. It is drawn
                // from the same `k` as before, as nothing here copies the new lease into it.
                now = Screen::Main;
                render();
                if (onRental)
                    onRental(lease);
            },
            layer);
    } else if (now == Screen::Minus) {
        shown = new MCheckMinusSheet(
            app, x, k, I18n::t(QStringLiteral("צ׳ק {0} חזר מהבנק"), {k.number}),
            [this] {
                now = Screen::Main;
                render();
            },
            [this](const Rental &lease, const std::optional<Doc> &doc) {
                if (doc) {
                    // Stored before render(), because the MinusDone screen reads *minusDone
                    // without a check.
                    minusDone = doc;
                    now = Screen::MinusDone;
                    render();
                    if (onRental)
                        onRental(lease);
                    return;
                }
                now = Screen::Main;
                if (onRental)
                    onRental(lease);
                copyRemind();
                if (onClose)
                    onClose();
            },
            layer);
    } else if (now == Screen::MinusDone) {
        QList<QWidget *> buttons{button(QStringLiteral("לקבלה במינוס"), int(MBtnKind::blue), [this] {
            // Copied to a local because openDoc() runs onClose before it uses the id, and
            // minusDone could be gone by then.
            const QString id = minusDone->id;
            openDoc(id);
        })};
        if (app.hasPermission(QStringLiteral("documents.send"))) {
            buttons.append(button(QStringLiteral("תזכורת לשוכר"), int(MBtnKind::grey), [this, close] {
                // The reminder is built from x and k, so it is copied before close() gives the
                // owner a chance to drop this object.
                copyRemind();
                close();
            }));
        }
        buttons.append(button(QStringLiteral("סגירה"), int(MBtnKind::ghost), close));
        shown = followScreen(minusDoneTitle(*minusDone),
                             QStringLiteral("הופקה קבלה במינוס על הצ׳ק שחזר, והחודש נפתח מחדש לתשלום."), buttons);
    } else if (now == Screen::Issued) {
        shown = followScreen(
            I18n::t(QStringLiteral("הקבלה כבר הופקה")),
            QStringLiteral("הצ׳ק חזר אחרי שהקבלה שלו הופקה. היא כבר לא נספרת לחודש, ומבטלים אותה בקבלה במינוס מדף המסמך."),
            {button(QStringLiteral("לקבלה"), int(MBtnKind::blue), [this] { openDoc(issued); }),
             button(QStringLiteral("תזכורת לשוכר"), int(MBtnKind::grey), [this, close] {
                 copyRemind();
                 close();
             })});
    } else {
        shown = mainScreen();
    }
    // The edit and minus sheets write through models of their own, made just now, so the writer
    // set earlier has to be passed to them on each render.
    if (auto *edit = qobject_cast<MCheckEditSheet *>(shown.data()))
        edit->model().writeAs(writer);
    else if (auto *minus = qobject_cast<MCheckMinusSheet *>(shown.data()))
        minus->model().writeAs(writer);
    // The edit and minus sheets have named themselves and keep those names; the others become
    // "checkSheet".
    shown->setObjectName(shown->objectName().isEmpty() ? QStringLiteral("checkSheet") : shown->objectName());
    shown->show();
    shown->raise();
}

// Remembers the owner for sheets built later and passes it at once to the model and to a sheet
// already open. The pointer is only handed on here, not read through.
void MCheckSheet::writeAs(const void *owner)
{
    writer = owner;
    m->writeAs(owner);
    if (auto *edit = qobject_cast<MCheckEditSheet *>(shown.data()))
        edit->model().writeAs(owner);
    else if (auto *minus = qobject_cast<MCheckMinusSheet *>(shown.data()))
        minus->model().writeAs(owner);
}

// Makes a full-width button and records it under its title. Going through here is what lets
// busyChanged() and action() find it.
MBtn *MCheckSheet::button(const QString &title, int kind, std::function<void()> action)
{
    auto *b = new MBtn(title, MBtnKind(kind), std::move(action));
    b->setWide(true);
    controls.append({title, b});
    return b;
}

// A notice with one paragraph and its buttons. The caller's buttons are created, and so recorded
// in `controls`, before the sheet exists.
MSheet *MCheckSheet::followScreen(const QString &title, const QString &text, QList<QWidget *> buttons)
{
    const ChecksStyle &st = checksStyle();
    auto *sheet = new MSheet(title, st.sheetWidth, onClose, layer);
    QVBoxLayout *column = nullptr;
    QWidget *content = ChecksKit::body(&column, 0);
    column->addWidget(Kit::text(text, st.lead, W::c().sub, {.lines = 0}));
    sheet->addContent(content);
    sheet->setActions(ChecksKit::actions(buttons));
    return sheet;
}

MSheet *MCheckSheet::mainScreen()
{
    const ChecksStyle &st = checksStyle();
    auto *sheet = new MSheet(checkTitle(k), st.sheetWidth, onClose, layer);
    QVBoxLayout *column = nullptr;
    QWidget *content = ChecksKit::body(&column, 0);
    column->addWidget(ChecksKit::kv(QStringLiteral("תאריך"), checkDate(k.date)));
    column->addWidget(ChecksKit::kv(QStringLiteral("סכום"), mtMoney(k.amount)));
    column->addWidget(ChecksKit::kv(QStringLiteral("בנק"), checkBankLine(k.bank, k.branch, k.account)));
    const ToneText chip = checkChip(k);
    column->addWidget(ChecksKit::kv(QStringLiteral("מצב"), new MToneChip(chip.text, chip.tone)));
    const auto docRow = [&](const QString &title, const RentalDoc &doc) {
        auto *row = new MPlainButton;
        row->setObjectName(u"doc-" + doc.id);
        auto *box = new QHBoxLayout(row);
        box->setContentsMargins(0, 0, 0, 0);
        QWidget *line = ChecksKit::kv(title, Kit::text(mtCheckDocLabel(doc), st.kvValue, W::c().accent, {.verbatim = true}));
        // The row's texts must not take the press, or it would not reach the button that opens the
        // document.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(line);
        const QString id = doc.id;
        row->setAction([this, id] { openDoc(id); });
        Kit::speak(row, title);
        column->addWidget(row);
    };
    if (k.receiptDoc)
        docRow(QStringLiteral("קבלה"), *k.receiptDoc);
    // One document can stand in both places. If receiptDoc and doc share an id, the row above
    // already shows it and this one is skipped; with different ids both rows appear.
    if (k.doc && !(k.receiptDoc && k.receiptDoc->id == k.doc->id))
        docRow(k.doc->type == u"receipt" ? QStringLiteral("קבלה") : QStringLiteral("חשבונית"), *k.doc);
    if (k.minusDoc)
        docRow(QStringLiteral("קבלה במינוס"), *k.minusDoc);
    errLine = ChecksKit::errorLine();
    column->addSpacing(st.errorTop);
    column->addWidget(errLine);
    // The model outlives the screen, so an error it still holds is shown again when the main
    // screen is rebuilt.
    ChecksKit::showError(errLine, m->error());
    sheet->addContent(content);

    QList<QWidget *> buttons;
    // The model decides which actions exist; this code only turns each slot into a button, and the
    // order of the checks is the order on the sheet.
    const CheckSlots s = m->offered();
    const auto back = [this](const Rental &lease) {
        if (onRental)
            onRental(lease);
    };
    if (s.closeOnly) {
        buttons.append(button(QStringLiteral("סגירה"), int(MBtnKind::ghost), onClose));
    } else {
        if (s.openReceipt) {
            // Read without a check: openReceipt may be offered only for a cheque that has a
            // receiptDoc. The same holds for issueDoc and k.doc below.
            const QString id = k.receiptDoc->id;
            buttons.append(button(QStringLiteral("הפקת קבלה"), int(MBtnKind::blue), [this, id] { openDoc(id); }));
        }
        if (s.deposit) {
            depositBtn = button(s.depositTitle, int(MBtnKind::blue), [this, back] {
                m->deposit([this, back](const Rental &lease, const QString &docId) {
                    // Taken before back(), after which this object may no longer exist. An empty
                    // docId means there is no document to go to.
                    MRouter *nav = &router;
                    back(lease);
                    if (!docId.isEmpty())
                        nav->go(MScreen::doc(docId));
                });
            });
            buttons.append(depositBtn);
        }
        if (s.issueDoc) {
            const QString id = k.doc->id;
            buttons.append(button(s.issueTitle, int(MBtnKind::blue), [this, id] { openDoc(id); }));
        }
        if (s.returned) {
            buttons.append(button(QStringLiteral("חזר"), int(MBtnKind::grey), [this, back] {
                if (m->busy())
                    return;
                // A cheque on an issued receipt goes to the minus sheet if the user may cancel
                // documents. Otherwise it is marked as returned at once, and a non-empty issuedId
                // in the answer leads to the notice about the receipt instead of copying the
                // reminder.
                if (onIssuedReceipt(k) && app.hasPermission(QStringLiteral("documents.cancel"))) {
                    now = Screen::Minus;
                    render();
                    return;
                }
                m->markReturned([this, back](const Rental &lease, const QString &issuedId) {
                    if (!issuedId.isEmpty()) {
                        // The id and the screen are set and drawn before back(), which may remove
                        // this object; nothing of it is touched afterwards.
                        issued = issuedId;
                        now = Screen::Issued;
                        render();
                        back(lease);
                        return;
                    }
                    // Copied before the hand-back, which may take the sheet away.
                    copyRemind();
                    back(lease);
                });
            }));
        }
        if (s.edit) {
            buttons.append(button(QStringLiteral("עריכה"), int(MBtnKind::grey), [this] {
                if (m->busy())
                    return;
                now = Screen::Edit;
                render();
            }));
        }
        if (s.undo)
            buttons.append(button(QStringLiteral("החזרה לממתין"), int(MBtnKind::grey), [this, back] { m->undo(back); }));
        if (s.remove) {
            auto *link = new DeleteLink;
            link->setObjectName(QStringLiteral("checkDelete"));
            link->setAction([this, back] { m->remove(back); });
            // Recorded by hand, as the link is not made by button(). Without this it would stay
            // enabled during a write and action() would not find it.
            controls.append({QStringLiteral("מחיקת הצ׳ק"), link});
            buttons.append(link);
        }
    }
    sheet->setActions(ChecksKit::actions(buttons));
    // The new buttons must match a write that is already running, so this comes after all of them
    // were recorded.
    busyChanged();
    return sheet;
}

// Only the deposit button shows the busy state; the other controls are just disabled. On the edit
// and minus screens `controls` is empty and this does nothing.
void MCheckSheet::busyChanged()
{
    const bool busy = m->busy();
    // The final cast is unchecked. It holds because only button() and the delete link add to
    // `controls`, so whatever is not an MBtn is a DeleteLink; another kind of control would need a
    // branch here.
    for (const auto &[title, control] : controls) {
        if (control == depositBtn)
            depositBtn->setBusy(busy);
        else if (auto *b = qobject_cast<MBtn *>(control))
            b->setDisabled(busy);
        else
            static_cast<DeleteLink *>(control)->setDimmed(busy);
    }
}

QStringList MCheckSheet::actionTitles() const
{
    QStringList titles;
    for (const auto &[title, control] : controls)
        titles.append(title);
    return titles;
}

// Titles are matched exactly, in the untranslated form given to button(), and the first match
// wins. Null when the screen on view has no such action.
MHandButton *MCheckSheet::action(const QString &title) const
{
    for (const auto &[t, control] : controls) {
        if (t == title)
            return control;
    }
    return nullptr;
}

void MCheckSheet::openDoc(const QString &id)
{
    // The router is fetched first because onClose may destroy this object; the local pointer is
    // still good for the move to the document.
    MRouter *nav = &router;
    if (onClose)
        onClose();
    nav->go(MScreen::doc(id));
}

void MCheckSheet::copyRemind()
{
    QGuiApplication::clipboard()->setText(checkReminder(x, k));
    app.toast(QStringLiteral("נוסח התזכורת הועתק. מדביקים בוואטסאפ או במייל לשוכר."));
}
