// The import page's views of work under way: the upload of a backup, a run being
// read, reviewed, written and its outcome, and the automatic plan over several
// businesses.

#include "Desktop/Import/MImport.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/import/ImportScreenTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Import/ImportParts.h"
#include "Desktop/Import/MImportReview.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace ImportParts;

namespace {

// Replaces all four margins, so side or bottom margins set earlier on the widget are lost.
void gap(QWidget *w, int top)
{
    // Containers only: their layout keeps the margin.
    w->setContentsMargins(0, top, 0, 0);
}

} // namespace

// Shows the upload, with sending as a fraction of 1. The bar and the percentage are kept in
// members, so they can still be reached once the card is built.
QWidget *MImport::sendingView(double sending)
{
    const ImportStyle &s = importStyle();
    MCard *c = card(QStringLiteral("מעלים את הגיבוי…"),
                    QStringLiteral("השאירו את האפליקציה פתוחה עד שההעלאה נגמרת. אחר כך הייבוא ממשיך בשרת, גם כשהחלון סגור."));
    c->setObjectName(QStringLiteral("sendingCard"));
    auto *barHolder = column(0);
    gap(barHolder, s.barTop);
    sendBar = new MImportBar(sending);
    barHolder->layout()->addWidget(sendBar);
    c->addWidget(barHolder);
    // The conversion to int cuts the fraction off: 0.996 reads 99%, and 100% shows only once the
    // value reaches 1.
    sendText = Kit::text(QString::number(int(sending * 100)) + u'%', s.small, W::c().sub, {.verbatim = true});
    c->addWidget(padded(sendText, importStyle().sendingTop));
    return c;
}

// Picks the view by the run's status: ready gives the review, reading and committing share a
// progress card, and whatever remains falls through to the result card.
QWidget *MImport::stateView(const ImportState &st)
{
    const ImportStyle &s = importStyle();
    const QString status = st.batch.status;
    if (status == u"ready") {
        // The review takes the state by value, so it does not depend on st after this call. Its
        // cancel button only opens the confirmation; the run is not cancelled here.
        auto *review = new MImportReview(m, st, [this] { setConfirm(QStringLiteral("cancel")); });
        return review;
    }
    if (status == u"reading" || status == u"committing") {
        const bool reading = status == u"reading";
        MCard *c = reading ? card(I18n::t(QStringLiteral("קוראים מ-{0}…"), {m.sourceName(st)}),
                                  QStringLiteral("אפשר לסגור את החלון. הקריאה ממשיכה בשרת, ותמצאו אותה כאן כשתחזרו."))
                           : card(QStringLiteral("מייבאים…"), QStringLiteral("אפשר לסגור את החלון. הייבוא ממשיך בשרת."));
        c->setObjectName(reading ? QStringLiteral("readingCard") : QStringLiteral("committingCard"));
        auto *bar = column(0);
        gap(bar, s.barTop);
        // No fraction is known for work done on the server, so the bar is given no value, unlike
        // the upload's.
        bar->layout()->addWidget(new MImportBar(std::nullopt));
        c->addWidget(bar);
        // During reading the counts are those of the batch, as far as it has got. During
        // committing they come from the finished review, so the card shows what is being brought
        // in.
        MText *counts = Kit::text(countsLine(reading ? st.batch.counts : st.review.counts), s.counts, W::c().sub,
                                  {.verbatim = true, .lines = 0});
        c->addWidget(padded(counts, importStyle().countsTop));
        // The message joins the card and does not replace it: the bar, the counts and the buttons
        // stay in place.
        if (reading && m.err()) {
            MText *e = Kit::text(*m.err(), s.hint, W::c().warn, {.lines = 0});
            e->setObjectName(QStringLiteral("loopError"));
            c->addWidget(padded(e, importStyle().loopErrorTop));
        }
        QList<QWidget *> buttons;
        // Offered in both phases once the model reports it has stopped. The old error is cleared
        // before resuming, so that it does not stand beside the new attempt.
        if (m.stopped()) {
            auto *again = new MBtn(QStringLiteral("נסו שוב"), MBtnKind::blue, [this] {
                m.setErr(std::nullopt);
                m.resume();
            });
            again->setObjectName(QStringLiteral("retryLoop"));
            again->setIcon(Icons::Refresh());
            buttons.append(again);
        }
        // Cancelling is offered while reading; once the writing has begun this card has no such
        // button.
        if (reading) {
            auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { setConfirm(QStringLiteral("cancel")); });
            cancel->setObjectName(QStringLiteral("cancelRun"));
            buttons.append(cancel);
        }
        // A commit that is running normally has no buttons, and then no row is added. The closing
        // nullptr has to come after this test, since with it the list would never be empty.
        if (!buttons.isEmpty()) {
            buttons.append(nullptr);
            QWidget *r = row(buttons, s.buttonGap);
            gap(r, importStyle().stateButtonsTop);
            c->addWidget(r);
        }
        return c;
    }
    // Any status other than done and failed ends up with the cancelled title.
    const QString title = status == u"done"     ? QStringLiteral("הייבוא הושלם")
                          : status == u"failed" ? QStringLiteral("הייבוא נעצר")
                                                : QStringLiteral("הייבוא בוטל");
    MCard *c = card(title, std::nullopt);
    c->setObjectName(QStringLiteral("resultCard"));
    c->addWidget(result(st));
    return c;
}

// Fills the result card. The counts by kind, the numbering line and the reminder to keep the old
// backup belong to a finished import, and the batch error to a failed one, while the list of rows
// left out and the start-over button do not depend on the status.
QWidget *MImport::result(const ImportState &st)
{
    const ImportStyle &s = importStyle();
    QVBoxLayout *box = nullptr;
    QWidget *col = column(importStyle().resultGap, &box);
    gap(col, s.sectionGap);
    const QString status = st.batch.status;
    if (status == u"failed" && !st.batch.error.isEmpty()) {
        MText *error = Kit::errorText(st.batch.error, s.hint, {.lines = 0});
        error->setObjectName(QStringLiteral("batchError"));
        box->addWidget(error);
    }
    if (status == u"done") {
        // Walking the fixed list of kinds, not the result's map, gives the rows their order and
        // their labels.
        for (const auto &[kind, label] : IMPORT_KINDS()) {
            // Warnings get no row here. A finished run that carries no result skips every kind, so
            // the lookup below never dereferences a missing one.
            if (kind == u"warning" || !st.batch.result)
                continue;
            // A kind absent from the result is treated like one with an empty line: neither leaves
            // a row or a rule behind.
            const auto it = st.batch.result->byKind.constFind(kind);
            const QString line = it == st.batch.result->byKind.cend() ? QString() : it->line();
            if (line.isEmpty())
                continue;
            MText *name = Kit::text(label, s.row, W::c().muted);
            name->setFixedWidth(s.kindColumn);
            auto *r = row({name, Kit::text(line, s.row, W::c().ink, {.verbatim = true, .lines = 0})}, importStyle().kvGap);
            // The label has a fixed width and the value takes the rest, so values start at the
            // same place in all rows. The cast relies on row() giving its widget a horizontal
            // layout.
            static_cast<QHBoxLayout *>(r->layout())->setStretch(1, 1);
            r->setObjectName(u"kind:" + kind);
            box->addWidget(r);
            box->addWidget(new MRowLine);
        }
        const QString numbering = numberingLine(st);
        if (!numbering.isEmpty())
            box->addWidget(Kit::text(numbering, s.hint, W::c().sub, {.verbatim = true, .lines = 0}));
        box->addWidget(Kit::text(QStringLiteral("שמרו גם את הגיבוי מהתוכנה הקודמת (הקבצים וה-PDF): חובת השמירה היא 7 שנים, וחלק מהמערכות סוגרות את הגישה אחרי סיום המנוי."),
                                 s.hint, W::c().sub, {.lines = 0}));
    }
    // Rows that were not imported are listed under any outcome that has them, not just after
    // success.
    if (!st.review.problems.isEmpty()) {
        auto *problems = new MImportExpander(
            I18n::plural(st.review.problems.size(), QStringLiteral("שורה אחת שלא יובאה, והסיבה"),
                         QStringLiteral("{0} שורות שלא יובאו, והסיבות")),
            problemLines(st.review));
        problems->setObjectName(QStringLiteral("problems"));
        box->addWidget(problems);
    }
    QList<QWidget *> buttons;
    if (status == u"done") {
        auto *docs = new MBtn(QStringLiteral("למסמכים"), MBtnKind::blue, [this] {
            m.reset();
            router.go(MScreen(MScreen::Kind::docs));
        });
        docs->setObjectName(QStringLiteral("toDocs"));
        buttons.append(docs);
    }
    // One action under two labels: a finished import offers another, and a failed or cancelled one
    // offers to start again. Both reset the model.
    auto *again = new MBtn(status == u"done" ? QStringLiteral("ייבוא נוסף") : QStringLiteral("להתחיל מחדש"), MBtnKind::ghost,
                           [this] { m.reset(); });
    again->setObjectName(QStringLiteral("startOver"));
    buttons.append(again);
    buttons.append(nullptr);
    QWidget *r = row(buttons, s.buttonGap);
    gap(r, importStyle().resultButtonsTop);
    box->addWidget(r);
    return col;
}

// ---- The automatic plan ----

QWidget *MImport::autoView(const AutoPlan &plan)
{
    const ImportStyle &s = importStyle();
    // Whether the plan is still live decides the title, the text under it and whether the closing
    // buttons are there at all.
    const bool running = plan.live();
    const QString product = backupProduct(plan.source);
    QString title = I18n::t(running ? QStringLiteral("מייבאים את הגיבוי מ-{0}…") : QStringLiteral("הגיבוי מ-{0} נכנס"));
    // The text is translated with {0} still in it, and the product name goes in afterwards.
    title.replace(QStringLiteral("{0}"), product);
    MCard *c = card(title, running ? QStringLiteral("כל עסק שבגיבוי נכנס לעסק שלו ב-Pelvo, ועסק שעוד לא היה כאן נפתח כעסק חדש. אפשר לסגור את החלון. הייבוא ממשיך בשרת.")
                                   : QStringLiteral("חובת השמירה היא 7 שנים. הגיבוי נשמר גם בשרת של Pelvo."));
    c->setObjectName(QStringLiteral("autoCard"));
    for (qsizetype i = 0; i < plan.items.size(); ++i) {
        QWidget *r = autoRow(plan.items[i]);
        // Rows are named by their place in the plan, from autoRow0 on, so the names follow the
        // order of the items and not their identity.
        r->setObjectName(QStringLiteral("autoRow%1").arg(i));
        c->addWidget(r);
    }
    for (const QString &note : plan.notes) {
        MText *line = Kit::text(I18n::t(QStringLiteral("לא יובא")) + u": " + I18n::t(note), s.hint, W::c().warn,
                                {.verbatim = true, .lines = 0});
        c->addWidget(padded(line, importStyle().countsTop));
    }
    if (!running) {
        // Both buttons finish the plan; this one also moves on to the documents.
        auto *docs = new MBtn(QStringLiteral("למסמכים"), MBtnKind::blue, [this] {
            m.finishAuto();
            router.go(MScreen(MScreen::Kind::docs));
        });
        docs->setObjectName(QStringLiteral("autoDocs"));
        auto *finish = new MBtn(QStringLiteral("סיום"), MBtnKind::ghost, [this] { m.finishAuto(); });
        finish->setObjectName(QStringLiteral("autoFinish"));
        QWidget *r = row({docs, finish, nullptr}, importStyle().actionsGap);
        gap(r, importStyle().stateButtonsTop);
        c->addWidget(r);
    }
    return c;
}

// Draws one business of the plan: name, tax number, state, counts, then whatever its state calls
// for, such as an error, a note, a retry or the VAT question. It also keeps toldTroubles up to
// date, so drawing a row is not free of side effects.
QWidget *MImport::autoRow(const AutoItem &item)
{
    const ImportStyle &s = importStyle();
    QVBoxLayout *box = nullptr;
    QWidget *col = column(importStyle().autoRowGap, &box);
    auto *line = column(0);
    line->setContentsMargins(0, importStyle().ruleV, 0, importStyle().ruleV);
    line->layout()->addWidget(new MRowLine);
    box->addWidget(line);
    // Held and failed runs share the danger colour and the error text, but the retry button
    // further down is for held ones alone.
    const bool troubled = item.held || item.status == u"failed";
    QList<QWidget *> head{Kit::text(isBlank(item.name) ? I18n::t(QStringLiteral("עסק")) : item.name, s.rowName, W::c().ink,
                                    {.verbatim = true})};
    if (item.created)
        head.append(new MPill(QStringLiteral("עסק חדש ב-Pelvo"), Tone::info));
    head.append(nullptr);
    box->addWidget(row(head, importStyle().kvGap));
    if (!item.taxId.isEmpty())
        box->addWidget(Kit::text(item.taxId, s.small, W::c().muted, {.verbatim = true}));
    QList<QWidget *> stateLine;
    // A held item may still carry an open status. It is not moving, so it gets no spinner.
    if (!item.held && IMPORT_OPEN().contains(item.status))
        stateLine.append(new MSpinner(MSpinner::Size::Mini));
    // Trouble is tested first, so a held item is shown in the danger colour whatever its status
    // says, just as its text below reads as stopped.
    const Color ink = troubled ? W::c().danger : item.status == u"done" ? W::c().ok : W::c().sub;
    MText *stateText = Kit::text(item.held ? I18n::t(QStringLiteral("נעצר")) : I18n::t(autoStateText(item.status)),
                                 s.row, ink, {.verbatim = true});
    stateText->setObjectName(QStringLiteral("autoState"));
    stateLine.append(stateText);
    stateLine.append(nullptr);
    box->addWidget(row(stateLine, importStyle().markGap));
    box->addWidget(Kit::text(countsLine(item.counts), s.counts, W::c().sub, {.verbatim = true, .lines = 0}));
    // The newline closes the id, so one run's prefix cannot match another's: "1\n" is not the
    // start of "12\n…", though "1" would be.
    const QString run = item.import + u'\n';
    if (troubled && !item.error.isEmpty()) {
        MText *error = Kit::text(item.error, s.small, W::c().danger, {.lines = 0});
        error->setObjectName(QStringLiteral("autoError"));
        // The plan is drawn again as its runs move on: a row's trouble is told to a
        // reader as it first shows on the page, not again with every drawing.
        const QString told = run + item.error;
        // The key holds the run and the text of its error, so a redraw with the same error is
        // passed over, while a different error of the same run counts as new.
        if (!toldTroubles.contains(told)) {
            KitAccess::markMessage(error);
            // A row built while the page is hidden is not recorded as told, so the next drawing
            // marks its error again.
            if (isVisible()) {
                // The run's earlier entry goes before the new one is added, leaving one entry for
                // each run. An error that changes from A to B and back to A is therefore told
                // three times.
                toldTroubles.removeIf([&](const QString &t) { return t.startsWith(run); });
                toldTroubles.append(told);
            }
        }
        box->addWidget(error);
    } else {
        // Once the run is out of trouble, or has no error text, its entry is forgotten, and the
        // same error coming back later is told anew.
        toldTroubles.removeIf([&](const QString &t) { return t.startsWith(run); });
    }
    // A held item keeps its note back, leaving the error and the retry button; a failed one shows
    // both its error and its note.
    if (!item.note.isEmpty() && !item.held)
        box->addWidget(Kit::text(item.note, s.small, W::c().warn, {.lines = 0}));
    if (item.held) {
        // The id is copied because the click comes after this call has returned, when the item
        // behind the reference may be gone.
        const QString id = item.import;
        auto *retry = new MBtn(QStringLiteral("לנסות שוב"), MBtnKind::grey, [this, id] { m.retryAuto(id); });
        retry->setObjectName(QStringLiteral("autoRetry"));
        retry->setSmall(true);
        box->addWidget(row({retry, nullptr}, 0));
    }
    if (item.status == u"done")
        box->addWidget(autoVat(item));
    return col;
}

// Asks whether a finished run's documents should count in the VAT reports. The present answer
// comes from the item, and a choice is passed to the model without changing anything in the row
// itself.
QWidget *MImport::autoVat(const AutoItem &item)
{
    const ImportStyle &s = importStyle();
    QVBoxLayout *box = nullptr;
    QWidget *col = column(importStyle().hintGap, &box);
    MText *q = Kit::text(QStringLiteral("להכניס את מה שיובא לדוחות המע״מ של Pelvo?"), s.rowName, W::c().ink, {.lines = 0});
    box->addWidget(padded(q, importStyle().loopErrorTop));
    box->addWidget(Kit::text(QStringLiteral("אם התקופות האלה כבר דווחו מהתוכנה הקודמת, לא להכניס, כדי שלא ידווחו פעמיים"),
                             s.small, W::c().muted, {.lines = 0}));
    // Both handlers hold their own copy of the item, since they run long after the reference
    // passed in was valid for certain.
    const AutoItem it = item;
    auto *no = new MImportChoice(QStringLiteral("לא, כבר דיווחתי מהתוכנה הקודמת"), !item.inReports,
                                 [this, it] { m.setAutoReports(it, false); });
    no->setObjectName(QStringLiteral("vatNo"));
    // Only the answer not in force can be pressed: with inReports true, "no" is enabled and "yes"
    // is not, and with false the other way round. While the model is busy neither can be.
    no->setEnabled(item.inReports && !m.busy());
    auto *yes = new MImportChoice(QStringLiteral("כן, להכניס לדוחות"), item.inReports,
                                  [this, it] { m.setAutoReports(it, true); });
    yes->setObjectName(QStringLiteral("vatYes"));
    yes->setEnabled(!item.inReports && !m.busy());
    QWidget *choices = row({no, yes}, importStyle().kvGap);
    // Equal stretch on both places gives the two answers the same claim to the row's spare width.
    static_cast<QHBoxLayout *>(choices->layout())->setStretch(0, 1);
    static_cast<QHBoxLayout *>(choices->layout())->setStretch(1, 1);
    box->addWidget(choices);
    // The switch is offered when no business is open or when another one is. The first test has to
    // come first, because the second dereferences the open business.
    if (!BusinessStore::of(app).business() || BusinessStore::of(app).business()->id != item.business) {
        const QString id = item.business;
        auto *go = new MBtn(QStringLiteral("מעבר לעסק הזה"), MBtnKind::ghost, [this, id] { BusinessStore::of(app).switchBusiness(id); });
        go->setObjectName(QStringLiteral("autoSwitch"));
        go->setSmall(true);
        box->addWidget(row({go, nullptr}, 0));
    }
    return col;
}
