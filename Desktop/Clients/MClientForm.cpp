/*
 * Builds the editable client form and its read-only counterpart, and runs the form's cycle of
 * edit, check and save. The form holds no copy of the unsaved values: a changed box takes the
 * values from shown(), alters one of them and hands the set to write(), which passes it to the
 * page and lets restate() refresh whatever depends on it. fill() goes the other way, from values
 * to boxes, with `showing` raised so that its own changes are not taken for the user's. save()
 * checks the values, sends them and ends in fill(), as cancel() does.
 */
#include "Desktop/Clients/MClientForm.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Clients/ClientsStandIns.h"
#include "Desktop/Clients/MClientBadge.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Style/Palette.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Measures for both cards: the badge size and the two details gaps serve only the read-only one,
// while the label face, the columns' gap and the gap below the logo are shared.
struct ClientFormStyle
{
    qreal badge = 56;
    int logoGap = 16;
    int logoBelow = 18;
    int columnsGap = 28;
    int rowsGap = 12;
    int detailsRowsGap = 14;
    int detailsLineGap = 20;
    int control = 380;
    int blockRoom = 120; // the logo row and its rule, wider than a field by this and the columns' gap
    int zip = 140;
    int bankGap = 8;
    // The three bank boxes and their two gaps fill one control exactly: 91 + 8 + 91 + 8 + 182 =
    // 380. A change to one of these widths has to be balanced in the others.
    int bankShort = 91;
    int bankLong = 182;
    int buttonsGap = 10;
    int buttonsAbove = 28;
    Type::Face label = Type::body;
};

const ClientFormStyle &formStyle()
{
    static const ClientFormStyle s;
    return s;
}

// Names the tax number by the kind of client. Any kind other than the two tested, an empty one
// included, gets the business wording.
QString taxLabelFor(const QString &kind)
{
    if (kind == u"individual")
        return QStringLiteral("ת״ז");
    if (kind == u"foreign")
        return QStringLiteral("מספר מזהה");
    return QStringLiteral("ח.פ. / מספר עוסק");
}

// Wraps the value in the Unicode left-to-right isolate and its closing mark, so that a number such
// as a phone with a leading plus keeps its order inside right-to-left text. Both marks are needed,
// or the direction would run on into what follows.
QString ltrIsolated(const QString &value)
{
    return QChar(0x2066) + value + QChar(0x2069);
}

} // namespace

// Lays out the rows first and puts the values in last. The callbacks are moved into members, so
// later code, shown() included, reads the members and not the parameters.
MClientForm::MClientForm(AppModel &app, const Client &client, std::function<Edits()> edits,
                         std::function<void(Edits)> setEdits, std::function<void(const Client &)> onSaved,
                         std::function<void()> logoChanged, QWidget *parent)
    : QWidget(parent), app(app), client(client), edits(std::move(edits)), setEdits(std::move(setEdits)),
      onSaved(std::move(onSaved))
{
    const ClientFormStyle &st = formStyle();
    setObjectName(QStringLiteral("clientform"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 380 + 120 + 28 = 528, the common width of the logo row and the rule below it.
    const int blockWidth = st.control + st.blockRoom + st.columnsGap;
    logoRow = new MClientLogoRow(app, client, true, std::move(logoChanged));
    logoRow->setFixedWidth(blockWidth);
    column->addWidget(logoRow, 0, Qt::AlignHCenter);
    column->addSpacing(st.logoGap);
    auto *line = new MRowLine;
    line->setFixedWidth(blockWidth);
    column->addWidget(line);
    column->addSpacing(st.logoBelow);

    auto *gridBox = new QWidget;
    auto *grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(st.columnsGap);
    grid->setVerticalSpacing(st.rowsGap);
    row(grid, QStringLiteral("שם הלקוח"), text(QStringLiteral("name"), false));
    kindPick = new MSelect(std::nullopt, {{QStringLiteral("company"), QStringLiteral("עסק / חברה")},
                                          {QStringLiteral("individual"), QStringLiteral("אדם פרטי")},
                                          {QStringLiteral("foreign"), QStringLiteral("לקוח בחו״ל")}});
    connect(kindPick, &MSelect::valueChanged, this, [this](const QString &k) {
        // A value set by fill() is not the user's edit and must not be written back to the page.
        if (showing)
            return;
        ClientFormValues v = shown();
        v.kind = k;
        // A change of kind changes the rule for the tax number, so the number counts as left from
        // here on and restate() checks it on those terms, even if its box never had the focus.
        left = true;
        write(v);
    });
    row(grid, QStringLiteral("סוג הלקוח"), kindPick);
    // The caption is kept because its wording follows the kind; restate() sets it anew.
    row(grid, taxLabelFor(shown().kind), text(QStringLiteral("taxId"), true), &taxCaption);
    row(grid, QStringLiteral("כתובת"), text(QStringLiteral("street"), false));
    row(grid, QStringLiteral("עיר"), text(QStringLiteral("city"), false));
    // row() forces its control to the full 380, so the narrower zip field sits in a box that takes
    // that width in its place.
    auto *zipBox = new QWidget;
    auto *zipRow = new QHBoxLayout(zipBox);
    zipRow->setContentsMargins(0, 0, 0, 0);
    MClientField *zip = text(QStringLiteral("zip"), true);
    zip->setFixedWidth(st.zip);
    zipRow->addWidget(zip);
    zipRow->addStretch(1);
    row(grid, QStringLiteral("מיקוד"), zipBox);
    row(grid, QStringLiteral("איש קשר"), text(QStringLiteral("contact"), false));
    row(grid, QStringLiteral("טלפון"), text(QStringLiteral("phone"), true));
    row(grid, QStringLiteral("דוא״ל"), text(QStringLiteral("email"), true));
    // Starts without options: the list depends on the client's own terms, and fill() supplies it.
    termsPick = new MSelect(std::nullopt, {});
    connect(termsPick, &MSelect::valueChanged, this, [this](const QString &days) {
        if (showing)
            return;
        bool ok = false;
        const qint64 n = days.toLongLong(&ok);
        ClientFormValues v = shown();
        // Options carry the days as text: "30" is stored as 30, and text that is no number as 0,
        // which the read-only card words as immediate payment.
        v.terms = ok ? n : 0;
        write(v);
    });
    row(grid, QStringLiteral("תנאי תשלום"), termsPick);
    curPick = new MSelect(std::nullopt, {});
    connect(curPick, &MSelect::valueChanged, this, [this](const QString &code) {
        if (showing)
            return;
        ClientFormValues v = shown();
        v.currency = code;
        write(v);
    });
    row(grid, QStringLiteral("מטבע"), curPick);
    auto *bankBox = new QWidget;
    auto *bankRow = new QHBoxLayout(bankBox);
    bankRow->setContentsMargins(0, 0, 0, 0);
    bankRow->setSpacing(st.bankGap);
    MClientField *bank = text(QStringLiteral("bank"), true, QStringLiteral("בנק"));
    bank->setFixedWidth(st.bankShort);
    MClientField *branch = text(QStringLiteral("branch"), true, QStringLiteral("סניף"));
    branch->setFixedWidth(st.bankShort);
    MClientField *account = text(QStringLiteral("account"), true, QStringLiteral("חשבון"));
    account->setFixedWidth(st.bankLong);
    bankRow->addWidget(bank);
    bankRow->addWidget(branch);
    bankRow->addWidget(account);
    bankRow->addStretch(1);
    row(grid, QStringLiteral("חשבון בנק"), bankBox);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(gridBox);
    gridRow->addStretch(1);
    column->addLayout(gridRow);

    column->addSpacing(st.buttonsAbove);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(st.buttonsGap);
    saveBtn = new LiftBtn(QStringLiteral("שמירה"), false, false, true, std::nullopt, [this] { save(); });
    cancelBtn = new LiftBtn(QStringLiteral("ביטול"), false, false, true, std::nullopt, [this] { cancel(); });
    buttons->addWidget(saveBtn);
    buttons->addWidget(cancelBtn);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);

    // Has to come after all the boxes and both buttons exist, since fill() and the restate() it
    // ends with reach them without a null check.
    fill(shown());
}

// Makes one text box and registers it under `key`, the name by which field() finds it and by which
// its changes are matched to a value. The caller places it in the grid.
MClientField *MClientForm::text(const QString &key, bool ltr, const QString &placeholder)
{
    auto *f = new MClientField(std::nullopt, placeholder, ltr);
    f->setObjectName(key);
    f->field()->setSubmit([this] {
        // Submitting from a box bypasses the save button, so the button's conditions are repeated
        // here.
        if (hasChanges() && !saving)
            save();
    });
    connect(f, &MClientField::textChanged, this, [this, key](const QString &t) {
        if (showing)
            return;
        // Starting from shown() carries along the unsaved values of the other boxes; only the one
        // picked below is replaced.
        ClientFormValues v = shown();
        // The last branch takes every key not named before it, so a new box without a branch of
        // its own would write into the account number.
        QString *slot = key == u"name"      ? &v.name
                        : key == u"taxId"   ? &v.taxId
                        : key == u"street"  ? &v.street
                        : key == u"city"    ? &v.city
                        : key == u"zip"     ? &v.zip
                        : key == u"contact" ? &v.contact
                        : key == u"phone"   ? &v.phone
                        : key == u"email"   ? &v.email
                        : key == u"bank"    ? &v.bank
                        : key == u"branch"  ? &v.branch
                                            : &v.account;
        *slot = t;
        write(v);
    });
    if (key == u"taxId") {
        // The tax number is not treated as left while it is first being typed; the first loss of
        // focus sets the flag. It then stays set until a cancel or the end of a save, so later
        // losses have nothing to do.
        connect(f, &MClientField::focusedChanged, this, [this](bool on) {
            if (!on && !left) {
                left = true;
                restate();
            }
        });
    }
    fields.append({key, f});
    return f;
}

// Appends a caption and its control below the rows already there. Controls get one fixed width, so
// anything narrower has to come wrapped in a box. `caption`, when given, receives the label for
// later changes.
void MClientForm::row(QGridLayout *grid, const QString &label, QWidget *control, MText **caption)
{
    const ClientFormStyle &st = formStyle();
    const int r = grid->rowCount();
    auto *name = new MText(label);
    name->setFont(st.label);
    name->setColor(W::c().muted);
    name->setMaxLines(1);
    // Measured after the font is set, so the caption's single line has the room its text asks for.
    name->setMinimumWidth(name->sizeHint().width());
    grid->addWidget(name, r, 0, Qt::AlignVCenter);
    control->setFixedWidth(st.control);
    grid->addWidget(control, r, 1, Qt::AlignLeading | Qt::AlignVCenter);
    if (caption)
        *caption = name;
    spokenRow(control, label);
}

// A reader hears each box of a row by the row's label (the fields of the form
// have no captions of their own), a box of several by what it asks for too.
void MClientForm::spokenRow(QWidget *control, const QString &label)
{
    const QString said = I18n::t(label);
    if (auto *pick = qobject_cast<MSelect *>(control)) {
        pick->setAccessibleName(said);
        return;
    }
    // findChildren() looks only below the control, so a control that is itself a field is added
    // separately.
    QList<MClientField *> boxes = control->findChildren<MClientField *>();
    if (auto *own = qobject_cast<MClientField *>(control))
        boxes.prepend(own);
    for (MClientField *box : std::as_const(boxes)) {
        const QString asks = box->field()->edit()->placeholderText();
        // The bank row has three boxes, so each is heard as the row's label, a colon and its own
        // placeholder. The zip box is alone in its row and is heard by the label only.
        box->field()->setSpokenName(boxes.size() > 1 && !asks.isEmpty() ? said + QStringLiteral(": ") + asks : said);
    }
}

// Gives null for an unknown key. fill() and save() use the result directly, so the keys they ask
// for must match those registered by text().
MClientField *MClientForm::field(const QString &key) const
{
    for (const auto &[k, f] : fields) {
        if (k == key)
            return f;
    }
    return nullptr;
}

// Asks the page anew on each call, so the answer is current even when the edits were changed
// outside the form.
ClientFormValues MClientForm::shown() const
{
    const Edits e = edits ? edits() : std::nullopt;
    return e ? *e : ClientFormValues(client);
}

// Edits that equal the client's own values do not count as changes, whoever stored them.
bool MClientForm::hasChanges() const
{
    const Edits e = edits ? edits() : std::nullopt;
    return e && !(*e == ClientFormValues(client));
}

// Typing a letter into the name stores a full set of edits; deleting it again stores nothing, and
// the buttons go back to disabled. The boxes are not refilled, since the one that changed already
// shows its value. restate() comes last because it reads the edits back through shown().
void MClientForm::write(const ClientFormValues &values)
{
    if (setEdits)
        setEdits(values == ClientFormValues(client) ? Edits() : Edits(values));
    restate();
}

// Puts a full set of values into the boxes. `showing` must stay raised until the last box is set:
// a change signal let through halfway would write to the page while the form is only being filled.
void MClientForm::fill(const ClientFormValues &v)
{
    showing = true;
    field(QStringLiteral("name"))->setText(v.name);
    field(QStringLiteral("taxId"))->setText(v.taxId);
    field(QStringLiteral("street"))->setText(v.street);
    field(QStringLiteral("city"))->setText(v.city);
    field(QStringLiteral("zip"))->setText(v.zip);
    field(QStringLiteral("contact"))->setText(v.contact);
    field(QStringLiteral("phone"))->setText(v.phone);
    field(QStringLiteral("email"))->setText(v.email);
    field(QStringLiteral("bank"))->setText(v.bank);
    field(QStringLiteral("branch"))->setText(v.branch);
    field(QStringLiteral("account"))->setText(v.account);
    kindPick->setValue(v.kind);
    QList<MSelect::Option> terms;
    for (const auto &[days, title] : clientFormTerms(v.terms))
        terms.append({QString::number(days), title});
    // The options go in before the value, so that the value has an entry to select.
    termsPick->setOptions(terms);
    termsPick->setValue(QString::number(v.terms));
    curPick->setOptions(clientCurrencyOptions(v.currency));
    // An empty currency is displayed as ILS but stays empty in the values, so merely opening the
    // form makes no change.
    curPick->setValue(v.currency.isEmpty() ? QStringLiteral("ILS") : v.currency);
    showing = false;
    restate();
}

// Brings everything derived from the values into line: the tax caption and its spoken name, the
// error under the tax number and the state of the buttons. It leaves the boxes' contents alone and
// can be called after any change of values, `left` or `saving`.
void MClientForm::restate()
{
    const ClientFormValues v = shown();
    taxCaption->setText(taxLabelFor(v.kind));
    if (MClientField *tax = field(QStringLiteral("taxId")))
        spokenRow(tax, taxLabelFor(v.kind));
    const bool bad = clientIdBad(v.taxId, v.kind != u"foreign", left);
    field(QStringLiteral("taxId"))->setBelow(bad ? std::optional<QString>(QStringLiteral("מספר לא תקין")) : std::nullopt);
    const bool changes = hasChanges();
    saveBtn->setBusy(saving);
    saveBtn->setDisabled(!changes);
    // During a save the edits can no longer be dropped. The save button shows itself busy instead,
    // and save() turns away a second call.
    cancelBtn->setDisabled(!changes || saving);
}

void MClientForm::cancel()
{
    if (setEdits)
        setEdits(std::nullopt);
    // Reset before fill(), whose restate() would otherwise still check the tax number as one that
    // was left.
    left = false;
    fill(shown());
}

// Sends the values shown if they pass their check. A problem stops it before anything is sent, and
// the edits stay as they are for the user to correct.
void MClientForm::save()
{
    if (saving)
        return;
    const ClientFormValues v = shown();
    if (const auto problem = v.problem()) {
        switch (*problem) {
        case ClientFormValues::Problem::missingName:
            app.toast(QStringLiteral("יש להזין שם לקוח"));
            // The number grows with each request, so a second failed save asks with 2 after 1 and
            // is distinct from the first.
            field(QStringLiteral("name"))->setFocusAsk(++focusName);
            break;
        case ClientFormValues::Problem::badTaxId:
            // There is no toast for this problem: the message under the box is the notice, and
            // restate() needs the flag set first to judge the number as left.
            left = true;
            restate();
            field(QStringLiteral("taxId"))->setFocusAsk(++focusTax);
            break;
        case ClientFormValues::Problem::badEmail:
            app.toast(QStringLiteral("כתובת הדוא״ל אינה תקינה"));
            field(QStringLiteral("email"))->setFocusAsk(++focusEmail);
            break;
        case ClientFormValues::Problem::halfBank:
            app.toast(QStringLiteral("לחשבון בנק צריך מספר בנק ומספר חשבון"));
            break;
        }
        return;
    }
    const Client updated = v.applied(client);
    // Set before the request goes out, because its callback is what clears the flag.
    saving = true;
    restate();
    // The save outlives the form: the card's keeper hears of it even when the form
    // went meanwhile (another tab shown).
    AppStores::of(app).feature<ClientsStore>().saveDetails(client.id, updated,
                              [self = QPointer<MClientForm>(this), set = setEdits, saved = onSaved, updated](bool ok) {
                                  // A failed save keeps the page's edits, so the fill() below
                                  // shows the user's values again and they can be sent once more.
                                  if (ok && set)
                                      set(std::nullopt);
                                  if (ok && saved)
                                      saved(updated);
                                  // Tested only after the page's callbacks, which are held as
                                  // copies and need no form. They may themselves remove it, and
                                  // the guarded pointer is then null.
                                  if (!self)
                                      return;
                                  self->saving = false;
                                  self->left = false;
                                  self->fill(self->shown());
                              });
}

// Needs no model: the badge is drawn from the client alone, and the stretch keeps it at the
// leading side.
MClientDetails::MClientDetails(const Client &client, QWidget *parent) : QWidget(parent)
{
    auto *badgeRow = new QWidget;
    auto *row = new QHBoxLayout(badgeRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new MClientBadge(client, formStyle().badge));
    row->addStretch(1);
    build(client, badgeRow);
}

MClientDetails::MClientDetails(AppModel &app, const Client &client, QWidget *parent) : QWidget(parent)
{
    build(client, new MClientLogoRow(app, client, false, {}));
}

// The body shared by both constructors, which differ only in the widget they hand over as `top`.
void MClientDetails::build(const Client &client, QWidget *top)
{
    const ClientFormStyle &st = formStyle();
    setObjectName(QStringLiteral("clientdetails"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addSpacing(st.logoGap);
    column->addWidget(new MRowLine);
    column->addSpacing(st.detailsLineGap);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(st.columnsGap);
    grid->setVerticalSpacing(st.detailsRowsGap);
    // Adds one row of caption and value. An empty value becomes a dash and gets no direction
    // marks. The value is set verbatim, so callers translate fixed wording themselves before
    // passing it in.
    const auto kv = [&](const QString &label, const QString &value, bool ltr, std::optional<Color> color = {}) {
        const int r = grid->rowCount();
        auto *name = new MText(label);
        name->setFont(st.label);
        name->setColor(W::c().muted);
        grid->addWidget(name, r, 0, Qt::AlignTop);
        auto *shownValue = new MText(value.isEmpty() ? QStringLiteral("—") : ltr ? ltrIsolated(value) : value);
        shownValue->setVerbatim(true);
        shownValue->setFont(st.label);
        shownValue->setColor(color.value_or(W::c().ink));
        grid->addWidget(shownValue, r, 1, Qt::AlignTop);
        // Kept in the order of the calls, which is the order values() returns.
        shownValues.append(shownValue);
    };
    const QString line = client.address.oneLine();
    kv(QStringLiteral("מספר עוסק"), client.taxId, true);
    // An empty address skips the formatting and goes in empty, so that the row shows the dash.
    kv(QStringLiteral("כתובת"), line.isEmpty() ? QString() : clientShown(line), false);
    kv(QStringLiteral("איש קשר"), client.contactName, false);
    kv(QStringLiteral("טלפון"), client.phone, true);
    kv(QStringLiteral("דוא״ל"), client.email, false);
    // 30 days give the translated prefix followed by 30; 0 gives the word for immediate payment.
    kv(QStringLiteral("תנאי תשלום"),
       client.paymentTermsDays != 0 ? I18n::t(QStringLiteral("שוטף + ")) + QString::number(client.paymentTermsDays)
                                    : I18n::t(QStringLiteral("מיידי")),
       false);
    kv(QStringLiteral("מטבע"), I18n::t(clientCurName(client.currency)), false);
    // Without an account the row says so in the muted colour, where other empty rows show a dash.
    if (client.bank.has())
        kv(QStringLiteral("חשבון בנק"), clientAcctText(client.bank), false, W::c().ink);
    else
        kv(QStringLiteral("חשבון בנק"), I18n::t(QStringLiteral("לא נשמר")), false, W::c().muted);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);
}

QStringList MClientDetails::values() const
{
    QStringList out;
    for (MText *t : shownValues)
        out.append(t->text());
    return out;
}
