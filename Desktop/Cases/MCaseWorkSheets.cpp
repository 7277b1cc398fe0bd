/*
 * Builds four work sheets of a case on one common base: issuing documents, logging hours, adding a
 * cost and sharing the client's link. On each redraw() the base empties its host widget and has
 * the subclass's fill() build a new body from the sheet's members and its model. Fields write
 * their text straight into those members, so typing survives a rebuild, and the save and issue
 * buttons pass the members to the model. The model's changed signal leads back to redraw(); the
 * link sheet also replaces its buttons each time, while the other three make theirs once in the
 * constructor.
 */
#include "Desktop/Cases/MCaseWorkSheets.h"

#include "Core/data/I18n.h"
#include "Core/data/records/LawWords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/CaseWork.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseChoice.h"
#include "Desktop/Cases/MCaseKit.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#ifndef PELVO_WHATSAPP_CHAT
// The fallback for the chat service's base address; a definition given by the build takes its
// place. whatsApp() adds the path and the query, so the value must have neither.
#define PELVO_WHATSAPP_CHAT "https://wa.me"
#endif

namespace {

// Measures and type faces shared by the sheets and their helpers. The widths are passed to the
// base constructor, the rest is used while a body is built.
struct WorkSheetStyle
{
    qreal issueWidth = 520;
    qreal costWidth = 480;
    qreal narrowWidth = 440;
    int gap = 12;
    int top = 10;
    int buttonsGap = 9; // between a sheet's stacked buttons
    int fileGap = 8;    // between the voucher's button and its file's name
    int boxLines = 2;   // between an explaining box's lines
    int pageGap = 10;   // between the client page sheet's parts
    int untilGap = 8;   // before the note at the end of the link's expiry line
    Type::Face line = Type::caption;
    Type::Face note = Type::footnote;
    Type::Face explainTitle = Type::caption.at(Type::BOLD);
    Type::Face strong = Type::caption.at(Type::SEMIBOLD);
    Type::Face preview = Type::callout;
    qreal boxRadius = 10;
    int boxPad = 10;
    int linkPad = 12;
    qreal linkRadius = 7;
    qreal bubbleRadius = 12; // the message's bubble
};

const WorkSheetStyle &workStyle()
{
    // Built on the first call and shared afterwards, so the references handed out stay valid until
    // the program ends.
    static const WorkSheetStyle s;
    return s;
}

// A rounded box: filled, or outlined when no fill is given.
class Box : public QWidget
{
public:
    // Either colour may be left out with nullopt, and that part is then not painted. With both
    // given, as for the message bubble, the fill goes down first and the outline is drawn over it.
    Box(std::optional<Color> fill, std::optional<Color> stroke, qreal radius)
        : fill(std::move(fill)), stroke(std::move(stroke)), radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Half a pixel in on each side, so that an outline 1 wide, centred on the path, stays
        // inside the widget. For a box of 100 by 40 the path starts at 0.5 and measures 99 by 39,
        // and its left line covers 0 to 1. Drawn on the plain rectangle, half of the line would be
        // clipped.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // now() is asked at each paint and its result is not kept, so a colour whose current value
        // changes shows at the next paint.
        if (fill)
            p.fillPath(Kit::rounded(r, radius), fill->now());
        if (stroke) {
            p.setPen(QPen(stroke->now(), 1));
            p.drawPath(Kit::rounded(r, radius));
        }
    }

private:
    std::optional<Color> fill;
    std::optional<Color> stroke;
    qreal radius;
};

// Installs the layout on the body, which must not have one yet. Bodies are made new for each
// redraw(), so that holds there.
QVBoxLayout *columnOf(QWidget *body)
{
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, workStyle().top, 0, 0);
    col->setSpacing(workStyle().gap);
    return col;
}

// A missing error becomes an empty text, but the fill() methods add this line only when the model
// has an error.
MText *errorLine(const std::optional<QString> &error)
{
    MText *t = Kit::errorText(error.value_or(QString()), workStyle().line, {.verbatim = true, .lines = 0});
    t->setObjectName(QStringLiteral("error"));
    return t;
}

// Sets the starting text and from then on copies each change into the member given as into. That
// member is captured by reference and must outlive the field; callers pass members of the sheet
// that holds the field. The text is set before connecting, so building the field does not count as
// an edit. With the field as the context object, the connection ends when a redraw removes it.
MField *field(const QString &label, const QString &placeholder, const QString &value, QString &into, bool ltr,
              bool amount, const QString &name)
{
    auto *f = new MField(label, placeholder);
    f->setObjectName(name);
    f->setLtr(ltr);
    f->setAmount(amount);
    f->setText(value);
    QObject::connect(f, &MField::textChanged, f, [&into](const QString &text) { into = text; });
    return f;
}

// Equal stretch shares the spare width evenly, and the bottom alignment lines the two controls up
// even when one is taller.
QWidget *bottomRow(QWidget *a, QWidget *b)
{
    auto *w = new QWidget;
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(workStyle().gap);
    line->addWidget(a, 1, Qt::AlignBottom);
    line->addWidget(b, 1, Qt::AlignBottom);
    return w;
}

MBtn *wide(const QString &title, MBtnKind kind, std::function<void()> action, const QString &name)
{
    auto *b = new MBtn(title, kind, std::move(action));
    b->setWide(true);
    b->setObjectName(name);
    return b;
}

// The sheet's buttons, one under another across the panel.
QWidget *actionsRow(const QList<MBtn *> &buttons)
{
    // The order of the list is the order from top to bottom. A null entry is not expected here;
    // setButtons() filters them out beforehand.
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(workStyle().buttonsGap);
    for (MBtn *b : buttons)
        col->addWidget(b);
    return w;
}

} // namespace

// ---- MCaseWorkSheet ----

MCaseWorkSheet::MCaseWorkSheet(const QString &title, qreal width, std::function<void()> onClose, QWidget *layer)
    : MSheet(title, width, std::move(onClose), layer), host(new QWidget)
{
    // The host stays for the sheet's whole life and only its content is swapped. Nothing is drawn
    // here, because a call to fill() from the base constructor would not reach the subclass; each
    // subclass calls redraw() at the end of its own setup.
    auto *box = new QVBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 0);
    addContent(host);
    // The body puts its previews together of translated words: it is drawn again
    // from the sheet's state after a change of the language, and keeps what was typed.
    Kit::redoOnLang(this, [this] { redraw(); });
}

// Everything in the body is thrown away and made again, so anything that must last has to live in
// the sheet or its model. Pointers to widgets of an earlier body must not be kept across this
// call.
void MCaseWorkSheet::redraw()
{
    QLayout *box = host->layout();
    // Read before the layout is cleared, since the focused widget goes with the old body. The name
    // is used afterwards to bring the focus back in the new one.
    const QString focused = caseFocusedName(host);
    Kit::clearLayout(box);
    auto *body = new QWidget;
    fill(body);
    box->addWidget(body);
    caseRefocus(host, focused);
}

void MCaseWorkSheet::setButtons(MBtn *primary, MBtn *second)
{
    // Kept so that subclasses can change the button's title, busy state and disabled state later.
    // The fill() of the issue and cost sheets uses main without a check, so this method has to run
    // before their first redraw().
    main = primary;
    QList<MBtn *> list;
    if (primary)
        list.append(primary);
    if (second)
        list.append(second);
    // Return in the sheet presses its primary button (none while it is disabled).
    setActions(list.isEmpty() ? nullptr : actionsRow(list), primary);
}

// ---- MCaseIssueSheet ----

MCaseIssueSheet::MCaseIssueSheet(AppModel &app, const LegalCase &x, std::optional<QString> mode0,
                             std::function<void()> onClose, std::function<void(const CaseReply &)> onDone,
                             QWidget *layer)
    : MCaseWorkSheet(QStringLiteral("פיצול והפקת מסמכים לתיק"), workStyle().issueWidth, onClose, layer), app(app),
      m(new IssueSheetModel(app, x)), mode0(std::move(mode0)), date(israelToday())
{
    setObjectName(QStringLiteral("issueSheet"));
    m->onDone = std::move(onDone);
    // onClose was copied to the base and not moved, because the cancel button made next needs it
    // as well.
    auto *primary = wide(issueButton(mode()), MBtnKind::blue, [this] { go(); }, QStringLiteral("issueGo"));
    setButtons(primary, wide(QStringLiteral("ביטול"), MBtnKind::ghost, onClose, QStringLiteral("cancel")));
    connect(m.get(), &CaseSheetModel::changed, this, [this] {
        // The buttons are outside the redrawn body, so their busy state is set here and does not
        // come from the rebuild.
        main->setBusy(m->busy());
        redraw();
    });
    redraw();
}

// Worked out anew at each call from the current case, the chip picked here and the mode asked for
// by the opener. The preview, the button's title and the data sent by go() therefore agree.
QString MCaseIssueSheet::mode() const
{
    return issueMode(m->lcase(), picked, mode0);
}

void MCaseIssueSheet::go()
{
    // All the values go along, even those whose fields the current mode hides. A withholding
    // amount typed under paid stays in wh after a switch to demand; the mode is passed beside it,
    // so issueBody() knows which case it is building for.
    m->go(issueBody(m->lcase(), mode(), method, date, wh, comp, report));
}

// The mode decides which inputs appear. paid shows payment method, date and withheld tax; demand
// shows none of these; costs shows method and date only. A percentage fee adds the compensation
// amount, and open hours add the report switch, both except in costs.
void MCaseIssueSheet::fill(QWidget *body)
{
    const WorkSheetStyle &st = workStyle();
    const LegalCase &x = m->lcase();
    const QString md = mode();
    main->setTitle(issueButton(md));
    QVBoxLayout *col = columnOf(body);
    col->addWidget(caseChoice({{QStringLiteral("paid"), QStringLiteral("התקבל תשלום")},
                              {QStringLiteral("demand"), QStringLiteral("דרישת תשלום")},
                              {QStringLiteral("costs"), QStringLiteral("אגרות בלבד")}},
                             md, [this](const QString &key) {
                                 // The choice lives in the sheet and not in the model, so no
                                 // changed signal follows and the redraw has to be asked for.
                                 picked = key;
                                 redraw();
                             }));
    // Computed from the case, the mode and the VAT setting of the business. The amounts typed
    // below are not part of it, so typing them needs no redraw.
    const IssuePreview preview = issuePreview(x, md, caseVat(BusinessStore::of(app).business()));
    col->addWidget(Kit::text(preview.header, st.line, W::c().sub, {.verbatim = true, .lines = 0}));
    for (const IssueCard &card : preview.cards)
        col->addWidget(caseDocCard(card.title, card.tag, card.tone, card.lines, card.total, card.foot));
    if (!preview.note.isEmpty()) {
        auto *note = Kit::text(preview.note, st.note, W::c().sub, {.verbatim = true, .lines = 0});
        note->setObjectName(QStringLiteral("issueNote"));
        col->addWidget(note);
    }
    if (x.feeKind == u"percent" && md != u"costs")
        col->addWidget(field(QStringLiteral("סכום הפיצוי שהתקבל (לשכר באחוזים)"), {}, comp, comp, true, true,
                             QStringLiteral("comp")));
    if (md != u"demand") {
        auto *methods = new MSelect(QStringLiteral("אמצעי תשלום"), {{QStringLiteral("transfer"), QStringLiteral("העברה בנקאית")},
                                                                   {QStringLiteral("cheque"), QStringLiteral("המחאה")},
                                                                   {QStringLiteral("cash"), QStringLiteral("מזומן")},
                                                                   {QStringLiteral("card"), QStringLiteral("כרטיס אשראי")},
                                                                   {QStringLiteral("other"), QStringLiteral("אחר")}});
        methods->setObjectName(QStringLiteral("method"));
        methods->setValue(method);
        // Nothing else in the body depends on the method, so storing it is enough. The date works
        // the same way.
        connect(methods, &MSelect::valueChanged, methods, [this](const QString &key) { method = key; });
        col->addWidget(bottomRow(methods, caseDate(QStringLiteral("תאריך"), date, [this](LocalDate d) { date = d; })));
    }
    if (md == u"paid")
        col->addWidget(field(QStringLiteral("ניכוי מס במקור (₪, אם נוכה)"), {}, wh, wh, true, true, QStringLiteral("wh")));
    if (md != u"costs" && !issueOpenHours(x).isEmpty()) {
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(Kit::text(QStringLiteral("לצרף פירוט שעות"), Type::callout, W::c().ink), 1);
        auto *sw = new MSwitch(report);
        sw->setObjectName(QStringLiteral("report"));
        // Redraws because the report's name is shown only while the switch is on.
        connect(sw, &MSwitch::onChanged, sw, [this](bool on) {
            report = on;
            redraw();
        });
        line->addWidget(sw);
        col->addWidget(row);
        // The name is built from today's date in Israel and not from the date picked above.
        if (report)
            col->addWidget(Kit::text(issueReportName(israelToday()), st.note, W::c().sub, {.verbatim = true}));
    }
    if (m->error())
        col->addWidget(errorLine(m->error()));
}

// ---- MCaseHoursSheet ----

MCaseHoursSheet::MCaseHoursSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose,
                             std::function<void(const CaseReply &)> onDone, QWidget *layer)
    : MCaseWorkSheet(QStringLiteral("רישום שעות"), workStyle().narrowWidth, onClose, layer), m(new HoursSheetModel(app, x)),
      date(israelToday())
{
    setObjectName(QStringLiteral("hoursSheet"));
    m->onDone = std::move(onDone);
    // hours, date and desc are read when the button is pressed, so the call takes whatever the
    // fields last wrote into them.
    setButtons(wide(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); }, QStringLiteral("hoursSave")),
               wide(QStringLiteral("ביטול"), MBtnKind::ghost, onClose, QStringLiteral("cancel")));
    connect(m.get(), &CaseSheetModel::changed, this, [this] {
        main->setBusy(m->busy());
        redraw();
    });
    redraw();
    // Comes after the connection and the first draw, so a changed signal from loading finds a
    // sheet that is ready to be redrawn.
    m->load();
}

void MCaseHoursSheet::save()
{
    // The hours go on as the text that was typed; this sheet neither parses nor rounds them.
    m->save(hours, date, desc);
}

void MCaseHoursSheet::fill(QWidget *body)
{
    const WorkSheetStyle &st = workStyle();
    const LegalCase &x = m->lcase();
    QVBoxLayout *col = columnOf(body);
    col->addWidget(Kit::text(x.clientName + u" · " + x.name, st.line, W::c().sub, {.verbatim = true}));
    // With fewer than two lawyers there is nothing to ask, and the row is left out. The choice is
    // kept by the model and not in a member of the sheet, unlike the other inputs here.
    if (m->lawyers().size() >= 2) {
        col->addWidget(Kit::text(QStringLiteral("מי עבד"), st.line, W::c().sub));
        QList<QPair<QString, QString>> options;
        for (const Lawyer &l : m->lawyers())
            options.append({l.id, l.name});
        col->addWidget(caseChoice(options, m->who(), [this](const QString &id) { m->setWho(id); }));
    }
    // The example reads as one: a bare "1.5" in the empty field looked typed in.
    col->addWidget(bottomRow(field(QStringLiteral("שעות"), QStringLiteral("למשל 1.5"), hours, hours, true, true,
                                   QStringLiteral("hours")),
                             caseDate(QStringLiteral("תאריך"), date, [this](LocalDate d) { date = d; })));
    col->addWidget(field(QStringLiteral("מה נעשה"), QStringLiteral("למשל: הכנת כתב תביעה"), desc, desc, false, false,
                         QStringLiteral("desc")));
    // Copied out of the case because the text function below may run again later, when the
    // reference x is no longer valid.
    const auto unit = x.unitMinutes;
    col->addWidget(Kit::composed(
        [unit] {
            // The first sentence is worded for a unit of one minute, the second takes the number,
            // such as 6. The line only explains the rounding up and calculates nothing.
            return I18n::plural(unit, QStringLiteral("מעוגל למעלה ליחידת החיוב של התיק (דקה אחת)."),
                                QStringLiteral("מעוגל למעלה ליחידת החיוב של התיק ({0} דקות)."));
        },
        st.note, W::c().sub, {.lines = 0}));
    if (m->error())
        col->addWidget(errorLine(m->error()));
}

// ---- MCaseCostSheet ----

MCaseCostSheet::MCaseCostSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose,
                           std::function<void(const CaseReply &)> onDone, QWidget *layer)
    : MCaseWorkSheet(QStringLiteral("אגרה או הוצאה בתיק"), workStyle().costWidth, onClose, layer), app(app),
      m(new CostSheetModel(app, x)), date(israelToday())
{
    setObjectName(QStringLiteral("costSheet"));
    m->onDone = std::move(onDone);
    setButtons(wide(QStringLiteral("הוספה"), MBtnKind::blue, [this] { save(); }, QStringLiteral("costAdd")),
               wide(QStringLiteral("ביטול"), MBtnKind::ghost, onClose, QStringLiteral("cancel")));
    connect(m.get(), &CaseSheetModel::changed, this, [this] {
        main->setBusy(m->busy());
        redraw();
    });
    redraw();
}

// When lawyersChecked() is true, the kind also sets who bears the cost, replacing a side picked by
// hand earlier; the user can still change it afterwards. Otherwise toClient stays as it was. The
// redraw is needed because the voucher demand and the explaining box depend on that side.
void MCaseCostSheet::pickKind(const QString &key)
{
    kind = key;
    if (app.lawyersChecked())
        toClient = costKindClient(key);
    redraw();
}

void MCaseCostSheet::save()
{
    // The same test disables the button in fill(). Repeating it here keeps a cost that still needs
    // its voucher from being saved, however save() is reached.
    if (m->needVoucher(toClient))
        return;
    // The model gives the body the key of its values.
    m->save(costBody(kind, desc, amount, date, toClient, voucher));
}

void MCaseCostSheet::fill(QWidget *body)
{
    const WorkSheetStyle &st = workStyle();
    const LegalCase &x = m->lcase();
    // Worked out again at each redraw, so attaching the file or changing the side updates the
    // button and the warning line together.
    const bool need = m->needVoucher(toClient);
    main->setDisabled(need);
    QVBoxLayout *col = columnOf(body);
    QList<QPair<QString, QString>> kinds;
    for (const LawWords::Entry &e : LawWords::COSTS)
        kinds.append({e.key.toString(), e.label.toString()});
    col->addWidget(caseChoice(kinds, kind, [this](const QString &key) { pickKind(key); }));
    auto *fileRow = new QWidget;
    auto *line = new QHBoxLayout(fileRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(st.fileGap);
    // The title is the sign that a file is attached; the button stays usable, so another file can
    // be picked.
    auto *pick = new MBtn(m->filePath().isEmpty() ? QStringLiteral("קובץ השובר") : QStringLiteral("השובר צורף"),
                          MBtnKind::grey, [this] {
                              FilePanels::pick(this,
                                             {QStringLiteral("application/pdf"), QStringLiteral("image/jpeg"),
                                              QStringLiteral("image/png")},
                                             false, [this](const QList<QUrl> &chosen) {
                                                 // An empty choice is passed on as an empty path,
                                                 // otherwise the first file's local path is used. The
                                                 // model keeps the path, and filePath() and
                                                 // fileName() show it at the next redraw.
                                                 m->pick(chosen.isEmpty() ? QString() : chosen.first().toLocalFile());
                                             });
                          });
    pick->setObjectName(QStringLiteral("voucherFile"));
    pick->setSmall(true);
    pick->setIcon(Icons::Plus());
    line->addWidget(pick);
    // Without a file name the stretch takes up the rest of the row, so the button stays at the
    // leading edge.
    if (!m->filePath().isEmpty())
        line->addWidget(Kit::text(m->fileName(), st.note, W::c().sub, {.verbatim = true}), 1);
    else
        line->addStretch(1);
    col->addWidget(fileRow);
    col->addWidget(field(QStringLiteral("תיאור"), QStringLiteral("למשל: אגרת פתיחת תיק"), desc, desc, false, false,
                         QStringLiteral("desc")));
    col->addWidget(bottomRow(field(QStringLiteral("סכום"), {}, amount, amount, true, true, QStringLiteral("amount")),
                             caseDate(QStringLiteral("תאריך"), date, [this](LocalDate d) { date = d; })));
    col->addWidget(field(QStringLiteral("מספר שובר"), {}, voucher, voucher, true, false, QStringLiteral("voucher")));
    QList<QPair<QString, QString>> sides;
    // The chips need string keys while the cost keeps a bool: true becomes client and false
    // becomes office, and the handler below turns the key back. The labels come from costSides()
    // and depend on the case's patur.
    for (const auto &s : costSides(x.patur))
        sides.append({s.first ? QStringLiteral("client") : QStringLiteral("office"), s.second});
    col->addWidget(caseChoice(sides, toClient ? QStringLiteral("client") : QStringLiteral("office"),
                             [this](const QString &key) {
                                 toClient = key == u"client";
                                 redraw();
                             }));
    if (need) {
        MText *needLine = Kit::text(QStringLiteral("לקבלה על שם הלקוח צריך את השובר: צילום או קובץ"), st.strong,
                                    W::c().danger, {.lines = 0});
        needLine->setObjectName(QStringLiteral("needVoucher"));
        col->addWidget(needLine);
    }
    // The first part is the title and the second the explanation. Text and background colours are
    // both picked by toClient and have to change together.
    const auto explain = costExplain(toClient, x.patur);
    const Color &ink = toClient ? W::lw().LW_PASS_INK : W::lw().LW_YEL_INK;
    auto *box = new Box(toClient ? W::lw().LW_PASS_BG : W::lw().LW_YEL_BG, std::nullopt, st.boxRadius);
    box->setObjectName(QStringLiteral("explain"));
    auto *boxCol = new QVBoxLayout(box);
    boxCol->setContentsMargins(st.boxPad, st.boxPad, st.boxPad, st.boxPad);
    boxCol->setSpacing(st.boxLines);
    boxCol->addWidget(Kit::text(explain.first, st.explainTitle, ink, {.lines = 0}));
    boxCol->addWidget(Kit::text(explain.second, st.note, ink, {.lines = 0}));
    col->addWidget(box);
    if (m->error())
        col->addWidget(errorLine(m->error()));
}

// ---- MCasePageSheet ----

MCasePageSheet::MCasePageSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose,
                           std::function<void(const std::optional<CaseReply> &)> onChanged, QWidget *layer)
    : MCaseWorkSheet(QStringLiteral("דף ללקוח"), workStyle().narrowWidth, onClose, layer), app(app),
      m(new PageSheetModel(app, x))
{
    // onClose was copied to the base above, so this last use of the parameter can be moved into
    // the model, which can then ask for closing itself.
    setObjectName(QStringLiteral("pageSheet"));
    m->onChanged = std::move(onChanged);
    m->onClose = std::move(onClose);
    // Goes straight to redraw(), since there is no fixed main button whose busy state would have
    // to be set.
    connect(m.get(), &CaseSheetModel::changed, this, &MCasePageSheet::redraw);
    redraw();
    // Runs after the first draw, so the sheet already has a body while the model works.
    m->run();
}

void MCasePageSheet::whatsApp()
{
    QUrl url(QStringLiteral(PELVO_WHATSAPP_CHAT));
    // fill() offers this button only when there is a phone number; the same condition is kept here
    // because the number becomes the path of the address.
    if (!url.isValid() || m->phone().isEmpty())
        return;
    url.setPath(u'/' + m->phone());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("text"), lwPageText(m->lcase(), m->url(), m->office()));
    url.setQuery(query);
    // FullyEncoded percent-encodes the message, so Hebrew letters, spaces and line breaks survive
    // as part of the address; a space becomes %20.
    WebOpen::https(url.toString(QUrl::FullyEncoded));
}

void MCasePageSheet::copy()
{
    QGuiApplication::clipboard()->clear();
    // Copies the bare link, whereas whatsApp() sends the whole message with the link in it.
    QGuiApplication::clipboard()->setText(m->url());
    app.toast(QStringLiteral("הועתק"));
}

void MCasePageSheet::fill(QWidget *body)
{
    const WorkSheetStyle &st = workStyle();
    const bool made = !m->url().isEmpty();
    QList<MBtn *> buttons;
    // A made link with a phone number gives WhatsApp in blue, then copy and cancel. Without a
    // number, copy becomes the blue one. With no link, a fresh model gets no buttons, and one that
    // is not fresh gets a new link and cancel.
    if (made) {
        const bool wa = !m->phone().isEmpty();
        if (wa)
            buttons.append(wide(QStringLiteral("וואטסאפ"), MBtnKind::blue, [this] { whatsApp(); }, QStringLiteral("whatsApp")));
        buttons.append(wide(QStringLiteral("העתקה"), wa ? MBtnKind::ghost : MBtnKind::blue, [this] { copy(); },
                            QStringLiteral("copy")));
    } else if (!m->fresh()) {
        buttons.append(wide(QStringLiteral("קישור חדש"), MBtnKind::blue, [this] { m->newLink(); }, QStringLiteral("newLink")));
    }
    if (made || !m->fresh())
        buttons.append(wide(QStringLiteral("ביטול הקישור"), MBtnKind::ghost, [this] { m->linksOff(); },
                            QStringLiteral("linksOff")));
    // The buttons depend on the state of the link, so they are replaced at each redraw. No primary
    // button is named, unlike in setButtons().
    setActions(buttons.isEmpty() ? nullptr : actionsRow(buttons));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, st.top, 0, 0);
    col->setSpacing(st.pageGap);
    col->addWidget(Kit::text(QStringLiteral("קישור פרטי, בלי כניסה: שכר הטרחה בנפרד מהחזר האגרות, והמסמכים של התיק."),
                             st.line, W::c().muted, {.lines = 0}));
    // One of three things takes this place: the error, the link, or the loading sign while the
    // model is fresh and has no link. With no link on a model that is not fresh, the place stays
    // empty and the last line of the body explains why. The message bubble below depends only on
    // the link, so an error does not hide it.
    if (m->error()) {
        col->addWidget(errorLine(m->error()));
    } else if (made) {
        auto *box = new Box(std::nullopt, W::c().faint, st.linkRadius);
        box->setObjectName(QStringLiteral("link"));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(st.linkPad, st.linkPad, st.linkPad, st.linkPad);
        MText *link = Kit::text(m->url(), st.line, W::c().ink, {.verbatim = true, .lines = 0});
        // The address is read from left to right even when the rest of the sheet runs from right
        // to left.
        link->setLayoutDirection(Qt::LeftToRight);
        inner->addWidget(link);
        col->addWidget(box);
    } else if (m->fresh()) {
        col->addWidget(new MLoading);
    }
    // An expiry that is empty or only spaces gives no line, so the date is never formatted from a
    // blank text.
    if (!m->until().trimmed().isEmpty()) {
        auto *row = new QHBoxLayout;
        row->addWidget(Kit::text(lwFill(QStringLiteral("בתוקף עד {0}"), lwUntilDate(m->until())), st.strong, W::c().green,
                                 {.verbatim = true}));
        row->addStretch(1);
        row->addSpacing(st.untilGap);
        row->addWidget(Kit::text(QStringLiteral("נסגר כשהתיק נסגר"), st.line, W::c().muted));
        col->addLayout(row);
    }
    if (made) {
        col->addWidget(Kit::text(QStringLiteral("ההודעה"), st.note, W::c().muted));
        auto *bubble = new Box(W::c().raised, W::c().faint, st.bubbleRadius);
        bubble->setObjectName(QStringLiteral("message"));
        auto *inner = new QVBoxLayout(bubble);
        inner->setContentsMargins(st.linkPad, st.linkPad, st.linkPad, st.linkPad);
        // Built by the same call with the same arguments as in whatsApp(), so the preview shows
        // the text that will be sent. A change to one must be made in the other.
        inner->addWidget(Kit::text(lwPageText(m->lcase(), m->url(), m->office()), st.preview, W::c().ink,
                                   {.verbatim = true, .lines = 0}));
        col->addWidget(bubble);
    } else if (!m->fresh()) {
        col->addWidget(Kit::text(QStringLiteral("את הקישור הזה כבר שלחת. קישור חדש מבטל אותו."), st.line, W::c().muted,
                                 {.lines = 0}));
    }
}
