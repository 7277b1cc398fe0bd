// The tab bodies of the page of one case: the fees (with the hour bank and the
// milestones), the costs by who pays them, the client money, and the details.

#include "Desktop/Cases/MCase.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/records/LawWords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CaseModel.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/TrustRules.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CaseWork.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseStyle.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Margins are zero, so the spacing alone sets the distance between a tab's blocks and the tab adds
// no inset of its own.
QVBoxLayout *column(QWidget *w, int spacing)
{
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    return col;
}

// A card with its rows, a rule between each two.
MCard *rowsCard(const QList<QWidget *> &rows)
{
    auto *card = new MCard(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The rule goes before a row and is skipped for the first, so three rows get two rules and
        // none hangs at either end. An empty list would give a bare card, which is why the callers
        // test for emptiness first.
        if (i)
            card->addWidget(new MRowLine);
        card->addWidget(rows[i]);
    }
    return card;
}

// The VAT note gives way to a chip and is left out for a case marked patur. The empty string
// stands for no note, and noteOrNone turns it into the absent value a row expects.
QString vatNote(const LegalCase &c, bool chip)
{
    return !chip && !c.patur ? I18n::t(QStringLiteral("+ מע״מ")) : QString();
}

std::optional<QString> noteOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The yellow warning box of the details tab.
class WarnBox : public QWidget
{
protected:
    // Paints the rounded background over the whole widget; the text is kept off its edge by the
    // margins that details() sets on the layout. The colour is fetched at each paint, not stored
    // when the box is made.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), caseStyle().warnRadius), W::lw().LW_YEL_BG.now());
    }
};

QWidget *smallButton(const QString &title, MBtnKind kind, std::function<void()> action, const QString &name)
{
    auto *b = new MBtn(title, kind, std::move(action));
    b->setSmall(true);
    b->setObjectName(name);
    return b;
}

// The stretch after w takes the spare width, so w keeps its own size at the leading edge, which Qt
// puts on the right in a right-to-left layout. Added straight to a column, it could be stretched
// across the tab.
QWidget *leading(QWidget *w)
{
    auto *holder = new QWidget;
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(w);
    line->addStretch(1);
    return holder;
}

} // namespace

// The link needs both a text and an action. Callers use this to hide it when editing is off: they
// pass an empty text and leave the action as it is.
QWidget *MCase::head(const QString &title, const QString &link, std::function<void()> action)
{
    const CaseStyle &st = caseStyle();
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(st.headPad, st.headPad, st.headPad, 0);
    line->addWidget(Kit::text(title, st.head, W::c().sub), 1);
    if (!link.isEmpty() && action) {
        auto *b = new MBtn(link, MBtnKind::link, std::move(action));
        b->setSmall(true);
        // The name is built from the title as passed in, so changing a heading's text also changes
        // the name its link is found by.
        b->setObjectName(u"link:" + title);
        line->addWidget(b);
    }
    return w;
}

QWidget *MCase::emptyCard(const QString &text)
{
    const CaseStyle &st = caseStyle();
    auto *card = new MCard(st.emptyPad);
    card->setObjectName(QStringLiteral("emptyCard"));
    card->addWidget(Kit::text(text, st.empty, W::c().muted, {.lines = 0}));
    return card;
}

// Builds the tab afresh from c, top to bottom: hour bank, milestones, open fees, refunds, issued
// documents, earlier hours. The bank, milestones, documents and earlier hours drop out when there
// is nothing to show, while open fees and refunds keep their heading and say that they are empty.
QWidget *MCase::workTab(const LegalCase &c, bool edit)
{
    const CaseStyle &st = caseStyle();
    auto *w = new QWidget;
    QVBoxLayout *col = column(w, st.gap);
    if (const auto bank = caseHourBank(c)) {
        auto *card = new MCard(st.bankPad);
        card->setObjectName(QStringLiteral("hourBank"));
        // The line has no parent yet. Its labels get theirs when the layout is added to the card's
        // content layout, so it must not be left unattached.
        auto *top = new QHBoxLayout;
        top->addWidget(Kit::text(QStringLiteral("החודש · ניצול בנק השעות"), st.small, W::c().muted), 1);
        top->addWidget(Kit::text(bank->used, st.small.at(Type::BOLD), W::c().ink, {.verbatim = true}));
        card->contentLayout()->addLayout(top);
        auto *track = new MCaseTrack(bank->fraction, bank->warn);
        track->setObjectName(QStringLiteral("bankTrack"));
        card->contentLayout()->addSpacing(st.trackGap);
        card->addWidget(track);
        card->contentLayout()->addSpacing(st.trackGap);
        card->addWidget(Kit::text(bank->left, st.small, W::c().muted, {.verbatim = true, .lines = 0}));
        col->addWidget(card);
    }
    if (c.feeKind == u"milestones")
        col->addWidget(milestones(c, edit));
    col->addWidget(head(QStringLiteral("שכר טרחה שטרם חויב (הכנסה)"), edit ? I18n::t(QStringLiteral("+ שעות")) : QString(),
                        [this] { m->setSheet(QStringLiteral("hours")); }));
    QList<QWidget *> rows;
    // Hours and the office's costs go into one list, because both are billed as fees. The buttons'
    // closures copy the id: t refers into a list that is gone by the time of a click.
    for (const CaseTime &t : caseOpenHours(c)) {
        const auto chip = caseTimeTag(t);
        const QString id = t.id;
        // An amount shows only above zero, so an entry worth 0 keeps its description and has no
        // figure. Deletion needs both edit and the state open; otherwise an empty function is
        // passed, which gives the row no delete action.
        rows.append(caseRow({t.description, caseTimeSub(t),
                            t.amount > Decimal() ? std::optional<QString>(lwAmount(t.amount)) : std::nullopt,
                            W::c().ink, chip, noteOrNone(vatNote(c, chip.has_value())), nullptr,
                            edit && t.state == u"open" ? std::function<void()>([this, id] { m->deleteTime(id); })
                                                       : std::function<void()>(),
                            std::nullopt}));
    }
    // Unlike hours, a cost shows its amount whatever it is. The rule for deletion is the same:
    // edit on and the state open.
    for (const CaseCost &x : caseOfficeCosts(c)) {
        const auto chip = caseCostTag(x);
        const QString id = x.id;
        rows.append(caseRow({x.description, caseCostSub(x), lwAmount(x.amount), W::c().ink, chip,
                            noteOrNone(vatNote(c, chip.has_value())), nullptr,
                            edit && x.state == u"open" ? std::function<void()>([this, id] { m->deleteCost(id); })
                                                       : std::function<void()>(),
                            std::nullopt}));
    }
    // Tested after both loops, so the empty card appears only when there are neither open hours
    // nor office costs.
    if (rows.isEmpty())
        col->addWidget(emptyCard(QStringLiteral("אין שעות פתוחות. השעון או \"רישום שעות\" מוסיפים אותן כאן.")));
    else
        col->addWidget(rowsCard(rows));
    col->addWidget(head(QStringLiteral("אגרות להחזר (קבלה בלבד, ללא מס)"), edit ? I18n::t(QStringLiteral("+ אגרה")) : QString(),
                        [this] { m->setSheet(QStringLiteral("cost")); }));
    const QList<CaseCost> refunds = caseRefunds(c);
    col->addWidget(refunds.isEmpty() ? emptyCard(QStringLiteral("אין אגרות להחזר")) : costList(refunds, edit));
    // This section has no empty card: without documents its heading is left out too.
    if (!c.docs.isEmpty()) {
        col->addWidget(head(QStringLiteral("מסמכים שהופקו בתיק")));
        QList<QWidget *> docRows;
        for (const CaseDoc &d : c.docs) {
            auto *button = new MRowButton(0, W::c().wash);
            button->setObjectName(u"doc:" + d.id);
            const QString id = d.id;
            button->setAction([this, id] { router.go(MScreen::doc(id)); });
            // A document without a number is shown as a draft. With type name T, an empty number
            // gives "T · טיוטה" and number 104 gives "T | 104".
            const QString title = I18n::t(d.typeName)
                                  + (d.number.isEmpty() ? u" · " + I18n::t(QStringLiteral("טיוטה")) : u" | " + d.number);
            button->setLabel(caseRow({title, heDate(d.date), lwAmount(d.total), W::c().ink, caseDocChip(d), std::nullopt,
                                     nullptr, {}, std::nullopt}),
                             MRowButton::Span::whole);
            docRows.append(button);
        }
        col->addWidget(rowsCard(docRows));
    }
    // These rows are for reading: they get no delete action even when edit is on, and no VAT note.
    const QList<CaseTime> earlier = caseEarlierHours(c);
    if (!earlier.isEmpty()) {
        col->addWidget(head(QStringLiteral("שעות קודמות")));
        QList<QWidget *> hourRows;
        for (const CaseTime &t : earlier)
            hourRows.append(caseRow({t.description, caseTimeSub(t),
                                    t.amount > Decimal() ? std::optional<QString>(lwAmount(t.amount)) : std::nullopt,
                                    W::c().ink, caseTimeTag(t), std::nullopt, nullptr, {}, std::nullopt}));
        auto *card = rowsCard(hourRows);
        card->setObjectName(QStringLiteral("earlierHours"));
        col->addWidget(card);
    }
    return w;
}

// The payment steps of a milestones case: total, paid and remaining, a progress track, then a row
// for each step. workTab calls it for that fee kind alone.
QWidget *MCase::milestones(const LegalCase &c, bool edit)
{
    const CaseStyle &st = caseStyle();
    // One VAT value feeds both the sums and the rows' gross amounts. Taking it twice from
    // different places could let the rows disagree with the total above them.
    const Decimal vat = caseVat(BusinessStore::of(app).business());
    const StepSums sums = caseStepSums(c, vat);
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("milestones"));
    QVBoxLayout *col = column(w, st.gap);
    auto *figs = new QHBoxLayout;
    figs->setSpacing(st.figGap);
    figs->addWidget(caseFig(I18n::t(QStringLiteral("שכר כולל")), caseShek(sums.total), W::c().ink, std::nullopt));
    figs->addWidget(caseFig(I18n::t(QStringLiteral("שולם")), caseShek(sums.paid), W::c().green, std::nullopt));
    // What remains is worked out here from the same two sums shown beside it: a total of 10,000
    // with 4,000 paid leaves 6,000.
    figs->addWidget(caseFig(I18n::t(QStringLiteral("יתרה")), caseShek(sums.total - sums.paid), W::c().ink, std::nullopt));
    col->addLayout(figs);
    col->addWidget(new MCaseTrack(sums.fraction, false));
    col->addWidget(head(QStringLiteral("שלבי התשלום")));
    QList<QWidget *> rows;
    // Steps are numbered from 1 in the order the case holds them. The first step, titled T with a
    // pct of 30, reads "1 · T (30%)"; without a pct the brackets are left out.
    for (qsizetype i = 0; i < c.steps.size(); ++i) {
        const CaseStep &s = c.steps[i];
        QString title = QString::number(i + 1) + u" · " + s.title;
        if (s.pct)
            title += u" (" + lwHours(s.pct) + u"%)";
        QWidget *button = nullptr;
        // caseStepButton decides whether a step has a button and what it says; the state then
        // decides what it does. A ready step opens a sheet through the sheet key, and any other
        // step with a button calls m->reach with its own id.
        if (const auto label = caseStepButton(s, edit)) {
            if (s.state == u"ready")
                button = smallButton(*label, MBtnKind::blue, [this] { m->setSheet(QStringLiteral("issue-demand")); },
                                     u"demand:" + s.id);
            else
                button = smallButton(*label, MBtnKind::grey, [this, id = s.id] { m->reach(id); }, u"reach:" + s.id);
        }
        const QString sub = caseStepLine(s);
        const std::optional<CaseChipText> chip = caseStepChip(s, edit);
        rows.append(caseRow({title, sub, caseShek(caseGross(c, vat, s.amount)), W::c().ink, chip, std::nullopt, button, {},
                            std::nullopt}));
    }
    // With no steps the figures, the track and the heading remain, and the card is left out.
    if (!rows.isEmpty())
        col->addWidget(rowsCard(rows));
    return w;
}

// Shared by the refunds of the fees tab and both lists of the costs tab. Callers show an empty
// card themselves, so costs is expected to have at least one entry.
QWidget *MCase::costList(const QList<CaseCost> &costs, bool edit)
{
    QList<QWidget *> rows;
    // The list is given costs and not their case, so patur is read from the model's case. While
    // the model has none it counts as false, and rows without a chip get the VAT note.
    const bool patur = m->lcase() && m->lcase()->patur;
    for (const CaseCost &x : costs) {
        const auto chip = caseCostTag(x);
        const QString id = x.id;
        rows.append(caseRow({x.description, caseCostSub(x), lwAmount(x.amount), W::c().ink, chip,
                            !chip && !patur ? std::optional<QString>(I18n::t(QStringLiteral("+ מע״מ"))) : std::nullopt,
                            nullptr,
                            edit && x.state == u"open" ? std::function<void()>([this, id] { m->deleteCost(id); })
                                                       : std::function<void()>(),
                            std::nullopt}));
    }
    return rowsCard(rows);
}

// The same costs seen by who bears them: first those in the client's name, then the office's,
// which become part of the fee. Both lists keep their heading when empty.
QWidget *MCase::costsTab(const LegalCase &c, bool edit)
{
    const CaseStyle &st = caseStyle();
    auto *w = new QWidget;
    QVBoxLayout *col = column(w, st.gap);
    if (edit) {
        // Opens the sheet by the same key as the link beside the refunds heading in workTab, so
        // both lead to one form.
        auto *add = new MBtn(QStringLiteral("אגרה או הוצאה בתיק"), MBtnKind::grey,
                             [this] { m->setSheet(QStringLiteral("cost")); });
        add->setSmall(true);
        add->setIcon(Icons::Plus());
        add->setObjectName(QStringLiteral("addCost"));
        col->addWidget(leading(add));
    }
    col->addWidget(head(QStringLiteral("ע״ש הלקוח · קבלה בלבד (לא הכנסה)")));
    const QList<CaseCost> client = caseClientCosts(c);
    col->addWidget(client.isEmpty() ? emptyCard(QStringLiteral("אין")) : costList(client, edit));
    // The heading mentions VAT only when the case is not patur, in step with the note that
    // costList puts on its rows.
    col->addWidget(head(c.patur ? QStringLiteral("ע״ש המשרד · נכנס לשכר הטרחה")
                                : QStringLiteral("ע״ש המשרד · נכנס לשכר הטרחה (+ מע״מ)")));
    const QList<CaseCost> office = caseOfficeAll(c);
    col->addWidget(office.isEmpty() ? emptyCard(QStringLiteral("אין")) : costList(office, edit));
    return w;
}

// Builds one line of the client-money list. A reversal is described by the movement it undoes, any
// other by its own kind, party and reference. What can be done with the row depends on
// lawyersChecked: with it the whole row opens the movement's sheet, without it the row may offer
// deletion.
QWidget *MCase::moveRow(const CaseMove &mv, bool edit)
{
    const bool checked = m->lawyersChecked();
    const bool in = mv.incoming();
    const bool reverse = mv.kind == u"reverse";
    QString title;
    QStringList sub{lwShortDate(mv.date)};
    if (reverse) {
        // The wording follows the kind that was reversed, with a general word for cancellation
        // when that kind has no label. The second line then adds the date of the reversed movement
        // after the reversal's own.
        title = I18n::t(LawWords::label(LawWords::TRUST_UNDO, mv.reversesKind).value_or(QStringLiteral("ביטול"))) + u" · "
                + mv.note;
        if (const auto of = LawWords::label(LawWords::TRUST_OF, mv.reversesKind))
            sub.append(lwFill(*of, lwShortDate(mv.reversesDate)));
    } else {
        // A kind without a label is shown as its raw value, so the row still has a title. The
        // party comes before the note: the note is used only when there is no party.
        title = I18n::t(LawWords::label(LawWords::TRUST, mv.kind).value_or(mv.kind));
        if (!mv.party.isEmpty())
            title += u" · " + mv.party;
        else if (!mv.note.isEmpty())
            title += u" · " + mv.note;
        if (!mv.reference.isEmpty())
            sub.append(lwFill(QStringLiteral("אסמכתא {0}"), mv.reference));
        // The document's name is looked up in the model's case, so without one, or with an empty
        // name, the second line simply ends earlier.
        if (m->lcase()) {
            if (const QString doc = trustMoveDocName(mv, *m->lcase()); !doc.isEmpty())
                sub.append(doc);
        }
    }
    // Reversed and pending are tested before the direction, so a pending deposit is muted and not
    // green. Green is kept for incoming money that stands.
    const Color &ink = mv.reversed || mv.pending ? W::c().muted : (in ? W::c().green : W::c().ink);
    // Deletion is offered only while lawyersChecked is off, and not for the kinds offset and
    // costs. The row asks first: it sets delMove, and the movement goes only after the
    // confirmation that syncSheets opens.
    const bool deletable = edit && !checked && mv.kind != u"offset" && mv.kind != u"costs";
    // The sign comes from the direction and is put before the formatted amount, so an incoming 500
    // starts with "+" and an outgoing one with "-". When a movement is both reversed and pending,
    // the status shown is the reversed one.
    const MCaseRowSpec spec{title,
                          sub.join(u" · "),
                          (in ? QStringLiteral("+") : QStringLiteral("-")) + lwAmount(mv.amount),
                          ink,
                          std::nullopt,
                          trustMoveNote(mv, QStringLiteral("יתרה {0}")),
                          nullptr,
                          deletable ? std::function<void()>([this, mv] { m->setDelMove(mv); }) : std::function<void()>(),
                          mv.reversed   ? std::optional<QString>(QStringLiteral("בוטלה"))
                          : mv.pending ? std::optional<QString>(QStringLiteral("ממתין להפקה"))
                                       : std::nullopt};
    if (!checked) {
        QWidget *row = caseRow(spec);
        row->setObjectName(u"move:" + mv.id);
        return row;
    }
    auto *button = new MRowButton(0, W::c().wash);
    // Both forms of the row carry the same name, so a movement is found by its id whether or not
    // it can be clicked.
    button->setObjectName(u"move:" + mv.id);
    // The movement is copied into the closure, because the row outlives the reference passed in.
    button->setAction([this, mv] { m->setLineMove(mv); });
    button->setLabel(caseRow(spec), MRowButton::Span::whole);
    return button;
}

// Figures come first, then the split by purpose, the buttons, the movements and the link to the
// register. Two switches shape it: edit brings the buttons that change something, and
// lawyersChecked brings the purposes, the settlement and the client's statement.
QWidget *MCase::trustTab(const LegalCase &c, bool edit)
{
    const CaseStyle &st = caseStyle();
    const bool checked = m->lawyersChecked();
    auto *w = new QWidget;
    QVBoxLayout *col = column(w, st.gap);
    auto *figs = new QHBoxLayout;
    figs->setSpacing(st.figGap);
    figs->addWidget(caseFig(I18n::t(QStringLiteral("יתרה בנאמנות")), lwAmount(c.trust), W::lw().LW_TRUST_INK, std::nullopt));
    figs->addWidget(caseFig(I18n::t(QStringLiteral("הופקדו")), lwAmount(caseDeposited(c)), W::c().ink, std::nullopt));
    figs->addWidget(caseFig(I18n::t(QStringLiteral("שוחררו")), lwAmount(caseReleased(c)), W::c().ink, std::nullopt));
    col->addLayout(figs);
    const QList<Purpose> purposes = casePurposes(c);
    // The split needs both lawyersChecked and at least one purpose. Its amounts are read from
    // trustBy by the purpose's key, while the balance above comes from c.trust.
    if (checked && !purposes.isEmpty()) {
        QList<QWidget *> lines;
        for (const Purpose &p : purposes) {
            auto *line = new QWidget;
            line->setMinimumHeight(st.purposeHeight);
            auto *box = new QHBoxLayout(line);
            box->setContentsMargins(st.purposeSide, 0, st.purposeSide, 0);
            box->addWidget(Kit::text(p.label, Type::caption, W::c().sub), 1);
            box->addWidget(new MAmount(lwAmount(c.trustBy.value(p.key)), st.purposeAmount, Type::SEMIBOLD,
                                       W::lw().LW_TRUST_INK));
            lines.append(line);
        }
        auto *card = rowsCard(lines);
        card->setObjectName(QStringLiteral("purposes"));
        col->addWidget(card);
    }
    col->addWidget(Kit::text(QStringLiteral("רישום בלבד: הכסף עצמו בחשבון הנאמנות בבנק. אינו הכנסה ואינו במע״מ."), st.small,
                             W::c().muted, {.lines = 0}));
    if (edit) {
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(st.actionGap);
        buttons->addWidget(smallButton(QStringLiteral("קבלת פיקדון"), MBtnKind::blue,
                                       [this] { m->setSheet(QStringLiteral("deposit")); }, QStringLiteral("depositBtn")));
        buttons->addWidget(smallButton(QStringLiteral("משיכה / העברה"), MBtnKind::grey,
                                       [this] { m->setSheet(QStringLiteral("withdraw")); }, QStringLiteral("withdrawBtn")));
        // A settlement already recorded is enough to keep the button: with compensation at 0 and
        // last set, the sheet can still be opened to see it. The check on c.settle comes first,
        // since the rest reads through it. The case must also be a percent case with
        // lawyersChecked on.
        const bool settles = c.settle && (c.settle->compensation > Decimal() || c.settle->last);
        if (checked && c.feeKind == u"percent" && settles)
            buttons->addWidget(smallButton(QStringLiteral("התחשבנות פיצויים"), MBtnKind::grey,
                                           [this] { m->setSheet(QStringLiteral("settle")); }, QStringLiteral("settleBtn")));
        buttons->addStretch(1);
        col->addLayout(buttons);
    }
    col->addWidget(head(QStringLiteral("תנועות פיקדון")));
    if (c.moves.isEmpty()) {
        col->addWidget(emptyCard(QStringLiteral("עוד אין תנועות")));
    } else {
        QList<QWidget *> rows;
        for (const CaseMove &mv : c.moves)
            rows.append(moveRow(mv, edit));
        auto *card = rowsCard(rows);
        card->setObjectName(QStringLiteral("moves"));
        col->addWidget(card);
        // The statement sits inside the branch that has movements, so it is not offered for an
        // empty list. It does not depend on edit, as it changes nothing in the tab.
        if (checked)
            col->addWidget(leading(smallButton(QStringLiteral("דף חשבון פיקדון ללקוח"), MBtnKind::grey,
                                               [this] { m->statement(FilePanels::saver(this)); }, QStringLiteral("statementBtn"))));
    }
    // The register covers all cases, so its link is there even when this one has no movements or
    // cannot be edited.
    auto *book = new MBtn(QStringLiteral("ספר הפיקדונות של כל התיקים"), MBtnKind::link,
                          [this] { router.go(MScreen(MScreen::Kind::caseTrust)); });
    book->setSmall(true);
    book->setObjectName(QStringLiteral("trustRegister"));
    col->addWidget(leading(book));
    return w;
}

// The conflict warning goes above the cards and is left out entirely when there are no conflicts,
// so no empty yellow box is painted.
QWidget *MCase::details(const LegalCase &c, bool edit)
{
    const CaseStyle &st = caseStyle();
    auto *w = new QWidget;
    QVBoxLayout *col = column(w, st.gap);
    if (!c.rare().conflicts.isEmpty()) {
        auto *warn = new WarnBox;
        warn->setObjectName(QStringLiteral("conflicts"));
        auto *box = new QVBoxLayout(warn);
        box->setContentsMargins(st.warnPad, st.warnPad, st.warnPad, st.warnPad);
        box->setSpacing(st.warnLines);
        box->addWidget(Kit::text(QStringLiteral("ניגוד עניינים אפשרי"), st.detailsLine.at(Type::BOLD),
                                 W::lw().LW_YEL_INK));
        // The conflict is captured by value, since the label is handed a function and not a
        // finished text, and x ends with its turn of the loop.
        for (const CaseConflict &x : c.rare().conflicts)
            box->addWidget(Kit::composed([x] { return caseConflictLine(x); }, Type::caption, W::lw().LW_YEL_INK, {.lines = 0}));
        col->addWidget(warn);
    }
    col->addWidget(detailsCards(c, edit));
    return w;
}
