// The five cards of the rental form and how they follow the values: the
// property, the tenant, the rent, the contract and what happens every month.

#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/data/records/RentalWords.h"
#include "Core/LocalDate.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Core/ui/rentals/RentalFormLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/MEveryChips.h"
#include "Desktop/Rentals/MKindChips.h"
#include "Desktop/Rentals/MRentalForm.h"
#include "Desktop/Rentals/RentalFormStyle.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const RentalFormStyle &rfSt()
{
    return rentalFormStyle();
}

// The card is what the form places in its columns; col is the layout inside it, where the caller
// adds rows under the head.
struct RfCard
{
    MCard *card;
    QVBoxLayout *col;
};

RfCard rfCard(const QString &title, const QString &name, int spacing)
{
    auto *c = new MCard(rfSt().cardPad);
    c->setObjectName(name);
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    col->addWidget(new MCardHead(title));
    c->addWidget(w);
    return {c, col};
}

QWidget *rfPair(QWidget *a, QWidget *b, int gap)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    // Equal stretch factors share the row's width evenly between the two controls.
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    return w;
}

const QList<MSelect::Option> &rfPayDays()
{
    // Built on first use and then shared. The option's value is the bare number as text, which the
    // payDay handler turns back into a number; 31 days are offered whatever the month.
    static const QList<MSelect::Option> days = [] {
        QList<MSelect::Option> out;
        for (int d = 1; d <= 31; ++d)
            out.append({QString::number(d), I18n::t(QStringLiteral("{0} בחודש"), {QString::number(d)})});
        return out;
    }();
    return days;
}

QList<MSelect::Option> rfTypeOptions(bool patur)
{
    static const QList<MSelect::Option> all{{QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")},
                                             {QStringLiteral("proforma"), QStringLiteral("חשבון עסקה")},
                                             {QStringLiteral("tax_receipt"), QStringLiteral("חשבונית מס קבלה")},
                                             {QStringLiteral("receipt"), QStringLiteral("קבלה")}};
    if (!patur)
        return all;
    // Picked by position: 1 is proforma and 3 is receipt, the two types left when patur is set.
    // Reordering the list above would change what is offered here.
    return {all[1], all[3]};
}

QString rfMonthTitle(const QString &month)
{
    // Expects a year, a separator and a two-digit month. For "2025-03" the middle part is "03", n
    // is 3, the name is MONTHS[2] and the title ends with 2025. Text that is not a number gives 0,
    // and the range test then leaves the name empty instead of reading outside the table.
    const int n = month.mid(5, 2).toInt();
    const QString name = n >= 1 && n <= 12 ? I18n::t(RentalWords::MONTHS[n - 1].toString()) : QString();
    return name + u' ' + month.left(4);
}

} // namespace

QWidget *MRentalForm::switchRow(const QString &title, MSwitch *sw)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch goes to the label, which keeps the switch at the row's edge. The row comes back
    // as one widget so that sync can hide the label and the switch together.
    row->addWidget(Kit::text(title, rfSt().switchLabel, W::c().ink, {.lines = 0}), 1);
    row->addWidget(sw);
    return w;
}

QWidget *MRentalForm::propertyCard()
{
    RfCard c = rfCard(QStringLiteral("הנכס"), QStringLiteral("cardProperty"), rfSt().cardGap);
    // Text fields are made without a value: sync fills them after content has built the cards,
    // finding them by the name they are registered under.
    auto *address = new MField(QStringLiteral("כתובת הנכס"), QStringLiteral("רחוב, מספר ועיר"));
    fields.insert(QStringLiteral("address"), address);
    // The inner lambda may capture t by reference because edit runs it before returning. The other
    // handlers in these cards rely on the same thing.
    connect(address, &MField::textChanged, this, [this](const QString &t) { edit([&](RentalInput &in) { in.address = t; }); });
    c.col->addWidget(address);
    // The kind chips are captioned as the payment's are, so they read as a field.
    auto *kindGroup = new QWidget;
    auto *kv = new QVBoxLayout(kindGroup);
    kv->setContentsMargins(0, 0, 0, 0);
    kv->setSpacing(rfSt().payGap);
    kv->addWidget(Kit::text(QStringLiteral("סוג הנכס"), rfSt().payLabel, W::c().sub));
    // Goes through pickKind and not straight to edit, because a new kind also sets the document
    // type and resets the VAT flag.
    kinds = new MKindChips(m->input().kind, false, [this](const QString &k) { pickKind(k); });
    kv->addWidget(kinds);
    c.col->addWidget(kindGroup);
    // Starts empty. sync composes the text from the kind, patur and the payment interval, and
    // hides the line while no kind is chosen.
    kindHint = Kit::text(QString(), rfSt().hint, W::c().muted, {.verbatim = true, .lines = 0});
    kindHint->setObjectName(QStringLiteral("kindHint"));
    c.col->addWidget(kindHint);
    auto *unit = new MField(QStringLiteral("יחידה"), QStringLiteral("למשל: דירה 4, משרד 201"));
    fields.insert(QStringLiteral("description"), unit);
    connect(unit, &MField::textChanged, this, [this](const QString &t) { edit([&](RentalInput &in) { in.description = t; }); });
    auto *size = new MField(QStringLiteral("גודל (מ״ר)"));
    size->setLtr(true);
    size->setAmount(true);
    fields.insert(QStringLiteral("size"), size);
    connect(size, &MField::textChanged, this, [this](const QString &t) { edit([&](RentalInput &in) { in.sizeM2 = t; }); });
    c.col->addWidget(rfPair(unit, size, rfSt().rowGap));
    return c.card;
}

QWidget *MRentalForm::tenantCard()
{
    RfCard c = rfCard(QStringLiteral("השוכר"), QStringLiteral("cardTenant"), rfSt().cardGap);
    // Has no options yet; syncClients fills it at the end of content and again when the model's
    // clients change.
    auto *client = new MSelect(QStringLiteral("שוכר"), {});
    selects.insert(QStringLiteral("client"), client);
    connect(client, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](RentalInput &in) { in.clientId = v; }); });
    c.col->addWidget(client);
    return c.card;
}

QWidget *MRentalForm::rentCard()
{
    RfCard c = rfCard(QStringLiteral("שכר הדירה"), QStringLiteral("cardRent"), rfSt().cardGap);
    auto *rent = new MField(QStringLiteral("סכום בחודש"));
    rent->setLtr(true);
    rent->setAmount(true);
    fields.insert(QStringLiteral("rent"), rent);
    connect(rent, &MField::textChanged, this, [this](const QString &t) { edit([&](RentalInput &in) { in.rent = t; }); });
    c.col->addWidget(rent);
    auto *vat = new MSwitch;
    switches.insert(QStringLiteral("vat"), vat);
    connect(vat, &MSwitch::onChanged, this, [this](bool on) { edit([&](RentalInput &in) { in.rentIncludesVat = on; }); });
    // Kept as a member because sync hides the whole row when patur is set.
    vatRow = switchRow(QStringLiteral("הסכום כולל מע״מ"), vat);
    c.col->addWidget(vatRow);
    auto *group = new QWidget;
    auto *gv = new QVBoxLayout(group);
    gv->setContentsMargins(0, 0, 0, 0);
    gv->setSpacing(rfSt().payGap);
    gv->addWidget(Kit::text(QStringLiteral("התשלום"), rfSt().payLabel, W::c().sub));
    every = new MEveryChips(m->input().payEvery, [this](qint64 n) { edit([&](RentalInput &in) { in.payEvery = n; }); });
    gv->addWidget(every);
    // Filled by sync and shown only when a payment covers two months or more.
    payLine = Kit::text(QString(), rfSt().hint, W::c().muted, {.verbatim = true, .lines = 0});
    payLine->setObjectName(QStringLiteral("payLine"));
    gv->addWidget(payLine);
    c.col->addWidget(group);
    auto *day = new MSelect(QStringLiteral("יום התשלום"), rfPayDays());
    selects.insert(QStringLiteral("payDay"), day);
    connect(day, &MSelect::valueChanged, this, [this](const QString &v) {
        // Select values are text. One that does not parse as a number is stored as day 1, so
        // payDay does not take an undefined value.
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        edit([&](RentalInput &in) { in.payDay = ok ? n : 1; });
    });
    QList<MSelect::Option> methods;
    // The key is what goes into the input; the label is only what the user reads.
    for (const RentalWords::Entry &e : RentalWords::METHODS)
        methods.append({e.key.toString(), e.label.toString()});
    auto *method = new MSelect(QStringLiteral("אמצעי תשלום"), methods);
    selects.insert(QStringLiteral("payMethod"), method);
    connect(method, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](RentalInput &in) { in.payMethod = v; }); });
    c.col->addWidget(rfPair(day, method, rfSt().rowGap));
    return c.card;
}

QWidget *MRentalForm::contractCard()
{
    RfCard c = rfCard(QStringLiteral("החוזה"), QStringLiteral("cardContract"), rfSt().cardGap);
    // The field carries its own label.
    const auto dateGroup = [this](const QString &label, const QString &name, QString RentalInput::*slot) {
        auto *date = new MDateField(label, W::c().card);
        date->setObjectName(name);
        date->setSet([this, slot](LocalDate d) { edit([&](RentalInput &in) { in.*slot = d.toString(); }); });
        dates.insert(name, date);
        return date;
    };
    c.col->addWidget(rfPair(dateGroup(QStringLiteral("מתאריך"), QStringLiteral("startsOn"), &RentalInput::startsOn),
                          dateGroup(QStringLiteral("עד תאריך"), QStringLiteral("endsOn"), &RentalInput::endsOn),
                          rfSt().rowGap));
    // Control and hint share a group with its own spacing, groupGap, so the hint reads as part of
    // its control and the card's cardGap applies only around the pair.
    const auto hinted = [](QWidget *control, const QString &hint) {
        auto *g = new QWidget;
        auto *gv = new QVBoxLayout(g);
        gv->setContentsMargins(0, 0, 0, 0);
        gv->setSpacing(rfSt().groupGap);
        gv->addWidget(control);
        gv->addWidget(Kit::text(hint, rfSt().hint, W::c().muted, {.lines = 0}));
        return g;
    };
    // Left without options because the months on offer are worked out from the input, so sync
    // refills them when they change.
    auto *first = new MSelect(QStringLiteral("החודש הראשון שנספר"), {});
    selects.insert(QStringLiteral("firstMonth"), first);
    connect(first, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](RentalInput &in) { in.firstMonth = v; }); });
    c.col->addWidget(hinted(first, QStringLiteral("מהחודש הזה Pelvo סופרת את שכר הדירה והקבלות")));
    auto *debt = new MField(QStringLiteral("חוב פתוח היום"), QStringLiteral("0"));
    debt->setLtr(true);
    debt->setAmount(true);
    fields.insert(QStringLiteral("openDebt"), debt);
    connect(debt, &MField::textChanged, this, [this](const QString &t) { edit([&](RentalInput &in) { in.openDebt = t; }); });
    c.col->addWidget(hinted(debt, QStringLiteral("מה שהשוכר חייב מלפני כן, אם יש")));
    auto *gKind = new MField(QStringLiteral("ערבות או פיקדון"), QStringLiteral("ערבות בנקאית, צ׳ק ביטחון, פיקדון"));
    fields.insert(QStringLiteral("guaranteeKind"), gKind);
    connect(gKind, &MField::textChanged, this, [this](const QString &t) { edit([&](RentalInput &in) { in.guaranteeKind = t; }); });
    auto *gAmount = new MField(QStringLiteral("סכום"));
    gAmount->setLtr(true);
    gAmount->setAmount(true);
    fields.insert(QStringLiteral("guaranteeAmount"), gAmount);
    connect(gAmount, &MField::textChanged, this,
            [this](const QString &t) { edit([&](RentalInput &in) { in.guaranteeAmount = t; }); });
    c.col->addWidget(rfPair(gKind, gAmount, rfSt().rowGap));
    return c.card;
}

QWidget *MRentalForm::monthCard()
{
    RfCard c = rfCard(QStringLiteral("כל חודש"), QStringLiteral("cardMonth"), rfSt().monthCardGap);
    // The options follow patur as it is now; sync compares them on later changes and replaces them
    // if patur has changed.
    auto *type = new MSelect(QStringLiteral("מסמך"), rfTypeOptions(m->patur()));
    selects.insert(QStringLiteral("type"), type);
    connect(type, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](RentalInput &in) { in.type = v; }); });
    c.col->addWidget(type);
    auto *draft = new MSwitch;
    switches.insert(QStringLiteral("autoDraft"), draft);
    connect(draft, &MSwitch::onChanged, this, [this](bool on) { edit([&](RentalInput &in) { in.autoDraft = on; }); });
    // Both switch rows are members because sync shows or hides them by the document type.
    draftRow = switchRow(QStringLiteral("טיוטה מוכנה ביום התשלום"), draft);
    c.col->addWidget(draftRow);
    auto *remind = new MSwitch;
    switches.insert(QStringLiteral("remind"), remind);
    connect(remind, &MSwitch::onChanged, this, [this](bool on) { edit([&](RentalInput &in) { in.remind = on; }); });
    remindRow = switchRow(QStringLiteral("תזכורת לשוכר כשהתשלום מאחר"), remind);
    c.col->addWidget(remindRow);
    return c.card;
}

void MRentalForm::syncClients()
{
    MSelect *client = selects.value(QStringLiteral("client"));
    // The clients can arrive while the loading or error body stands, when no select is registered.
    // content calls this again once the form is built, so that early signal is not lost.
    if (!client)
        return;
    // Replacing the options can change the selected value. This may run outside sync, when the
    // syncing flag is off, so the signals are blocked to keep that change from reaching the model
    // as the user's choice.
    const QSignalBlocker quiet(client);
    // The first option has an empty value, which matches an empty clientId, so a form without a
    // tenant shows the prompt.
    QList<MSelect::Option> options{{QString(), QStringLiteral("בחירת לקוח")}};
    const QString keep = m->input().clientId;
    // The chosen client's id is passed along as the one to keep; an empty id becomes nullopt, so
    // it is not mistaken for a client.
    for (const Client &c : visibleClients(m->clients(), QString(), keep.isEmpty() ? std::nullopt : std::optional(keep)))
        options.append({c.id, c.name});
    client->setOptions(options);
    client->setValue(keep);
}

void MRentalForm::sync()
{
    // The edit title is the route's own for a lease id; a draft or a new lease is "new".
    page->setTitle(MScreen::rentalForm(m->base() ? m->base()->id : QString()).title());
    // The title is set even while loading or after an error, but the rest needs the controls.
    // content creates the save button after the cards and the error line, so its presence means
    // they exist too.
    if (!saveBtn)
        return;
    // Until this is cleared at the end, edit ignores the handlers that the setters below may fire.
    // A return added in between would leave it set, and the form would then ignore the user's
    // input.
    syncing = true;
    const RentalInput &in = m->input();
    const bool patur = m->patur();
    // The keys must match the names the cards register their fields under: the loop uses each
    // lookup without a null test, so a new entry here needs its field in a card first.
    const QHash<QString, QString> texts{{QStringLiteral("address"), in.address},
                                        {QStringLiteral("description"), in.description},
                                        {QStringLiteral("size"), in.sizeM2},
                                        {QStringLiteral("rent"), in.rent},
                                        {QStringLiteral("openDebt"), in.openDebt},
                                        {QStringLiteral("guaranteeKind"), in.guaranteeKind},
                                        {QStringLiteral("guaranteeAmount"), in.guaranteeAmount}};
    for (auto it = texts.begin(); it != texts.end(); ++it)
        fields.value(it.key())->setText(it.value());
    kinds->setCur(in.kind);
    // The text is given as a function. It captures copies of the values, so it can run after sync
    // has returned without reaching into the input.
    kindHint->compose([kind = in.kind, patur, every = in.payEvery] {
        return kind.isEmpty() ? QString() : RentalWords::kindHint(kind, patur, every);
    });
    kindHint->setVisible(!in.kind.isEmpty());
    vatRow->setVisible(!patur);
    switches.value(QStringLiteral("vat"))->setOn(in.rentIncludesVat);
    every->setCur(in.payEvery);
    // Computed once for both the payment line and the first month select, so the two cannot
    // disagree.
    const QString first = rfFirstMonth(in, m->base());
    // True when VAT is still to be added to the amount. A tax_invoice with the switch off gives
    // true; turning the switch on, choosing a receipt or having patur set gives false.
    const bool vat = !patur && in.type != u"receipt" && !in.rentIncludesVat;
    // An interval of 1 hides the line and 2 shows it. The composing function tests the same limit,
    // so it gives an empty text for a hidden line.
    payLine->setVisible(in.payEvery >= 2);
    payLine->compose([rent = rfNumber(in.rent), every = in.payEvery, day = in.payDay, first, vat] {
        return every >= 2 ? RentalWords::everyLine(rent, every, day, first, vat, [](const Decimal &d) { return rtMoney(d); })
                          : QString();
    });
    selects.value(QStringLiteral("payDay"))->setValue(QString::number(in.payDay));
    selects.value(QStringLiteral("payMethod"))->setValue(in.payMethod);
    // Text that is not a date, an empty one included, parses to null and is passed on as no date.
    dates.value(QStringLiteral("startsOn"))->setDate(LocalDate::parseOrNull(in.startsOn));
    dates.value(QStringLiteral("endsOn"))->setDate(LocalDate::parseOrNull(in.endsOn));
    QList<MSelect::Option> months;
    for (const QString &mo : rfFirstMonths(in, m->base()).months)
        months.append({mo, rfMonthTitle(mo)});
    MSelect *firstSel = selects.value(QStringLiteral("firstMonth"));
    // Refilled only when the months differ, so a keystroke in another field does not rebuild the
    // list. Options go in before the value, so that the value has an entry to select.
    if (firstSel->options() != months)
        firstSel->setOptions(months);
    firstSel->setValue(first);
    MSelect *type = selects.value(QStringLiteral("type"));
    const QList<MSelect::Option> types = rfTypeOptions(patur);
    if (type->options() != types)
        type->setOptions(types);
    type->setValue(in.type);
    // The draft row is hidden for a receipt alone, while the reminder needs a tax_invoice or a
    // proforma. A tax_receipt therefore shows the draft row without the reminder. Hidden switches
    // are still set, so they are right when their row returns.
    draftRow->setVisible(in.type != u"receipt");
    switches.value(QStringLiteral("autoDraft"))->setOn(in.autoDraft);
    remindRow->setVisible(in.type == u"tax_invoice" || in.type == u"proforma");
    switches.value(QStringLiteral("remind"))->setOn(in.remind);
    // The client list is rebuilt here only when the shown client differs from the input's, for
    // example when the model sets a client itself. After the user's own pick the two already
    // agree.
    if (selects.value(QStringLiteral("client"))->value() != in.clientId)
        syncClients();
    errorLine->setText(m->error().value_or(QString()));
    errorLine->setVisible(m->error().has_value());
    saveBtn->setBusy(m->busy());
    // Asked again on each sync, so the button follows the input as the user edits it.
    saveBtn->setDisabled(!m->canSave());
    syncing = false;
}
