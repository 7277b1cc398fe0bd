/*
 * Lets the user pick a date range, has an ExportModel produce or send the open format files for
 * it, and shows the outcome. The range lives in the page, while the busy state, the error and the
 * result live in the model. The model's signals run refresh() for the buttons and the error line,
 * and redrawResult() for the two result columns. Those columns are built anew for each result, and
 * their buttons read the model's result again when pressed. Files to save go through offer(); the
 * PDF summaries are first drawn in the pool, by a coroutine that may outlive the page.
 */
#include "Desktop/Reports/MExport.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/OpenFormatExport.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/reports/ReportPdfLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Reports/ReportPdf.h"
#include "Desktop/Reports/ReportsStyle.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

const char *const MExport::SIMULATOR_URL = "https://www.gov.il/he/service/open-format-files-simulator";

namespace {

struct ExportStyle
{
    int formMax = 548;
    int gap = 14;
    int buttonGap = 10;
    int introBelow = 22;
    int resultAbove = 28;
    int rowSide = 16;
    int rowV = 12;
    int codeRowV = 9;
    int codeGap = 12;
    int badgeMinW = 40;
    int badgeH = 30;
    int badgePad = 4;
    qreal badgeRadius = 9;
    int bannerSide = 12;
    int bannerV = 10;
    qreal bannerRadius = 12;
    int noteBottom = 14;
    int datesTop = 8;
    Type::Face intro = Type::callout;
    Type::Face error = Type::caption;
    Type::Face small = Type::footnote;
    Type::Face banner = Type::small.at(Type::REGULAR);
    Type::Face label = Type::callout;
    Type::Face labelBold = Type::callout.at(650);
    Type::Face value = Type::control.at(Type::MEDIUM);
    Type::Face valueBold = Type::control.at(650);
    Type::Face path = Type::small;
    Type::Face badge{10.625, Type::SEMIBOLD};
    Type::Face name = Type::control.at(Type::REGULAR);
    Type::Face sub = Type::compact;
    Type::Face end = Type::body.at(Type::SEMIBOLD);
    Color bannerFill = W::c().bannerAmber;
    Color green = W::c().check;
    int lineGap = 1; // between a row's name and its sub-line
    int kvGap = 8;     // between a line's label and its value
    int whereLines = 2; // between the saved path's caption and the path
};
const ExportStyle &st()
{
    // The style takes colours from the palette, so it is built on the first call and not at
    // program start.
    static const ExportStyle s;
    return s;
}

// The content becomes a child of the returned widget, which the caller then has to place in a
// layout or give a parent.
QWidget *padded(QWidget *content, int side, int top, int bottom)
{
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(side, top, side, bottom);
    box->addWidget(content);
    return w;
}

// A null item stands for a stretch: {a, b, nullptr} packs both at the leading edge, while {label,
// nullptr, value} pushes the two apart. A widget that is null by mistake would therefore show up
// as a gap, not as a crash.
QWidget *hbox(const QList<QWidget *> &items, int gap)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    for (QWidget *item : items) {
        if (item)
            row->addWidget(item, 0, Qt::AlignVCenter);
        else
            row->addStretch(1);
    }
    return w;
}

// A value row: the label, then the value as given (bold for a total).
QWidget *kv(const QString &label, const QString &value, bool bold)
{
    const ExportStyle &s = st();
    auto *row = hbox({Kit::text(label, bold ? s.labelBold : s.label, bold ? W::c().ink : W::c().sub), nullptr,
                      Kit::text(value, bold ? s.valueBold : s.value, W::c().ink, {.verbatim = true})},
                     s.kvGap);
    return padded(row, s.rowSide, s.rowV, s.rowV);
}

// The code in a badge of the grey wash.
class CodeBadge : public QWidget
{
public:
    explicit CodeBadge(const QString &code)
    {
        const ExportStyle &s = st();
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(s.badgePad, 0, s.badgePad, 0);
        box->addWidget(Kit::text(code, s.badge, W::c().sub, {.verbatim = true}), 0, Qt::AlignCenter);
        // A minimum and not a fixed size: short codes line up at 40 by 30, and a longer one can
        // still widen its badge.
        setMinimumSize(s.badgeMinW, s.badgeH);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(W::c().wash));
        p.drawRoundedRect(QRectF(rect()), st().badgeRadius, st().badgeRadius);
    }
};

// A code row: the badge, the name over an optional sub line, and the end figure.
QWidget *codeRow(const QString &code, const QString &name, const std::optional<QString> &sub, const QString &end,
                 bool dim)
{
    const ExportStyle &s = st();
    auto *texts = new QWidget;
    auto *tl = new QVBoxLayout(texts);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(s.lineGap);
    tl->addWidget(Kit::text(name, s.name, W::c().ink));
    if (sub)
        tl->addWidget(Kit::text(*sub, s.sub, W::c().sub, {.verbatim = true}));
    auto *row = hbox({new CodeBadge(code), texts, nullptr, Kit::text(end, s.end, W::c().ink, {.verbatim = true})},
                     s.codeGap);
    // Index 1 is the column of texts, which hbox() added without a stretch. Left so, the spare
    // width would go to the spacer at index 2 and a long name would get none of it; now the two
    // share it equally. The cast holds because hbox() builds a QHBoxLayout.
    static_cast<QHBoxLayout *>(row->layout())->setStretch(1, 1);
    QWidget *out = padded(row, s.rowSide, s.codeRowV, s.codeRowV);
    if (dim) {
        // Set on the outer widget, so the badge, the texts and the figure fade together. The
        // widget takes ownership of the effect.
        auto *half = new QGraphicsOpacityEffect(out);
        half->setOpacity(0.5);
        out->setGraphicsEffect(half);
    }
    return out;
}

// A warning banner on the amber fill.
class Banner : public QWidget
{
public:
    explicit Banner(const QString &text)
    {
        const ExportStyle &s = st();
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(s.bannerSide, s.bannerV, s.bannerSide, s.bannerV);
        box->addWidget(Kit::text(text, s.banner, W::c().ink, {.lines = 0}));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(st().bannerFill));
        p.drawRoundedRect(QRectF(rect()), st().bannerRadius, st().bannerRadius);
    }
};

QWidget *column(int gap)
{
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    return w;
}

QVBoxLayout *columnBox(QWidget *w)
{
    // The cast is unchecked, so this is for widgets made by column() alone.
    return static_cast<QVBoxLayout *>(w->layout());
}

} // namespace

QString MExport::documentsText(qint64 count)
{
    // Exactly one has its own wording; 0 takes the form with the number, like 2 and up.
    return count == 1 ? I18n::t(QStringLiteral("מסמך אחד"))
                      : I18n::t(QStringLiteral("{0} מסמכים"), {QString::number(count)});
}

QString MExport::rangeText(const QString &from, const QString &to)
{
    // Each side is parsed on its own, so one bad date does not hide the other: 2024-03-05 becomes
    // 05/03/2024, and a side that does not parse becomes a dash. Day and month are padded to two
    // digits.
    const auto side = [](const QString &iso) {
        const std::optional<LocalDate> d = LocalDate::parseOrNull(iso);
        return d ? QStringLiteral("%1/%2/%3")
                       .arg(d->dayOfMonth(), 2, 10, QLatin1Char('0'))
                       .arg(d->monthValue(), 2, 10, QLatin1Char('0'))
                       .arg(d->year(), 4, 10, QLatin1Char('0'))
                 : QStringLiteral("—");
    };
    return side(from) + QStringLiteral(" – ") + side(to);
}

// The range starts as this year so far, by the date in Israel: opened on 10 May 2024, it runs from
// 1 January to 10 May 2024.
MExport::MExport(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), m(new ExportModel(app)), start(israelToday().year(), 1, 1), end(israelToday())
{
    const ExportStyle &s = st();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, QStringLiteral("מבנה קבצים אחיד"), this);
    page->setShowNew(true);
    page->setBack(false);
    outer->addWidget(page);

    auto *content = column(0);
    QVBoxLayout *box = columnBox(content);
    box->addWidget(Kit::composed(
        []() -> QString {
            return I18n::t(QStringLiteral("הקבצים שרשות המיסים מבקשת בביקורת (הוראה 36): INI.TXT ו-BKMVDATA, "
                                          "בתיקייה OPENFRMT."))
                   + u' ' + I18n::t(QStringLiteral("כל מסמך שתאריכו בטווח נכלל."));
        },
        s.intro, W::c().sub, {.lines = 0}));
    box->addSpacing(s.introBelow);

    auto *form = column(s.gap);
    form->setMaximumWidth(s.formMax);
    QVBoxLayout *fl = columnBox(form);
    auto *period = new MGroupBox(QStringLiteral("התקופה"), std::nullopt, Icons::BxCal(), MTint::blue().tint,
                              MTint::blue().wash);
    fromField = new MDateField(QStringLiteral("מתאריך"), W::c().card);
    toField = new MDateField(QStringLiteral("עד תאריך"), W::c().card);
    // The dates are set before the callbacks are attached. setFrom() and setTo() end in refresh(),
    // which uses the buttons and the error line, and those are created further down.
    fromField->setDate(start);
    toField->setDate(end);
    fromField->setSet([this](LocalDate d) { setFrom(d); });
    toField->setSet([this](LocalDate d) { setTo(d); });
    auto *dates = hbox({fromField, toField}, s.gap);
    period->addContent(padded(dates, s.rowSide, s.datesTop, s.rowSide));
    fl->addWidget(period);
    rangeErr = Kit::errorText(QStringLiteral("תאריך הסיום מוקדם מתאריך ההתחלה"), s.error);
    fl->addWidget(rangeErr);
    produceBtn = new MBtn(QStringLiteral("הפקת הקבצים"), MBtnKind::blue, [this] { produce(); });
    sendBtn = new MBtn(QStringLiteral("שליחה לרואה החשבון"), MBtnKind::grey, [this] { send(); });
    fl->addWidget(hbox({produceBtn, sendBtn, nullptr}, s.buttonGap));
    fl->addWidget(Kit::text(QStringLiteral("כדי להפיק את הקבצים יש לעבור שוב אימות דו-שלבי, כי הם כוללים את כל ספרי העסק."),
                            s.small, W::c().muted, {.lines = 0}));
    auto *simulator = new MGroupBox(std::nullopt, std::nullopt, std::nullopt, s.green, W::c().wash);
    simulator->addContent(new MGroupAction(QStringLiteral("בדיקת הקובץ בסימולטור של רשות המיסים"), Icons::BxExt(), false,
                                     [this] { openSimulator(); }));
    fl->addWidget(simulator);
    errorLine = Kit::errorText(QString(), s.error, {.verbatim = true, .lines = 0});
    fl->addWidget(errorLine);
    box->addWidget(form, 0, Qt::AlignLeading);

    // This holder stays for the life of the page and the result is swapped inside it, so a new
    // result lands in the same place under the form.
    auto *holder = new QWidget;
    resultHolder = new QVBoxLayout(holder);
    resultHolder->setContentsMargins(0, s.resultAbove, 0, 0);
    box->addWidget(holder);
    box->addStretch(1);
    page->setContent(content);

    connect(m.get(), &ExportModel::busyChanged, this, &MExport::refresh);
    connect(m.get(), &ExportModel::errorChanged, this, &MExport::refresh);
    connect(m.get(), &ExportModel::resultChanged, this, &MExport::redrawResult);
    // The signals report changes only, so the first state is drawn by hand. Among other things
    // this hides the range message while the dates are in order and the error line while there is
    // no error.
    refresh();
    redrawResult();
}

MExport::~MExport()
{
    // Cut before the members go, so that a late signal cannot redraw a page that is being
    // destroyed.
    m->disconnect(this);
    tasks.release(); // a summary being drawn ends on its own, guarded
}

void MExport::setFrom(LocalDate date)
{
    start = date;
    // Written back to the field too, so that a date set by code and not by the user is shown as
    // well.
    fromField->setDate(date);
    refresh();
}

void MExport::setTo(LocalDate date)
{
    end = date;
    toField->setDate(date);
    refresh();
}

void MExport::refresh()
{
    const bool valid = rangeValid();
    rangeErr->setVisible(!valid);
    // The producing button shows that it is busy, whereas the sending one is disabled. Both go by
    // the same flag of the model, so a run of either kind holds back the other.
    produceBtn->setBusy(m->busy());
    produceBtn->setDisabled(!valid);
    sendBtn->setDisabled(!valid || m->busy());
    errorLine->setText(m->error().value_or(QString()));
    errorLine->setVisible(m->error().has_value());
}

void MExport::produce()
{
    // Checked here as well as in refresh(), so that a call that does not come from an enabled
    // button cannot start a second run or pass on a reversed range.
    if (!rangeValid() || m->busy())
        return;
    m->run(start.toString(), end.toString());
}

void MExport::send()
{
    if (!rangeValid() || m->busy())
        return;
    m->send(start.toString(), end.toString());
}

void MExport::redrawResult()
{
    if (resultBox) {
        // deleteLater() waits for the event loop, so a button of the old box is not destroyed
        // while its own handler is still running. Hiding the box at once keeps it from being seen
        // beside the new one until then.
        resultBox->hide();
        resultBox->deleteLater();
    }
    resultBox = nullptr;
    // These buttons belong to the old box. They are cleared before the early return, so without a
    // result they are null and do not point at deleted widgets.
    zipBtn = runBtn = typesBtn = nullptr;
    const std::optional<OpenFormatExport> &r = m->result();
    if (!r)
        return;
    const ExportStyle &s = st();
    auto *two = new QWidget;
    auto *row = new QHBoxLayout(two);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(s.gap);
    // Equal stretch gives both columns the same share of the width, and the top alignment keeps
    // the shorter one from being pulled to the height of the other.
    row->addWidget(firstColumn(*r), 1, Qt::AlignTop);
    row->addWidget(secondColumn(*r), 1, Qt::AlignTop);
    resultBox = two;
    resultHolder->addWidget(two);
}

// Builds the outcome of the run: warnings first, then the business and path details, the
// transmission message if there is one, and the record counts. The widget is returned without a
// parent; the layout in redrawResult() adopts it.
QWidget *MExport::firstColumn(const OpenFormatExport &r)
{
    const ExportStyle &s = st();
    auto *col = column(s.gap);
    QVBoxLayout *cl = columnBox(col);
    for (const QString &w : r.warnings)
        cl->addWidget(new Banner(w));

    auto *done = new MGroupBox(QStringLiteral("ביצוע ממשק פתוח הסתיים בהצלחה"),
                            I18n::t(QStringLiteral("הפקת קבצים במבנה אחיד עבור {0}"), {r.businessName}),
                            Icons::BxCheck(), MTint::green().tint, MTint::green().wash);
    done->addContent(kv(QStringLiteral("מספר עוסק מורשה"), r.taxId, false));
    done->addContent(new MRowLine);
    auto *where = column(st().whereLines);
    columnBox(where)->addWidget(Kit::text(QStringLiteral("הנתונים נשמרו בנתיב"), s.label, W::c().sub));
    MText *path = Kit::text(r.dir, s.path, W::c().ink, {.verbatim = true, .lines = 0});
    // The path stands at the left edge in every language.
    path->setAlign(layoutDirection() == Qt::RightToLeft ? MText::Align::Trailing : MText::Align::Leading);
    columnBox(where)->addWidget(path);
    done->addContent(padded(where, s.rowSide, s.rowV, s.rowV));
    done->addContent(new MRowLine);
    done->addContent(kv(QStringLiteral("טווח תאריכים"), rangeText(r.from, r.to), false));
    done->addContent(new MRowLine);
    done->addContent(kv(QStringLiteral("מזהה ראשי"), r.primaryId, false));
    cl->addWidget(done);

    if (!r.itaMessage.isEmpty()) {
        // Only "sent" and "failed" have a colour of their own; any other state that comes with a
        // message gets the neutral grey.
        const MTintPair tint = r.itaState == u"sent"     ? MTint::green()
                               : r.itaState == u"failed" ? MTint::red()
                                                         : MTintPair{W::c().sub, W::c().wash};
        auto *ita = new MGroupBox(QStringLiteral("שידור לרשות המיסים"), std::nullopt, Icons::BxGov(), tint.tint, tint.wash);
        ita->addContent(padded(Kit::text(r.itaMessage, s.label, W::c().sub, {.lines = 0}), s.rowSide, 0, s.noteBottom));
        cl->addWidget(ita);
    }

    auto *records = new MGroupBox(QStringLiteral("סוגי הרשומות ב-BKMVDATA.TXT"),
                               I18n::plural(r.total, QStringLiteral("רשומה אחת"), QStringLiteral("{0} רשומות")), Icons::BxDoc(),
                               W::c().sub, W::c().wash);
    for (const OpenFormatExport::RecordCount &rc : r.records) {
        records->addContent(new MRowLine);
        records->addContent(codeRow(rc.code, rc.name, std::nullopt, QString::number(rc.count), false));
    }
    records->addContent(new MRowLine);
    // This total is taken from the result and not added up from the rows above it.
    records->addContent(kv(QStringLiteral("סה״כ"), QString::number(r.total), true));
    cl->addWidget(records);
    return col;
}

// Besides building the column, this sets zipBtn, runBtn and typesBtn, which redrawResult() has
// cleared just before.
QWidget *MExport::secondColumn(const OpenFormatExport &r)
{
    const ExportStyle &s = st();
    auto *col = column(s.gap);
    QVBoxLayout *cl = columnBox(col);
    auto *types = new MGroupBox(QStringLiteral("מסמכים לפי סוג"), QStringLiteral("כל הסוגים שבנספח 1: כמות וסך כספי בש״ח"),
                             Icons::BxReceipt(), W::c().sub, W::c().wash);
    const qint64 count = documentCount(r);
    // The amount is summed in the loop below, while the number of documents comes from
    // documentCount().
    Decimal sum;
    for (const OpenFormatExport::DocTypeTotal &t : r.documentTypes) {
        types->addContent(new MRowLine);
        // A type without documents still gets its row, with a zero count, and is dimmed by the
        // last argument.
        types->addContent(
            codeRow(QString::number(t.code), t.name, documentsText(t.count), money(t.total, u"ILS"), t.count == 0));
        sum = sum + t.total;
    }
    types->addContent(new MRowLine);
    types->addContent(kv(QStringLiteral("סה״כ"), documentsText(count) + QStringLiteral(" · ") + money(sum, u"ILS"), true));
    // The note is left out when no number was voided. One voided number takes the singular
    // wording, and 3 take the form with the figure.
    if (r.voided >= 1) {
        const QString note = I18n::plural(r.voided, QStringLiteral("מספר אחד שנשרף נכלל כמסמך מבוטל (שדה 1228)"),
                                          QStringLiteral("{0} מספרים שנשרפו נכללו כמסמכים מבוטלים (שדה 1228)"));
        types->addContent(padded(Kit::text(note, s.error, W::c().sub, {.verbatim = true, .lines = 0}), s.rowSide, 0,
                                 s.noteBottom));
    }
    cl->addWidget(types);
    cl->addWidget(Kit::text(producedByShown(r), s.small, W::c().muted, {.verbatim = true, .lines = 0}));

    zipBtn = new MBtn(QStringLiteral("שמירת הקבצים"), MBtnKind::blue, [this] { saveZip(); });
    runBtn = new MBtn(QStringLiteral("הורדת דוח ההפקה"), MBtnKind::grey, [this] {
        // The result is looked up at the time of the press. Capturing r would keep a reference
        // into the model, whose result may have been replaced or cleared since the column was
        // built.
        if (m->result())
            saveSummary(exportPdfReport(*m->result()));
    });
    typesBtn = new MBtn(QStringLiteral("הורדת דוח המסמכים לפי סוג"), MBtnKind::grey, [this] {
        if (m->result())
            saveSummary(typesPdfReport(*m->result()));
    });
    // Two in a row and the third under them: they fit a narrow column too.
    cl->addWidget(hbox({zipBtn, runBtn, nullptr}, s.buttonGap));
    cl->addWidget(typesBtn, 0, Qt::AlignLeading);
    cl->addWidget(Kit::text(QStringLiteral("בקובץ ה-ZIP: התיקייה OPENFRMT, כפי שהמפרט קובע. פורסים אותה בשורש הכונן "
                                           "שנמסר לביקורת."),
                            s.small, W::c().muted, {.lines = 0}));
    return col;
}

// Shared by the zip and the summaries, so a file that came out empty leads to the same message
// whichever button was pressed.
void MExport::offer(const QByteArray &bytes, const QString &name)
{
    if (bytes.isEmpty()) { // nothing to save: no empty file is offered as saved
        app.toast(QStringLiteral("לא ניתן היה להכין את הקובץ"));
        return;
    }
    FilePanels::save(this, bytes, name);
}

void MExport::saveZip()
{
    const std::optional<OpenFormatExport> &r = m->result();
    if (!r)
        return;
    // The archive's bytes are already part of the result, so unlike the summaries it is offered at
    // once, without a task.
    offer(r->zip, archiveName(*r));
}

void MExport::saveSummary(const PdfReport &report)
{
    // A long summary takes seconds to lay out: it is drawn in the pool, and a
    // second press while it is drawn changes nothing.
    const std::string key = report.fileName.toStdString();
    // Jobs are told apart by file name, so reports with different names can be drawn side by side
    // while a repeat of the same one is dropped.
    if (tasks.isRunning(key))
        return;
    tasks.start(key, [this, report]() -> Task<void> {
        // The guard is a local of the coroutine and so survives the wait below. The destructor
        // releases the task and does not stop it, so the page may be gone when the drawing ends;
        // from then on it is reached through self and not through this.
        QPointer<MExport> self(this);
        auto rendering = ReportPdf::renderInPool(report);
        const QByteArray bytes = co_await std::move(rendering);
        if (self) // a page closed while it was drawn offers nothing
            self->offer(bytes, report.fileName);
    });
}

void MExport::openSimulator()
{
    WebOpen::https(QString::fromLatin1(SIMULATOR_URL));
}
