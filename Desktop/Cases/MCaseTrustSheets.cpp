/*
 * Builds two sheets for the client money of a case: one that fills in a new movement, and one that
 * shows a recorded movement and can cancel it. Controls in the first sheet write a changed copy of
 * the form into the model, and the model's changed signal runs redraw(), which rebuilds the body
 * only when a string describing its structure differs and otherwise refreshes texts in place. The
 * second sheet is laid out once, in its constructor; later signals touch just its error line and
 * its cancellation button. Both sheets cut the model's signals in their destructors, and replies
 * go out through callbacks that first check that the host widget still lives.
 */
#include "Desktop/Cases/MCaseTrustSheets.h"

#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/LawWords.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/TrustModel.h"
#include "Core/ui/cases/TrustRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Cases/MCaseAgreement.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct TrustSheetStyle
{
    // Handed to MSheet by both sheets. redraw() also rounds it and takes off the side margins to
    // get the width at which the body's rows wrap, so both uses must keep the same figure. With
    // side margins of 20 each, 480 would leave 440.
    qreal width = 480;
    int gap = 12;
    int boxPad = 10;
    qreal boxRadius = 10;
    qreal emphasis = 15.4;
    int sheetTop = 10;    // over a sheet's body
    int buttonsGap = 9;   // between a sheet's stacked buttons
    int labelGap = 6;     // between a choice's label and its chips
    int markGap = 6;      // between the agreement's file name and its tick
    int boxLines = 2;     // between the offset box's lines
    int moveLines = 8;    // between the movement sheet's parts
    int moveHeadGap = 10; // between the movement's name and its amount
};

const TrustSheetStyle &trustStyle()
{
    static const TrustSheetStyle s;
    return s;
}

// The picked file as read off the main thread.
QVBoxLayout *trustColumn(QWidget *w, int gap)
{
    // Giving the widget to the constructor installs the layout on it, so w must not have a layout
    // yet. Callers that want padding set the margins again afterwards, because they are zeroed
    // here.
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    return box;
}

// A line with its words at the leading end and an emphasised amount at the other.
QWidget *amountLine(const QString &words, const QString &amount, const QString &name)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    // Callers pass words that are already final, filled by lwFill() or translated by I18n::t(),
    // hence verbatim. The stretch of 1 gives this text the spare width and so pushes the amount to
    // the far end.
    line->addWidget(Kit::text(words, Type::callout, W::c().sub, {.verbatim = true}), 1);
    line->addWidget(new MAmount(amount, trustStyle().emphasis, Type::BOLD, W::c().ink));
    return w;
}

// Pairs each key with its name and keeps the order of the keys. The key, not the name, is what the
// chooser hands to its callback and what ends up as the form's purpose.
QList<MCaseChoice::Option> purposeOptions(const QList<QString> &keys)
{
    QList<MCaseChoice::Option> list;
    for (const QString &k : keys)
        list.append({k, LawWords::purposeName(k)});
    return list;
}

} // namespace

// The title starts empty because redraw() takes it from the form. Members are initialised in the
// order the header declares them: kind0 is copied into its member first, and only then is the
// parameter moved into the model, so the member keeps its value.
MCaseTrustSheet::MCaseTrustSheet(AppModel &app, const LegalCase &x, bool deposit, QString kind0,
                             std::optional<CasePrefill> prefill, std::function<void()> onClose, QWidget *layer)
    : MSheet(QString(), trustStyle().width, std::move(onClose), layer), deposit(deposit), kind0(kind0),
      prefill(std::move(prefill)), app(app), m(new TrustModel(app, x, deposit, std::move(kind0)))
{
    setObjectName(QStringLiteral("trustSheet"));
    auto *actions = new QWidget;
    QVBoxLayout *col = trustColumn(actions, trustStyle().buttonsGap);
    // guarded(onDone) is evaluated at the click and not here, so it picks up the callback that the
    // opener assigns after construction.
    auto *save = new MBtn(QString(), MBtnKind::blue, [this] { m->save(guarded(onDone)); });
    save->setObjectName(QStringLiteral("trustSave"));
    save->setWide(true);
    col->addWidget(save);
    // Cancelling clicks the sheet's own close button when there is one, so both ways out run the
    // same closing path.
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] {
        if (closeButton())
            closeButton()->click();
    });
    cancel->setObjectName(QStringLiteral("trustCancel"));
    cancel->setWide(true);
    col->addWidget(cancel);
    setActions(actions, save);
    connect(m.get(), &TrustModel::changed, this, &MCaseTrustSheet::redraw);
    // There is no body yet, so this first call builds all of it. The prefill is not part of it;
    // that waits for showEvent().
    redraw();
}

MCaseTrustSheet::~MCaseTrustSheet()
{
    // The member m still exists while this runs. Cutting the connection first means that a signal
    // sent during teardown cannot call redraw() on a sheet that is partly gone.
    m->disconnect(this);
}

void MCaseTrustSheet::showEvent(QShowEvent *event)
{
    MSheet::showEvent(event);
    // A widget can get a show event more than once, for instance when it is hidden and shown
    // again. The flag lets the prefill in only the first time, so a later show does not overwrite
    // what was typed since. It is set before the call, so that a nested show event cannot apply it
    // twice.
    if (!prefilled && prefill) {
        prefilled = true;
        m->prefill(prefill->kind, prefill->purpose, prefill->amount, prefill->party);
    }
}

std::function<void(const CaseReply &)> MCaseTrustSheet::guarded(std::function<void(const CaseReply &)> fn) const
{
    // QPointer turns null when the parent widget is deleted. The returned function captures the
    // host and fn but not the sheet, so a reply that comes after the sheet has closed is still
    // delivered while the host lives. An empty fn is skipped.
    QPointer<QWidget> host(parentWidget());
    return [host, fn = std::move(fn)](const CaseReply &reply) {
        if (host && fn)
            fn(reply);
    };
}

// Sums up what decides which widgets the body has and what the rebuilt-only texts say. The typed
// amount, date, party and reference are not listed, which is what lets a field keep its cursor
// during typing. A new control whose presence depends on the form or the case needs its condition
// added here, or it will not appear until something else forces a rebuild.
QString MCaseTrustSheet::shape() const
{
    const TrustForm &f = m->form();
    const LegalCase &c = m->lcase();
    const bool checked = m->checked();
    // The bars keep neighbouring parts from running together. An offset from source p, with p and
    // q on offer, an agreement a.pdf and checked true starts as offset|p|p,q|AC| and ends, after
    // the formatted balance, with |a.pdf.
    return trustCur(f) + u'|' + trustSource(c, f, checked) + u'|' + trustFrom(c, f, checked).join(u',') + u'|'
           + (trustHasAgreement(c, f) ? u'A' : u'-') + (checked ? u'C' : u'-') + u'|' + lwAmount(trustBal(c, f, checked))
           + u'|' + (c.agreementFile ? c.agreementFile->name : f.agreement ? f.agreement->name : QString());
}

void MCaseTrustSheet::redraw()
{
    const TrustForm &f = m->form();
    const QString cur = trustCur(f);
    if (titleText())
        titleText()->setText(trustTitle(f));
    if (auto *save = findChild<MBtn *>(QStringLiteral("trustSave"))) {
        save->setTitle(trustButton(cur));
        save->setBusy(m->busy());
    }
    const QString now = shape();
    QString focused;
    // A rebuild discards the fields and makes new ones filled from the form, so it runs only when
    // the summary moved or nothing has been built. Going from third to offset changes the first
    // part of the summary and swaps the movement fields for the offset ones.
    if (now != drawn || !body) {
        drawn = now;
        if (body) {
            // Must be read while the old body still exists, because the focused field is looked up
            // inside it. caseRefocus() uses the name on the new body at the end.
            focused = caseFocusedName(body);
            contentLayout()->removeWidget(body);
            Kit::dispose(body);
        }
        body = new QWidget;
        body->setObjectName(QStringLiteral("trustBody"));
        QVBoxLayout *col = trustColumn(body, trustStyle().gap);
        col->setContentsMargins(0, trustStyle().sheetTop, 0, 0);
        // chooser() and balance() return null when they have nothing to show; skipping them then
        // leaves no empty slot in the column.
        if (QWidget *w = chooser())
            col->addWidget(w);
        if (QWidget *w = balance())
            col->addWidget(w);
        col->addWidget(cur == u"offset" ? offset() : movement());
        // Made in each new body even without an error, so the lookup below finds it. That block
        // sets the text and hides the line when the model has no error.
        auto *error = Kit::errorText(QString(), Type::caption, {.verbatim = true, .lines = 0});
        error->setObjectName(QStringLiteral("trustError"));
        col->addWidget(error);
        if (cur == u"offset")
            offsetTexts(); // before the sheet first measures the body
        addContent(body);
    }
    if (auto *error = body->findChild<MText *>(QStringLiteral("trustError"))) {
        error->setText(m->error().value_or(QString()));
        error->setVisible(m->error().has_value());
    }
    // offAmt is not part of shape(), so a newly typed offset amount can arrive here without a
    // rebuild, and the lines still need fresh figures.
    if (cur == u"offset")
        offsetTexts();
    // The body's height follows what it shows now (the error line, wrapped rows);
    // when the sheet scrolls, the scroll area keeps it at the height its rows need.
    const QMargins side = contentLayout()->contentsMargins();
    for (QLayout *inner : body->findChildren<QLayout *>())
        inner->invalidate(); // the texts just set: no height remembered from before
    body->setMinimumHeight(body->heightForWidth(qRound(trustStyle().width) - side.left() - side.right()));
    fit();
    caseRefocus(body, focused);
}

// Needs a body that already holds the offset part. During a rebuild that is so even before
// addContent(), since adding a widget to an installed layout makes it a child of the body at once.
// Each text is looked up by name and skipped when absent.
void MCaseTrustSheet::offsetTexts()
{
    const TrustForm &f = m->form();
    const LegalCase &c = m->lcase();
    const bool checked = m->checked();
    const Decimal off = trustOffAmount(c, f, checked);
    // The remainder is not shown below zero: a balance of 300 with an offset of 500 gives -200 and
    // is displayed as 0.
    Decimal left = trustBal(c, f, checked) - off;
    if (left < Decimal(0))
        left = Decimal(0);
    // An offset smaller than the billed fees gets the wording about a draft on the demand that was
    // issued; one that covers them gets the tax invoice and receipt wording. With fees of 1000,
    // 600 takes the first and 1000 the second, as the comparison is strict.
    if (auto *first = body->findChild<MText *>(QStringLiteral("offsetFirst")))
        first->setText(lwFill(off < trustFees(c) ? QStringLiteral("תיפתח טיוטה על {0}, על הדרישה שהופקה")
                                                 : QStringLiteral("תיפתח טיוטת חשבונית מס - קבלה על {0}"),
                              lwAmount(off)));
    if (auto *second = body->findChild<MText *>(QStringLiteral("offsetLeft")))
        second->setText(lwFill(QStringLiteral("שכר הטרחה יירשם כהכנסה ויקוזז מהפיקדון. נשאר בפיקדון: {0}."),
                               lwAmount(left)));
    // If setting the text makes the field report a change, the comparison in the handler set up by
    // offset() drops it. Without that check this refresh could store the amount, trigger redraw()
    // and come back here.
    if (auto *field = body->findChild<MField *>(QStringLiteral("offsetAmount")))
        field->setText(trustOffText(c, f, checked));
}

QWidget *MCaseTrustSheet::chooser()
{
    const TrustForm &f = m->form();
    const LegalCase &c = m->lcase();
    const bool checked = m->checked();
    // A withdrawal chooses its kind and a deposit chooses its purpose. The offset chip needs
    // checked to be true, so a withdrawal shows three chips without it and four with it.
    if (!f.deposit) {
        QList<MCaseChoice::Option> kinds{{QStringLiteral("third"), QStringLiteral("העברה לצד ג׳")},
                                       {QStringLiteral("refund"), QStringLiteral("החזר ללקוח")},
                                       {QStringLiteral("fee"), QStringLiteral("אגרה / הוצאה")}};
        if (checked)
            kinds.append({QStringLiteral("offset"), QStringLiteral("קיזוז שכר טרחה")});
        // In a box of its own, so the sheet measures the wrapped rows' height.
        auto *w = new QWidget;
        auto *chips = new MCaseChoice(kinds, trustCur(f), [this](const QString &k) { m->pickKind(k); });
        chips->setObjectName(QStringLiteral("trustKinds"));
        trustColumn(w, 0)->addWidget(chips);
        return w;
    }
    // Without the check a deposit has no purpose to choose, and redraw() leaves the row out.
    if (!checked)
        return nullptr;
    auto *w = new QWidget;
    QVBoxLayout *col = trustColumn(w, trustStyle().labelGap);
    col->addWidget(Kit::text(QStringLiteral("הכסף הוא בשביל"), Type::caption, W::c().sub));
    QList<QString> all;
    for (const LawWords::Entry &e : LawWords::PURPOSES)
        all.append(e.key.toString());
    auto *chips = new MCaseChoice(purposeOptions(all), trustSource(c, f, checked), [this](const QString &p) {
        // The form is read at the click and not captured when the chips are built, because typing
        // does not rebuild the body. A captured copy would bring back older values of the amount,
        // date, party and reference. The other handlers that edit the form work the same way.
        TrustForm next = m->form();
        next.purpose = p;
        m->setForm(std::move(next));
    });
    chips->setObjectName(QStringLiteral("trustPurposes"));
    col->addWidget(chips);
    return w;
}

// Unchecked, this is one line with the case's whole trust balance. Checked, it depends on how many
// sources trustFrom() gives: none shows nothing, one shows a line with that purpose's amount, and
// two or more show chips with the chosen source's balance under them.
QWidget *MCaseTrustSheet::balance()
{
    const TrustForm &f = m->form();
    const LegalCase &c = m->lcase();
    const bool checked = m->checked();
    if (!checked) {
        auto *t = Kit::text(lwFill(QStringLiteral("יתרה בנאמנות: {0}"), lwAmount(c.trust)), Type::caption, W::c().sub,
                            {.verbatim = true});
        t->setObjectName(QStringLiteral("trustBalance"));
        return t;
    }
    const QList<QString> from = trustFrom(c, f, checked);
    if (from.isEmpty())
        return nullptr;
    // A purpose without an entry in trustBy falls back to a default Decimal instead of failing.
    if (from.size() == 1)
        return amountLine(lwFill(QStringLiteral("מתוך: {0}"), I18n::t(LawWords::purposeName(from.first()))),
                          lwAmount(c.trustBy.value(from.first(), Decimal())), QStringLiteral("trustBalance"));
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("trustBalance"));
    QVBoxLayout *col = trustColumn(w, trustStyle().labelGap);
    col->addWidget(Kit::text(QStringLiteral("מתוך"), Type::caption, W::c().sub));
    // trustSource() and trustBal() both feed shape(), so when a pick changes either of them the
    // chips and the balance line below are built anew.
    auto *chips = new MCaseChoice(purposeOptions(from), trustSource(c, f, checked), [this](const QString &p) {
        TrustForm next = m->form();
        next.purpose = p;
        m->setForm(std::move(next));
    });
    chips->setObjectName(QStringLiteral("trustFrom"));
    col->addWidget(chips);
    col->addWidget(Kit::text(lwFill(QStringLiteral("יתרה: {0}"), lwAmount(trustBal(c, f, checked))), Type::caption,
                             W::c().sub, {.verbatim = true}));
    return w;
}

QWidget *MCaseTrustSheet::movement()
{
    const TrustForm &f = m->form();
    const QString cur = trustCur(f);
    auto *w = new QWidget;
    QVBoxLayout *col = trustColumn(w, trustStyle().gap);
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(trustStyle().gap);
    auto *amount = new MField(QStringLiteral("סכום"));
    amount->setObjectName(QStringLiteral("trustAmount"));
    amount->setLtr(true);
    amount->setAmount(true);
    // The text is set before the signal is connected, so filling the field from the form is not
    // taken for an edit. The party, the reference and the date keep the same order.
    amount->setText(f.amount);
    connect(amount, &MField::textChanged, this, [this](const QString &t) {
        TrustForm next = m->form();
        next.amount = t;
        m->setForm(std::move(next));
    });
    line->addWidget(amount, 1, Qt::AlignBottom);
    auto *date = new MDateField(QStringLiteral("תאריך"), W::c().card);
    date->setObjectName(QStringLiteral("trustDate"));
    date->setDate(f.date);
    date->setSet([this](LocalDate d) {
        TrustForm next = m->form();
        next.date = d;
        m->setForm(std::move(next));
    });
    line->addWidget(date, 1, Qt::AlignBottom);
    col->addWidget(row);
    // The label depends on the kind, which is part of shape(), so another kind brings a newly
    // labelled field, filled again from the form.
    auto *party = new MField(trustPartyLabel(cur));
    party->setObjectName(QStringLiteral("trustParty"));
    party->setText(f.party);
    connect(party, &MField::textChanged, this, [this](const QString &t) {
        TrustForm next = m->form();
        next.party = t;
        m->setForm(std::move(next));
    });
    col->addWidget(party);
    auto *ref = new MField(QStringLiteral("אסמכתא"));
    ref->setObjectName(QStringLiteral("trustRef"));
    ref->setLtr(true);
    ref->setText(f.ref);
    connect(ref, &MField::textChanged, this, [this](const QString &t) {
        TrustForm next = m->form();
        next.ref = t;
        m->setForm(std::move(next));
    });
    col->addWidget(ref);
    // A checked deposit is told that fees can be offset only from money meant for fees and costs.
    // A withdrawal is told that it touches neither the office's income nor VAT. An unchecked
    // deposit gets no note.
    if (f.deposit && m->checked()) {
        col->addWidget(Kit::text(QStringLiteral("אפשר לקזז שכר טרחה רק מכסף לשכר טרחה ולהוצאות."), Type::caption,
                                 W::c().sub, {.lines = 0}));
    } else if (!f.deposit) {
        auto *note = new MFillBox(W::lw().LW_TRUST_BG, trustStyle().boxRadius);
        note->setObjectName(QStringLiteral("trustNote"));
        QVBoxLayout *box = trustColumn(note, 0);
        box->setContentsMargins(trustStyle().boxPad, trustStyle().boxPad, trustStyle().boxPad, trustStyle().boxPad);
        box->addWidget(Kit::text(QStringLiteral("תירשם משיכת פיקדון, בלי השפעה על הכנסות המשרד או על המע״מ."),
                                 Type::caption, W::lw().LW_TRUST_INK, {.lines = 0}));
        col->addWidget(note);
    }
    return w;
}

QWidget *MCaseTrustSheet::offset()
{
    const TrustForm &f = m->form();
    const LegalCase &c = m->lcase();
    auto *w = new QWidget;
    QVBoxLayout *col = trustColumn(w, trustStyle().gap);
    col->addWidget(amountLine(I18n::t(QStringLiteral("שכר הטרחה לחיוב")), money(trustFees(c), u"ILS"),
                              QStringLiteral("offsetFees")));
    auto *amount = new MField(QStringLiteral("סכום לקיזוז"));
    amount->setObjectName(QStringLiteral("offsetAmount"));
    amount->setLtr(true);
    amount->setAmount(true);
    amount->setText(trustOffText(c, f, m->checked()));
    connect(amount, &MField::textChanged, this, [this](const QString &t) {
        TrustForm next = m->form();
        // Two texts are not edits: the amount already stored, and the suggested amount while
        // nothing is stored. If 800 is suggested and the field reports 800, offAmt stays unset, so
        // the suggestion can still follow the case; typing 500 stores 500, and from then on that
        // is the user's own amount.
        if (next.offAmt == t || (!next.offAmt && t == trustOffText(m->lcase(), next, m->checked())))
            return;
        next.offAmt = t;
        m->setForm(std::move(next));
    });
    col->addWidget(amount);
    col->addWidget(Kit::text(QStringLiteral("הסכם שכר הטרחה החתום"), Type::caption, W::c().sub));
    // The case's own file comes before the one held in the form, the same order as in shape().
    // f.agreement is read directly, which relies on trustHasAgreement() being true only when one
    // of the two is there. Once an agreement arrives the summary changes, and this line replaces
    // the button.
    if (trustHasAgreement(c, f)) {
        const QString name = c.agreementFile ? c.agreementFile->name : f.agreement->name;
        col->addWidget(caseAgreementLine(name, trustStyle().markGap));
    } else {
        auto *attachBtn = new MBtn(QStringLiteral("צירוף ההסכם החתום"), MBtnKind::grey, [this] { attach(); });
        attachBtn->setObjectName(QStringLiteral("attachAgreement"));
        attachBtn->setSmall(true);
        col->addWidget(attachBtn, 0, Qt::AlignLeading);
    }
    auto *notifyRow = new QWidget;
    auto *line = new QHBoxLayout(notifyRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(Kit::text(QStringLiteral("שליחת פירוט הקיזוז ללקוח"), Type::callout, W::c().ink, {.lines = 0}), 1);
    auto *notify = new MSwitch(f.notify);
    notify->setObjectName(QStringLiteral("offsetNotify"));
    connect(notify, &MSwitch::onChanged, this, [this](bool on) {
        TrustForm next = m->form();
        next.notify = on;
        m->setForm(std::move(next));
    });
    line->addWidget(notify);
    col->addWidget(notifyRow);
    auto *box = new MFillBox(W::lw().LW_YEL_BG, trustStyle().boxRadius);
    box->setObjectName(QStringLiteral("offsetBox"));
    QVBoxLayout *lines = trustColumn(box, trustStyle().boxLines);
    lines->setContentsMargins(trustStyle().boxPad, trustStyle().boxPad, trustStyle().boxPad, trustStyle().boxPad);
    // Both lines are made empty; their object names are how offsetTexts() finds and fills them.
    auto *first = Kit::text(QString(), Type::caption.at(Type::BOLD), W::lw().LW_YEL_INK, {.verbatim = true, .lines = 0});
    first->setObjectName(QStringLiteral("offsetFirst"));
    lines->addWidget(first);
    auto *second = Kit::text(QString(), Type::caption, W::lw().LW_YEL_INK, {.verbatim = true, .lines = 0});
    second->setObjectName(QStringLiteral("offsetLeft"));
    lines->addWidget(second);
    col->addWidget(box);
    return w;
}

// A picked file goes to the model as bytes and a name, a refused one as the reason of the failure.
// The reply to the upload goes to onCase and not to onDone, since the movement itself has not been
// saved yet.
void MCaseTrustSheet::attach()
{
    QPointer<MCaseTrustSheet> self(this);
    // guarded(onCase) is evaluated when the picking starts, so the callback used later is the one
    // set at this moment.
    casePickAgreement(
        app, QPointer<QObject>(this), [self](LocalFile::Failure failure) { self->model().refused(failure); },
        [self, done = guarded(onCase)](QByteArray bytes, QString name) {
            self->model().attach(std::move(bytes), std::move(name), done);
        });
}

// lm is built from the member m, which relies on the header declaring m before lm. onClose is
// copied to the base and not moved, because the closing button further down captures it too.
MCaseTrustLineSheet::MCaseTrustLineSheet(AppModel &app, const LegalCase &x, CaseMove move, std::function<void()> onClose,
                                     QWidget *layer)
    : MSheet(QStringLiteral("תנועת פיקדון"), trustStyle().width, onClose, layer), m(std::move(move)),
      lm(new TrustLineModel(app, x, m))
{
    setObjectName(QStringLiteral("moveSheet"));
    auto *body = new QWidget;
    QVBoxLayout *col = trustColumn(body, trustStyle().moveLines);
    col->setContentsMargins(0, trustStyle().sheetTop, 0, 0);
    auto *head = new QWidget;
    auto *line = new QHBoxLayout(head);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(trustStyle().moveHeadGap);
    line->addWidget(Kit::text(trustMoveName(m), Type::body.at(Type::SEMIBOLD), W::c().ink, {.verbatim = true, .lines = 0}), 1);
    auto *amount = new MAmount(trustMoveAmount(m), trustStyle().emphasis, Type::BOLD, W::c().ink);
    amount->setObjectName(QStringLiteral("moveAmount"));
    line->addWidget(amount);
    col->addWidget(head);
    col->addWidget(Kit::text(trustMoveDateLine(m), Type::caption, W::c().muted, {.verbatim = true}));
    auto *purposeRow = new QWidget;
    auto *pline = new QHBoxLayout(purposeRow);
    pline->setContentsMargins(0, 0, 0, 0);
    pline->addWidget(Kit::text(LawWords::purposeName(m.purpose), Type::caption, W::c().sub), 1);
    // Only a deposit that has not been reversed offers the confirmation.
    if (m.kind == u"deposit" && !m.reversed) {
        auto *ackBtn = new MBtn(QStringLiteral("אישור הפקדה"), MBtnKind::link, [this] {
            lm->ack(FilePanels::saver(this));
        });
        ackBtn->setObjectName(QStringLiteral("moveAck"));
        ackBtn->setSmall(true);
        pline->addWidget(ackBtn);
    }
    col->addWidget(purposeRow);
    // Captures by reference, so it may be used only while the constructor runs; it must not be
    // stored or connected to a signal.
    const auto note = [&](const QString &text, const Color &ink, bool verbatim) {
        col->addWidget(Kit::text(text, Type::caption, ink, {.verbatim = verbatim, .lines = 0}));
    };
    // The conditions are tested one by one and not as alternatives, so notes can stack. A pending
    // offset shows two: the pending note, then how an offset is cancelled.
    if (m.kind == u"reverse") {
        note(trustReversesLine(m), W::c().muted, true);
        note(I18n::t(QStringLiteral("סיבת הביטול")) + u": " + m.note, W::c().sub, true);
    }
    if (m.reversed)
        note(QStringLiteral("התנועה בוטלה ברישום נגדי. שתי השורות נשארות בספר הפיקדונות."), W::c().muted, false);
    if (m.pending)
        note(trustPendingNote(), W::c().sub, true);
    if (m.kind == u"offset")
        note(QStringLiteral("קיזוז מבטלים עם הטיוטה שלו, ואחרי ההפקה בחשבונית זיכוי."), W::c().muted, false);
    if (m.kind == u"costs")
        note(QStringLiteral("החזר הוצאות מבטלים עם הקבלה שלו."), W::c().muted, false);
    if (m.kind == u"deposit" && m.settled)
        note(QStringLiteral("ההפקדה בהתחשבנות הפיצויים, ואי אפשר לבטל אותה."), W::c().muted, false);
    // Asked once and used for both the reason field and the cancellation button, so the two appear
    // together or not at all.
    const bool undo = lm->canUndo();
    if (undo) {
        auto *why = new MField(QStringLiteral("סיבת הביטול"));
        why->setObjectName(QStringLiteral("moveWhy"));
        // The reason goes to the model with each change of the text, as reverse() is later called
        // without it.
        connect(why, &MField::textChanged, this, [this](const QString &t) { lm->setWhy(t); });
        col->addWidget(why);
        note(lwFill(QStringLiteral("תיווסף שורה נגדית של {0}. שתי השורות נשארות בספר הפיקדונות."), trustCounterAmount(m)),
             W::c().muted, true);
    }
    auto *error = Kit::errorText(QString(), Type::caption, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("moveError"));
    error->hide();
    col->addWidget(error);
    addContent(body);

    auto *actions = new QWidget;
    QVBoxLayout *buttons = trustColumn(actions, trustStyle().buttonsGap);
    MBtn *primary = nullptr; // what Return presses: the cancellation, once its reason is typed
    if (undo) {
        auto *reverse = primary = new MBtn(QStringLiteral("ביטול ברישום נגדי"), MBtnKind::danger, [this] {
            // The answer may come after the sheet closed: the host's callback, while the host lives.
            QPointer<QWidget> host(parentWidget());
            // onDone is copied at the click, so the reply handler needs nothing from the sheet
            // itself.
            lm->reverse([host, done = onDone](const CaseReply &reply) {
                if (host && done)
                    done(reply);
            });
        });
        reverse->setObjectName(QStringLiteral("moveReverse"));
        reverse->setWide(true);
        buttons->addWidget(reverse);
    }
    if ((m.kind == u"offset" || m.kind == u"costs") && !m.docId.isEmpty()) {
        auto *doc = new MBtn(QStringLiteral("פתיחת המסמך"), MBtnKind::ghost, [this] {
            if (onDoc)
                onDoc(m.docId);
        });
        doc->setObjectName(QStringLiteral("moveDoc"));
        doc->setWide(true);
        buttons->addWidget(doc);
    }
    // Holds its own copy of onClose, since the constructor's parameter is gone by the time the
    // button is pressed.
    auto *close = new MBtn(QStringLiteral("סגירה"), MBtnKind::ghost, [onClose] {
        if (onClose)
            onClose();
    });
    close->setObjectName(QStringLiteral("moveClose"));
    close->setWide(true);
    buttons->addWidget(close);
    setActions(actions, primary);
    connect(lm.get(), &TrustLineModel::changed, this, &MCaseTrustLineSheet::sync);
}

MCaseTrustLineSheet::~MCaseTrustLineSheet()
{
    // Same reason as in the other sheet: no signal may reach sync() while the sheet is being torn
    // down.
    lm->disconnect(this);
}

// Changes the existing widgets in place, so the typed reason stays. The cancellation button is
// absent when the movement cannot be undone, hence the check. fit() comes last because showing or
// hiding the error changes the height.
void MCaseTrustLineSheet::sync()
{
    if (auto *error = findChild<MText *>(QStringLiteral("moveError"))) {
        error->setText(lm->error().value_or(QString()));
        error->setVisible(lm->error().has_value());
    }
    if (auto *reverse = findChild<MBtn *>(QStringLiteral("moveReverse")))
        reverse->setBusy(lm->busy());
    fit();
}
