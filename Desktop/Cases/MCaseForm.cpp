/*
 * Shows the form for a new or existing case and keeps it in step with a CaseFormModel, which holds
 * what was entered. A user's change goes through edit or a model setter, and the model's changed
 * signal brings it back through redraw to sync, which writes the model's values into the widgets.
 * The cards are built once per load; the conflict warning and the fee fields are replaced when a
 * key of their shape differs from the one last drawn. Widgets are found again by object name, so
 * those names tie the building methods to sync.
 */
#include "Desktop/Cases/MCaseForm.h"

#include "Core/data/I18n.h"
#include "Core/data/records/LawWords.h"
#include "Core/ui/cases/CaseFormModel.h"
#include "Core/ui/cases/CaseFormRules.h"
#include "Core/ui/cases/CaseRules.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MFormCols.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/TabOrder.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Clients/MNewClientSheet.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct CaseFormStyle
{
    qreal cardPad = 20;
    int rowGap = 12;
    int colGap = 12;
    int rateGap = 10;
    int stepGap = 8;  // between a milestone's number, fields and remove mark
    int linkPadY = 2; // above and below a link-styled button's word
    int rateField = 140;
    int pctField = 70;
    int amountField = 110;
    int stepNumber = 16;
    int removeSide = 26;
    int warnPad = 12;
    qreal warnRadius = 10;
    Type::Face label = Type::caption;
    Type::Face note = Type::footnote;
    Type::Face name = Type::callout;
    Type::Face link = Type::callout.at(Type::SEMIBOLD);
    Type::Face addStep = Type::caption.at(Type::SEMIBOLD);
    Type::Face number = Type::callout.at(Type::SEMIBOLD);
    Type::Face warnTitle = Type::caption.at(Type::BOLD);
    Type::Face warnLine = Type::caption;
    Type::Face error = Type::caption;
    int warnLines = 3;     // between the conflict warning's lines
    int ratesGap = 8;      // between the hourly rates' rows
    qreal removeIcon = 12; // the remove buttons' cross
    int rateRemoveSide = 28; // a rate's remove button, a square
};

const CaseFormStyle &formStyle()
{
    // One shared instance, made on first use; the helpers below read it freely without passing it
    // around.
    static const CaseFormStyle s;
    return s;
}

QVBoxLayout *cfColumn(QWidget *w, int gap)
{
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    return box;
}

// Gives the items equal shares of the width and keeps each at its own height, aligned at the top,
// so a field that grows does not stretch its neighbour.
QWidget *cfRow(std::initializer_list<QWidget *> items, int gap)
{
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(gap);
    for (QWidget *item : items)
        line->addWidget(item, 1, Qt::AlignTop);
    return w;
}

// The text is set before the caller connects textChanged, so filling a new field does not send its
// starting value back into the model as if the user had typed it.
MField *cfField(const std::optional<QString> &label, const QString &placeholder, const QString &name,
              const QString &value)
{
    auto *f = new MField(label, placeholder);
    f->setObjectName(name);
    f->setText(value);
    return f;
}

MField *cfAmountField(const std::optional<QString> &label, const QString &name, const QString &value)
{
    MField *f = cfField(label, QString(), name, value);
    f->setAmount(true);
    return f;
}

// A button drawn by its children alone.
class CfButton : public MHandButton
{
public:
    CfButton() = default;

protected:
    // Left empty so that the base class paints nothing of its own behind the icon or the word.
    void paintEvent(QPaintEvent *) override {}
};

// A close cross that does its action, padded square.
MHandButton *cfRemoveButton(const QString &name, qreal iconSize, int side, std::function<void()> action)
{
    auto *b = new CfButton;
    b->setObjectName(name);
    b->setFixedSize(side, side);
    Kit::tip(b, QStringLiteral("הסרה"));
    // The button shows only a cross, so this word is what a screen reader has to go by. Where
    // several such buttons stand in one list, the caller adds a description to tell them apart.
    Kit::speak(b, QStringLiteral("הסרה"));
    auto *line = new QHBoxLayout(b);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new MIcon(Icons::Close(), iconSize, W::c().muted), 0, Qt::AlignCenter);
    b->setAction(std::move(action));
    return b;
}

MHandButton *cfLinkButton(const QString &title, const Type::Face &face, const QString &name, std::function<void()> action)
{
    auto *b = new CfButton;
    b->setObjectName(name);
    auto *line = new QHBoxLayout(b);
    line->setContentsMargins(0, formStyle().linkPadY, 0, formStyle().linkPadY);
    line->addWidget(Kit::text(title, face, W::c().accent));
    Kit::speak(b, title);
    b->setAction(std::move(action));
    return b;
}

MCard *cfCard(const QString &title, const QString &name)
{
    auto *c = new MCard(formStyle().cardPad);
    c->setObjectName(name);
    c->contentLayout()->setSpacing(formStyle().rowGap);
    c->addWidget(new MCardHead(title));
    return c;
}

} // namespace

// Draws the form's first state at once, but does not load: that waits for showEvent. The tab that
// is active now is remembered, so that a later save can tell whether the user has moved to another
// one.
MCaseForm::MCaseForm(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new CaseFormModel(app, screen.id())), tab(router.active())
{
    setObjectName(QStringLiteral("MCaseForm"));
    // A long form: Tab from its last field goes on to its button and round, not out to the navigation.
    MTabOrder::setPageScope(this);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen::caseForm(screen.id()).title(), this);
    box->addWidget(page);
    connect(m.get(), &CaseFormModel::changed, this, &MCaseForm::redraw);
    connect(m.get(), &CaseFormModel::saved, this, [this](const QString &caseId) {
        // Only while the form is still the top of its tab; otherwise the toast alone.
        const MScreen self = MScreen::caseForm(m->id());
        // Saving takes time, and the user may have switched tabs or opened another screen
        // meanwhile. Both tests must hold, or the replace would throw away whatever screen is on
        // top now. Replacing rather than pushing also keeps Back from returning to a finished
        // form.
        if (this->router.active() == tab && this->router.current().top() == self)
            this->router.replace(MScreen::lcase(caseId));
    });
    redraw();
}

MCaseForm::~MCaseForm()
{
    // The QObject base would drop these connections only after this class's own members are gone.
    // Cutting them first keeps a late signal from the model from calling redraw on a form that is
    // half destroyed.
    m->disconnect(this);
}

void MCaseForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends this event on each show, not just the first, so coming back to a hidden form calls
    // load again.
    m->load();
}

// The one way from a model change to the screen. It moves between two states: a loading or error
// page, with no form body, and the drawn form, which is built once and then only synced.
void MCaseForm::redraw()
{
    // Either sign makes it an edit: a loaded base case, or an id that was asked for and is still
    // loading. The title is thus right before the data arrives.
    page->setTitle(m->base() || !m->id().isEmpty() ? QStringLiteral("עריכת התיק") : QStringLiteral("תיק חדש"));
    if (m->loading() || m->readError()) {
        // Both are cleared before the content is swapped, so the next redraw with data builds a
        // new body and nothing searches the old one.
        drawnForm = false;
        body = nullptr;
        if (m->readError())
            page->setContent(new MError(*m->readError(), [this] { m->reload(); }));
        else
            page->setContent(new MLoading);
        return;
    }
    if (!drawnForm) {
        // build ends with its own sync, so there is nothing more to do on this path.
        build();
        return;
    }
    sync();
}

// Applies `change` to a copy and hands the whole input back through setInput, so the model sees
// one finished change, not a half-made one. `change` runs before this returns, which is why the
// handlers' inner lambdas may capture their arguments by reference.
void MCaseForm::edit(const std::function<void(CaseInput &)> &change)
{
    CaseInput next = m->input();
    change(next);
    m->setInput(std::move(next));
}

// Makes the widgets and leaves most of the filling to sync. The case and fee cards must exist
// before that call, because sync inserts the conflict box and the fee fields into caseBox and
// feeBox.
void MCaseForm::build()
{
    drawnForm = true;
    body = new QWidget;
    body->setObjectName(QStringLiteral("caseFormBody"));
    QVBoxLayout *col = cfColumn(body, formStyle().rowGap);
    auto *cols = new MFormCols;
    cols->addWidget(caseCard());
    cols->addWidget(clientCard());
    cols->addWidget(feeCard());
    cols->addWidget(docsCard());
    col->addWidget(cols);
    auto *error = Kit::errorText(QString(), formStyle().error, {.verbatim = true, .lines = 0});
    error->setObjectName(QStringLiteral("cfError"));
    col->addWidget(error);
    auto *save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { this->save(); });
    save->setObjectName(QStringLiteral("cfSave"));
    save->setWide(true);
    col->addWidget(save);
    col->addStretch(1);
    page->setContent(body);
    sync();
}

// Puts what the form holds into the widgets drawn; rebuilds the parts whose shape
// changed (the fee fields, the conflict warning).
void MCaseForm::sync()
{
    const CaseInput &f = m->input();
    // A name that is not drawn is skipped, so sync need not know which fields the current form
    // has. It also runs after the user's own keystroke, when the field gets back the value the
    // model took from it.
    const auto text = [this](const char *name, const QString &value) {
        if (auto *w = body->findChild<MField *>(QLatin1String(name)))
            w->setText(value);
    };
    text("cfName", f.name);
    text("cfNumber", f.caseNumber);
    text("cfCourt", f.court);
    text("cfOpposing", f.opposing);
    text("cfOpposingId", f.opposingId);
    text("cfClientSearch", m->clientQuery());
    if (auto *fresh = body->findChild<QWidget *>(QStringLiteral("cfNewClient")))
        fresh->setVisible(m->mayAddClient());
    if (auto *client = body->findChild<MSelect *>(QStringLiteral("cfClient"))) {
        // The first option has an empty value and stands for no client chosen, matching an empty
        // clientId.
        QList<MSelect::Option> options{{QString(), QStringLiteral("בחירת לקוח")}};
        for (const Client &c : m->clientChoice())
            options.append({c.id, c.name});
        // The list changes as the search narrows it, but is set only when it differs, so an
        // unrelated keystroke leaves the select alone. Options go in before the value, so that the
        // value is looked up in the new list.
        if (options != client->options())
            client->setOptions(options);
        client->setValue(f.clientId);
    }
    if (auto *lawField = body->findChild<MSelect *>(QStringLiteral("cfField"))) {
        QList<MSelect::Option> options{{QString(), QStringLiteral("בחירה")}};
        // A stored field that is not among LawWords::FIELDS is added as a last option; otherwise
        // the select would have no entry for it. An empty field counts as known, because the first
        // option stands for it.
        bool known = f.field.isEmpty();
        for (QStringView v : LawWords::FIELDS) {
            options.append({v.toString(), v.toString()});
            known = known || v == f.field;
        }
        if (!known)
            options.append({f.field, f.field});
        if (options != lawField->options())
            lawField->setOptions(options);
        lawField->setValue(f.field);
    }
    if (auto *doc = body->findChild<MSelect *>(QStringLiteral("cfFeeDoc")))
        doc->setValue(f.feeDoc);
    if (auto *trust = body->findChild<MSwitch *>(QStringLiteral("cfTrust")))
        trust->setOn(f.trustOn);
    if (auto *remind = body->findChild<MSwitch *>(QStringLiteral("cfRemind")))
        remind->setOn(f.remind);
    if (auto *error = body->findChild<MText *>(QStringLiteral("cfError"))) {
        error->setText(m->error().value_or(QString()));
        error->setVisible(m->error().has_value());
    }
    if (auto *save = body->findChild<MBtn *>(QStringLiteral("cfSave"))) {
        save->setBusy(m->busy());
        save->setDisabled(!m->canSave());
    }

    // A key of what the warning shows. The separators keep different conflicts apart: kind "a"
    // with name "bc" and kind "ab" with name "c" would both read "abc" without them.
    QString drawn;
    for (const CaseConflict &c : m->conflicts())
        drawn += c.kind + u'\x1f' + c.name + u'\x1f' + c.caseName + u'\x1e';
    // With no conflicts the key is empty, the same as before anything was drawn, so the null test
    // is what puts the first box in.
    if (drawn != conflictsDrawn || !conflicts) {
        conflictsDrawn = drawn;
        QWidget *next = conflictBox();
        if (conflicts) {
            // replaceWidget keeps the box's place in the card and returns the old layout item,
            // which the caller has to delete. That frees the item and not the widget, so the
            // widget is disposed of separately.
            delete caseBox->contentLayout()->replaceWidget(conflicts, next);
            Kit::dispose(conflicts);
        } else {
            caseBox->addWidget(next);
        }
        conflicts = next;
    }

    // Fee widgets are replaced only when their structure changes. A replacement on each keystroke
    // would destroy the field being typed in, and its focus and cursor with it.
    const QString shape = feeShape();
    if (shape != feeDrawn || !fees) {
        feeDrawn = shape;
        QWidget *next = feeFields();
        if (fees) {
            delete feeBox->contentLayout()->replaceWidget(fees, next);
            // The click that led here may have come from a chip or a remove button inside the old
            // fee fields, so they go to Kit::dispose and are not deleted directly.
            Kit::dispose(fees);
        } else {
            feeBox->addWidget(next);
        }
        fees = next;
    } else {
        // Searches under `fees` alone, and skips the names that the current fee kind does not
        // draw.
        const auto feeText = [this](const QString &name, const QString &value) {
            if (auto *w = fees->findChild<MField *>(name))
                w->setText(value);
        };
        feeText(QStringLiteral("cfRate"), f.rate);
        feeText(QStringLiteral("cfRetainerAmount"), f.retainerAmount);
        feeText(QStringLiteral("cfRetainerHours"), f.retainerHours);
        feeText(QStringLiteral("cfTotal"), f.totalFee);
        feeText(QStringLiteral("cfPercent"), f.percent);
        feeText(QStringLiteral("cfPercentMin"), f.percentMin);
        // Unset rates count as an empty list, so the dereference below runs only when they are
        // set. The indices match the drawn rows because the number of rates is part of the shape.
        for (qsizetype i = 0; i < f.rates.value_or(QList<CaseRate>()).size(); ++i)
            feeText(u"rate:" + QString::number(i), (*f.rates)[i].rate);
        for (qsizetype i = 0; i < f.milestones.size(); ++i) {
            feeText(u"stepTitle:" + QString::number(i), f.milestones[i].title);
            feeText(u"stepPct:" + QString::number(i), f.milestones[i].pct);
            feeText(u"stepAmount:" + QString::number(i), f.milestones[i].amount);
        }
        if (auto *unit = fees->findChild<MSelect *>(QStringLiteral("cfUnit")))
            unit->setValue(caseUnitText(f));
        if (auto *day = fees->findChild<MSelect *>(QStringLiteral("cfDay")))
            day->setValue(QString::number(f.retainerDay));
    }
}

// What decides which fee widgets exist: the kind, the hourly layout and its rows,
// the milestone rows and their locks, the lawyer chooser, the VAT note.
QString MCaseForm::feeShape() const
{
    // Two rates for lawyers a and b, with no chooser open and no patur, give
    // "hourly|L|2|-|-|a=A,b=B,a,b,|". Typed amounts and titles are left out on purpose of the
    // key's use: they change text, not widgets. Anything new that adds, removes or renames a fee
    // widget has to be added here, or sync will keep the old ones.
    const CaseInput &f = m->input();
    // Unset rates give -1 and an empty list gives 0, so the two are told apart.
    QString key = f.feeKind + u'|' + (casePerLawyer(f, m->lawyers()) ? u'L' : u'1') + u'|'
                  + QString::number(f.rates ? f.rates->size() : -1) + u'|' + (m->addingRate() ? u'A' : u'-') + u'|'
                  + (m->patur() ? u'P' : u'-') + u'|';
    for (const Lawyer &l : m->lawyers())
        key += l.id + u'=' + l.name + u',';
    for (const CaseRate &r : f.rates.value_or(QList<CaseRate>()))
        key += r.userId + u',';
    key += u'|';
    // The uid catches what a count would miss: one milestone removed and another added leaves the
    // number the same, yet the row's handlers would still point to the old uid. The last letter
    // makes a row redraw when its lock changes.
    for (const MilestoneInput &s : f.milestones)
        key += s.uid.toString() + (m->locked().contains(s.id) && !s.id.isEmpty() ? u'x' : u'o');
    return key;
}

// Builds the card and keeps it in caseBox for sync, which later adds the conflict warning below
// these fields.
QWidget *MCaseForm::caseCard()
{
    const CaseFormStyle &st = formStyle();
    caseBox = cfCard(QStringLiteral("התיק"), QStringLiteral("cfCaseCard"));
    const CaseInput &f = m->input();
    auto *name = cfField(QStringLiteral("שם התיק"), QStringLiteral("למשל: רכישת דירה, הרצל 18"), QStringLiteral("cfName"), f.name);
    connect(name, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.name = t; }); });
    caseBox->addWidget(name);
    // Starts without options; sync fills them in and sets the value, so the list is made in one
    // place.
    auto *lawField = new MSelect(QStringLiteral("תחום"), {});
    lawField->setObjectName(QStringLiteral("cfField"));
    connect(lawField, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](CaseInput &x) { x.field = v; }); });
    auto *number = cfField(QStringLiteral("מספר תיק"), QStringLiteral("אופציונלי"), QStringLiteral("cfNumber"), f.caseNumber);
    connect(number, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.caseNumber = t; }); });
    caseBox->addWidget(cfRow({lawField, number}, st.colGap));
    auto *court = cfField(QStringLiteral("ערכאה"), QStringLiteral("אופציונלי"), QStringLiteral("cfCourt"), f.court);
    connect(court, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.court = t; }); });
    caseBox->addWidget(court);
    auto *opposing = cfField(QStringLiteral("הצד שכנגד (לבדיקת ניגוד עניינים)"), QString(), QStringLiteral("cfOpposing"), f.opposing);
    connect(opposing, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.opposing = t; }); });
    caseBox->addWidget(opposing);
    auto *opposingId = cfField(QStringLiteral("ת״ז או ח.פ של הצד שכנגד"), QString(), QStringLiteral("cfOpposingId"), f.opposingId);
    opposingId->setLtr(true);
    connect(opposingId, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.opposingId = t; }); });
    caseBox->addWidget(opposingId);
    // Any earlier box belonged to the previous body. With the pointer cleared, sync adds a new one
    // to this card instead of looking for the old one in a layout that does not hold it.
    conflicts = nullptr;
    return caseBox;
}

QWidget *MCaseForm::conflictBox()
{
    const CaseFormStyle &st = formStyle();
    if (m->conflicts().isEmpty()) {
        // An empty result still gives a widget, of no height, so sync has something to replace at
        // the same place when a conflict turns up.
        auto *none = new QWidget;
        none->setObjectName(QStringLiteral("cfNoConflicts"));
        none->setFixedHeight(0);
        return none;
    }
    auto *warn = new MFillBox(W::lw().LW_YEL_BG, st.warnRadius);
    warn->setObjectName(QStringLiteral("cfConflicts"));
    QVBoxLayout *box = cfColumn(warn, st.warnLines);
    box->setContentsMargins(st.warnPad, st.warnPad, st.warnPad, st.warnPad);
    box->addWidget(Kit::text(QStringLiteral("ניגוד עניינים אפשרי"), st.warnTitle, W::lw().LW_YEL_INK));
    for (const CaseConflict &x : m->conflicts())
        box->addWidget(Kit::composed([x] { return caseConflictLine(x); }, st.warnLine, W::lw().LW_YEL_INK, {.lines = 0}));
    return warn;
}

QWidget *MCaseForm::clientCard()
{
    MCard *c = cfCard(QStringLiteral("הלקוח"), QStringLiteral("cfClientCard"));
    // The search narrows the choice under it, as the editor's client search does.
    auto *search = cfField(std::nullopt, QStringLiteral("חיפוש לקוח: שם, מספר עוסק או טלפון"), QStringLiteral("cfClientSearch"),
                           m->clientQuery());
    // The search text is not part of the case, so it goes to the model by itself and not through
    // edit.
    connect(search, &MField::textChanged, this, [this](const QString &t) { m->setClientQuery(t); });
    c->addWidget(search);
    auto *client = new MSelect(QStringLiteral("לקוח"), {});
    client->setObjectName(QStringLiteral("cfClient"));
    connect(client, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](CaseInput &x) { x.clientId = v; }); });
    c->addWidget(client);
    // Always built; sync shows or hides it by mayAddClient.
    auto *fresh = cfLinkButton(QStringLiteral("+ לקוח חדש"), formStyle().addStep, QStringLiteral("cfNewClient"),
                               [this] { openNewClient(); });
    c->contentLayout()->addWidget(fresh, 0, Qt::AlignLeading);
    return c;
}

void MCaseForm::openNewClient()
{
    // One sheet at a time: a second press while it is open does nothing.
    if (newClient)
        return;
    // The sheet lies over the form; a client saved after the form went only toasts.
    const QPointer<MCaseForm> self(this);
    const auto close = [self] {
        if (self && self->newClient)
            Kit::dispose(self->newClient);
    };
    const auto saved = [self, close](const Client &client) {
        // The sheet goes first, then the client is added, which sets off a redraw of a form that
        // is no longer covered. The form is tested again after closing.
        close();
        if (self)
            self->m->addClient(client);
    };
    auto *sheet = new MNewClientSheet(app, router, m->clientQuery().trimmed(), false, false, close, saved, {}, this);
    sheet->show();
    newClient = sheet;
}

// Saves at once when no conflict is known. Otherwise the model's save is called only from the
// confirmation's callback, so declining leaves the form as it was.
void MCaseForm::save()
{
    if (m->conflicts().isEmpty()) {
        m->save();
        return;
    }
    // The warning does not stop the case, but the lawyer answers it first.
    MConfirm::ask(this, QStringLiteral("נמצא ניגוד עניינים אפשרי. לשמור את התיק בכל זאת?"),
                  QStringLiteral("הבדיקה מצאה שהצד שכנגד או הלקוח קשורים ללקוחות או לתיקים אחרים של המשרד."),
                  [this] { m->save(); });
}

QWidget *MCaseForm::feeCard()
{
    feeBox = cfCard(QStringLiteral("שכר טרחה"), QStringLiteral("cfFeeCard"));
    // The card starts with its heading alone. Clearing the pointer and the key together makes the
    // next sync build the fee fields for this new card.
    fees = nullptr;
    feeDrawn.clear();
    return feeBox;
}

QWidget *MCaseForm::docsCard()
{
    const CaseFormStyle &st = formStyle();
    MCard *c = cfCard(QStringLiteral("מסמכים ופיקדון"), QStringLiteral("cfDocsCard"));
    // Without this select sync finds no "cfFeeDoc" and leaves feeDoc as the model has it.
    if (!m->patur()) {
        auto *doc = new MSelect(QStringLiteral("דרישת שכר טרחה"),
                                {{QStringLiteral("proforma"), QStringLiteral("חשבון עסקה (בסיס מזומן)")},
                                 {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")}});
        doc->setObjectName(QStringLiteral("cfFeeDoc"));
        doc->setValue(m->input().feeDoc);
        connect(doc, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](CaseInput &x) { x.feeDoc = v; }); });
        c->addWidget(doc);
    }
    auto *info = new QWidget;
    auto *line = new QHBoxLayout(info);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(Kit::text(QStringLiteral("אגרות ע״ש הלקוח"), Type::callout, W::c().muted), 1);
    line->addWidget(Kit::text(QStringLiteral("קבלה בלבד, ללא מס"), Type::callout.at(Type::SEMIBOLD), W::c().ink));
    c->addWidget(info);
    // Adds the finished row to the card itself and returns just the switch, for the caller to
    // connect.
    const auto switchRow = [&](const QString &title, const QString &name, bool on) {
        auto *w = new QWidget;
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(st.colGap);
        row->addWidget(Kit::text(title, Type::callout, W::c().ink, {.lines = 0}), 1);
        auto *sw = new MSwitch(on);
        sw->setObjectName(name);
        // The title is a separate text widget, so the switch needs it as its own spoken name.
        Kit::speak(sw, title);
        row->addWidget(sw);
        c->addWidget(w);
        return sw;
    };
    MSwitch *trust = switchRow(QStringLiteral("ניהול כספי פיקדון / נאמנות בתיק"), QStringLiteral("cfTrust"), m->input().trustOn);
    connect(trust, &MSwitch::onChanged, this, [this](bool on) { edit([&](CaseInput &x) { x.trustOn = on; }); });
    MSwitch *remind = switchRow(QStringLiteral("תזכורת אוטומטית באיחור"), QStringLiteral("cfRemind"), m->input().remind);
    connect(remind, &MSwitch::onChanged, this, [this, remind](bool on) {
        m->setRemind(on);
        // The model may not take the change. Reading the value back sets the switch to what the
        // model holds, whatever the click did.
        remind->setOn(m->input().remind);
    });
    return c;
}

// Builds everything under the fee heading for the current kind: the kind chips, that kind's terms
// and the VAT note. It reads the model once, so each condition tested here has its part in
// feeShape.
QWidget *MCaseForm::feeFields()
{
    const CaseFormStyle &st = formStyle();
    const CaseInput &f = m->input();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("cfFees"));
    QVBoxLayout *col = cfColumn(w, st.rowGap);
    QList<MCaseChoice::Option> kinds;
    for (const LawWords::Entry &e : LawWords::KINDS)
        kinds.append({e.key.toString(), e.label.toString()});
    auto *chips = new MCaseChoice(kinds, f.feeKind, [this](const QString &kind) {
        // A new kind changes the shape, so sync replaces these chips as well; that is how the
        // chosen one gets its colour.
        edit([&](CaseInput &x) { casePickKind(x, kind); });
    });
    chips->setObjectName(QStringLiteral("cfKinds"));
    col->addWidget(chips);
    QWidget *terms = nullptr;
    // The last branch takes percent and also any kind not named above, so `terms` is never null
    // when it is added.
    if (f.feeKind == u"hourly")
        terms = casePerLawyer(f, m->lawyers()) ? hourlyRates() : hourlyOne();
    else if (f.feeKind == u"retainer")
        terms = retainer();
    else if (f.feeKind == u"milestones")
        terms = milestones();
    else
        terms = percent();
    col->addWidget(terms);
    // A percentage is no sum before VAT, and with patur the note does not apply, so both go
    // without it.
    if (!m->patur() && f.feeKind != u"percent") {
        auto *note = Kit::text(QStringLiteral("הסכומים לפני מע״מ"), st.note, W::c().muted, {.lines = 0});
        note->setObjectName(QStringLiteral("vatNote"));
        col->addWidget(note);
    }
    return w;
}

QWidget *MCaseForm::unitSelect()
{
    QList<MSelect::Option> units;
    // Options carry the unit as text, since the select deals in strings: 1 gets the singular word,
    // and 15 would be the value "15" with the title "15 דקות". caseUnitText and caseSetUnit
    // convert at either end.
    for (int u : LawWords::UNITS)
        units.append({QString::number(u), u == 1 ? QStringLiteral("דקה") : lwFill(QStringLiteral("{0} דקות"), QString::number(u))});
    auto *unit = new MSelect(QStringLiteral("יחידת חיוב"), units);
    unit->setObjectName(QStringLiteral("cfUnit"));
    unit->setValue(caseUnitText(m->input()));
    connect(unit, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](CaseInput &x) { caseSetUnit(x, v); }); });
    return unit;
}

// Shares the name "cfRate" and the field CaseInput::rate with the retainer's overage rate. Only
// one of the two is drawn at a time, so sync's lookup stays unambiguous.
QWidget *MCaseForm::hourlyOne()
{
    auto *rate = cfAmountField(QStringLiteral("תעריף לשעה"), QStringLiteral("cfRate"), m->input().rate);
    connect(rate, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.rate = t; }); });
    return cfRow({rate, unitSelect()}, formStyle().colGap);
}

QWidget *MCaseForm::hourlyRates()
{
    const CaseFormStyle &st = formStyle();
    const CaseInput &f = m->input();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("cfRates"));
    QVBoxLayout *col = cfColumn(w, st.ratesGap);
    col->addWidget(Kit::text(QStringLiteral("תעריף לשעה"), st.label, W::c().muted));
    // Needs f.rates to be set; feeFields comes here only when casePerLawyer holds. The rows are a
    // copy, so the loop does not depend on the model's list.
    const QList<CaseRate> rows = *f.rates;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto *row = new QWidget;
        row->setObjectName(u"rateRow:" + QString::number(i));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(st.rateGap);
        line->addWidget(Kit::text(caseRateName(rows[i], m->lawyers()), st.name, W::c().ink, {.verbatim = true}), 1);
        auto *rate = cfAmountField(QString(), u"rate:" + QString::number(i), rows[i].rate);
        rate->setFixedWidth(st.rateField);
        // The field has no visible label of its own, so its spoken name joins the translated word
        // with the lawyer's name, and is made again when the language changes.
        Kit::followLang(rate, [rate, name = caseRateName(rows[i], m->lawyers())] {
            rate->setAccessibleName(I18n::t(QStringLiteral("תעריף לשעה")) + QStringLiteral(", ") + name);
        });
        // Rows are addressed by position. That holds because adding or removing a rate changes the
        // shape, and the rebuilt rows get new indices.
        connect(rate, &MField::textChanged, this, [this, i](const QString &t) { edit([&](CaseInput &x) { caseEditRate(x, i, t); }); });
        line->addWidget(rate);
        // The last remaining rate has no remove button, so the list cannot be emptied from here.
        if (rows.size() >= 2) {
            auto *remove = cfRemoveButton(u"rateRemove:" + QString::number(i), st.removeIcon, st.rateRemoveSide, [this, i] {
                edit([&](CaseInput &x) { caseRemoveRate(x, i); });
            });
            // Every rate's remove says the same word: a reader hears whose rate it removes.
            remove->setAccessibleDescription(caseRateName(rows[i], m->lawyers()));
            line->addWidget(remove);
        }
        col->addWidget(row);
    }
    const QList<Lawyer> offer = caseRateOffer(f, m->lawyers());
    if (!offer.isEmpty()) {
        // The link and the chooser take turns in the same place. Pressing the link sets
        // addingRate, which is part of the shape, so the next sync draws the chips instead.
        if (!m->addingRate()) {
            col->addWidget(cfLinkButton(QStringLiteral("+ עורך דין"), st.link, QStringLiteral("addLawyer"),
                                      [this] { m->setAddingRate(true); }),
                           0, Qt::AlignLeading);
        } else {
            QList<MCaseChoice::Option> names;
            for (const Lawyer &l : offer)
                names.append({l.id, l.name});
            // The offer is copied, so a click is matched against the lawyers that were shown. No
            // chip starts as chosen, and the names are verbatim, so they are not translated.
            auto *pick = new MCaseChoice(names, QString(), [this, offer](const QString &id) {
                for (const Lawyer &l : offer) {
                    if (l.id == id)
                        edit([&](CaseInput &x) { caseAddRate(x, l); });
                }
                m->setAddingRate(false);
            }, true);
            pick->setObjectName(QStringLiteral("lawyerPick"));
            col->addWidget(pick);
        }
    }
    col->addWidget(unitSelect());
    return w;
}

QWidget *MCaseForm::retainer()
{
    const CaseFormStyle &st = formStyle();
    const CaseInput &f = m->input();
    auto *w = new QWidget;
    QVBoxLayout *col = cfColumn(w, st.rowGap);
    auto *amount = cfAmountField(QStringLiteral("סכום בחודש"), QStringLiteral("cfRetainerAmount"), f.retainerAmount);
    connect(amount, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.retainerAmount = t; }); });
    auto *hours = cfAmountField(QStringLiteral("בנק שעות בחודש"), QStringLiteral("cfRetainerHours"), f.retainerHours);
    connect(hours, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.retainerHours = t; }); });
    col->addWidget(cfRow({amount, hours}, st.colGap));
    auto *rate = cfAmountField(QStringLiteral("תעריף חריגה לשעה"), QStringLiteral("cfRate"), f.rate);
    connect(rate, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.rate = t; }); });
    QList<MSelect::Option> days;
    // Stops at 28, the last day that every month has, so a billing day never falls outside a short
    // month.
    for (int d = 1; d <= 28; ++d)
        days.append({QString::number(d), lwFill(QStringLiteral("{0} בחודש"), QString::number(d))});
    auto *day = new MSelect(QStringLiteral("יום חיוב"), days);
    day->setObjectName(QStringLiteral("cfDay"));
    day->setValue(QString::number(f.retainerDay));
    connect(day, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](CaseInput &x) { caseSetDay(x, v); }); });
    col->addWidget(cfRow({rate, day}, st.colGap));
    col->addWidget(unitSelect());
    return w;
}

QWidget *MCaseForm::milestones()
{
    const CaseFormStyle &st = formStyle();
    const CaseInput &f = m->input();
    auto *w = new QWidget;
    QVBoxLayout *col = cfColumn(w, st.rowGap);
    auto *total = cfAmountField(QStringLiteral("שכר טרחה כולל"), QStringLiteral("cfTotal"), f.totalFee);
    connect(total, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.totalFee = t; }); });
    col->addWidget(total);
    for (qsizetype i = 0; i < f.milestones.size(); ++i)
        col->addWidget(milestoneRow(i, f.milestones[i]));
    // The new step has an empty id, so milestoneRow never treats it as locked. It also lengthens
    // the shape key, which is what makes its row appear.
    col->addWidget(cfLinkButton(QStringLiteral("+ הוספת אבן דרך"), st.addStep, QStringLiteral("addStep"),
                              [this] { edit([](CaseInput &x) { x.milestones.append(MilestoneInput()); }); }),
                   0, Qt::AlignLeading);
    return w;
}

// Object names use the position, which is how sync finds the fields; the handlers use the uid,
// which is how an edit finds its step. A title, percentage or amount is written through its own
// function, and sync then refills all three fields, so anything else that function changed shows
// too.
QWidget *MCaseForm::milestoneRow(qsizetype position, const MilestoneInput &step)
{
    const CaseFormStyle &st = formStyle();
    const bool locked = !step.id.isEmpty() && m->locked().contains(step.id);
    const QString at = QString::number(position);
    const QUuid uid = step.uid;
    auto *row = new QWidget;
    row->setObjectName(u"step:" + at);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.stepGap);
    // Positions count from 0 and the shown number from 1: the first row is "1".
    auto *number = Kit::text(QString::number(position + 1), st.number, W::c().muted, {.verbatim = true});
    number->setFixedWidth(st.stepNumber);
    number->setAlign(MText::Align::Center);
    line->addWidget(number);
    auto *title = cfField(std::nullopt, QStringLiteral("שם אבן הדרך"), u"stepTitle:" + at, step.title);
    connect(title, &MField::textChanged, this, [this, uid](const QString &t) { edit([&](CaseInput &x) { caseSetStepTitle(x, uid, t); }); });
    line->addWidget(title, 1);
    auto *pct = cfField(std::nullopt, QStringLiteral("%"), u"stepPct:" + at, step.pct);
    pct->setLtr(true);
    pct->setFixedWidth(st.pctField);
    connect(pct, &MField::textChanged, this, [this, uid](const QString &t) { edit([&](CaseInput &x) { caseSetPct(x, uid, t); }); });
    line->addWidget(pct);
    auto *amount = cfAmountField(std::nullopt, u"stepAmount:" + at, step.amount);
    amount->setPlaceholder(QStringLiteral("₪"));
    amount->setFixedWidth(st.amountField);
    connect(amount, &MField::textChanged, this, [this, uid](const QString &t) { edit([&](CaseInput &x) { caseSetStepAmount(x, uid, t); }); });
    line->addWidget(amount);
    // A locked milestone cannot be removed, and neither can the only one left.
    if (!locked && m->input().milestones.size() > 1) {
        auto *remove = cfRemoveButton(u"stepRemove:" + at, st.removeIcon, st.removeSide, [this, uid] {
            edit([&](CaseInput &x) { caseRemoveStep(x, uid); });
        });
        // Every milestone's remove says the same word: a reader hears which one it
        // removes, by its number and the name as typed.
        const auto which = [remove, number = QString::number(position + 1)](const QString &name) {
            // At position 1, " Signing " is described as "2 · Signing", and a blank name as just
            // "2".
            remove->setAccessibleDescription(name.trimmed().isEmpty() ? number : number + u" · " + name.trimmed());
        };
        which(step.title);
        // With the remove button as the context, the connection ends when the button does.
        connect(title, &MField::textChanged, remove, which);
        line->addWidget(remove);
    } else {
        // Holds the remove mark's width, so the title does not stretch into the place where other
        // rows have a button.
        line->addSpacing(st.removeSide);
    }
    if (locked) {
        // Disabling stops typing, while sync can still write the model's values into these fields.
        // The dimming covers the whole row, its number included.
        for (MField *f : {title, pct, amount})
            f->setEnabled(false);
        auto *dim = new QGraphicsOpacityEffect(row);
        dim->setOpacity(0.6);
        row->setGraphicsEffect(dim);
    }
    return row;
}

QWidget *MCaseForm::percent()
{
    const CaseFormStyle &st = formStyle();
    const CaseInput &f = m->input();
    auto *w = new QWidget;
    QVBoxLayout *col = cfColumn(w, st.rowGap);
    // Both are amount fields, the percentage too, unlike a milestone's percentage, which is a
    // plain left-to-right field.
    auto *pct = cfAmountField(QStringLiteral("אחוז שכר טרחה"), QStringLiteral("cfPercent"), f.percent);
    connect(pct, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.percent = t; }); });
    auto *min = cfAmountField(QStringLiteral("שכר מינימום"), QStringLiteral("cfPercentMin"), f.percentMin);
    connect(min, &MField::textChanged, this, [this](const QString &t) { edit([&](CaseInput &x) { x.percentMin = t; }); });
    col->addWidget(cfRow({pct, min}, st.colGap));
    col->addWidget(Kit::text(QStringLiteral("מתוך סכום הפיצוי שיתקבל. השכר מחושב כשמפיקים את המסמך."), st.note,
                             W::c().muted, {.lines = 0}));
    return w;
}
