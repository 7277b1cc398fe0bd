/*
 * Builds what a report sheet shows inside: rpBody reads the kind of report from the sheet's model
 * and hands over to the builder for that kind, which stacks controls and figures in a plain
 * column. Data runs in a circle: a control calls a setter of the ReportSheetModel, and the model's
 * signals bring the value back to the control, so the model is the one holder of state. The option
 * controls are made once and updated in place. Parts whose shape depends on loaded data sit in a
 * ReportRebuilt, which throws its content away and asks its maker again. The lambdas hold the
 * sheet and its model by reference, so both must outlive the widgets made here.
 */
#include "Desktop/Reports/ReportBodies.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/MReportSheet.h"
#include "Desktop/Reports/ReportsStyle.h"
#include "Desktop/Reports/ReportBoxes.h"
#include "Desktop/Reports/ReportFields.h"
#include "Desktop/Components/MGreyButton.h"
#include "Desktop/Components/MLinkWord.h"
#include "Desktop/Reports/ReportKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

const char *const RP_VAT_URL = "https://www.gov.il/he/service/vat-report-and-payment";
const char *const RP_ADVANCE_URL = "https://www.gov.il/he/service/income-tax-advances-payment";

// The maker runs once during construction, through refresh(), so whatever it captures must be
// ready before this object is made. The layout has to be installed before that first call, because
// refresh() adds to it.
ReportRebuilt::ReportRebuilt(std::function<QWidget *()> maker, QWidget *parent) : QWidget(parent), make(std::move(maker))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    refresh();
}

// Replaces the whole content and keeps nothing of the old one: focus, scroll position or typed
// text inside it is lost. That is why text fields and menus are kept out of the rebuilt parts.
void ReportRebuilt::refresh()
{
    // On the first call there is nothing to take away. Later the old part leaves the layout before
    // the new one enters, so the two are never laid out together.
    if (shown) {
        layout()->removeWidget(shown);
        // A refresh can start from inside the old part: a click on the Drive button calls
        // saveDrive(), and a flagsChanged that follows rebuilds the area holding that button. A
        // plain delete at this point could destroy the button while its click is still being
        // handled.
        Kit::dispose(shown);
    }
    shown = make();
    // A maker may return null for "nothing to show". An empty widget takes its place, so current()
    // is not null after a refresh and the next one has something to remove.
    if (!shown)
        shown = new QWidget;
    layout()->addWidget(shown);
}

namespace {

// The key of the live area's pieces, for tests and assistive technology.
const char *const LOCK_BUTTON = "rpLock";
const char *const DRIVE_BUTTON = "rpDrive";

// The column adds no margins or spacing of its own, so every gap in a body comes from a piece that
// asks for it, by addSpacing, above() or its own margins.
QWidget *column(QWidget *parent = nullptr)
{
    auto *w = new QWidget(parent);
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return w;
}

// The cast is unchecked: pass only widgets whose layout is a QVBoxLayout, as those from column()
// are.
QVBoxLayout *boxOf(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

// The widget with space above it.
QWidget *above(QWidget *content, int space)
{
    QWidget *w = column();
    boxOf(w)->setContentsMargins(0, space, 0, 0);
    boxOf(w)->addWidget(content);
    return w;
}

// The reports are in shekels throughout, so the currency is fixed here and not taken from the
// data.
QString amount(const Decimal &value)
{
    return money(value, u"ILS");
}

// Plain digits without a thousands separator: 1234 gives "1234". For counts, not for money.
QString digits(qint64 n)
{
    return QString::number(n);
}

// The period picker on the sheet's range.
ReportPeriod *periodOf(MReportSheet &sheet, bool month)
{
    ReportSheetModel &m = sheet.model();
    // The picker starts on the model's range and reports a choice straight to setPeriod; it does
    // not touch the figures itself.
    auto *period = new ReportPeriod(m.from(), m.to(), month, sheet.fieldBg(),
                                [&m](QString from, QString to) { m.setPeriod(std::move(from), std::move(to)); });
    // The picker is the context object of the connection, so the link ends with it and the lambda
    // cannot run on a deleted picker.
    QObject::connect(&m, &ReportSheetModel::periodChanged, period, [&m, period] { period->setRange(m.from(), m.to()); });
    return period;
}

// The live figures: the failure when the last load failed, else what `make`
// draws of the figures, else nothing.
ReportRebuilt *liveOf(MReportSheet &sheet, std::function<QWidget *()> make)
{
    // The maker given here may return null while no figures are there; ReportRebuilt turns that
    // into an empty widget.
    ReportSheetModel &m = sheet.model();
    auto *live = new ReportRebuilt([&m, make] () -> QWidget * {
        // The failure is tested first, so figures the model may still hold from an earlier load
        // are not shown beside or instead of an error.
        if (m.liveError())
            return new ReportNote(*m.liveError());
        return make();
    });
    live->setObjectName(QStringLiteral("rpLive"));
    // The makers read the model only while they build. A busy flag, a lock state or a new set of
    // figures therefore reaches the screen only through a rebuild, and a maker that starts to
    // depend on something else needs its signal added to this list. The signals share one loop, so
    // they must all have the same signature.
    for (auto signal : {&ReportSheetModel::liveChanged, &ReportSheetModel::loadedChanged,
                        &ReportSheetModel::flagsChanged, &ReportSheetModel::periodChanged})
        QObject::connect(&m, signal, live, &ReportRebuilt::refresh);
    return live;
}

// A labelled menu on one of the sheet's options, following the option.
ReportSelect *selectOf(MReportSheet &sheet, const QString &label, const QList<ReportOption> &options,
                   QString ReportOptions::*field, std::function<void(QString)> pick)
{
    // The field pointer says which option is read and `pick` does the writing. The two are
    // separate arguments, so the caller must see to it that both mean the same option, or the menu
    // would jump back to another value after a choice.
    ReportSheetModel &m = sheet.model();
    auto *menu = new ReportSelect(label, options, m.options().*field, sheet.fieldBg(), std::move(pick));
    // optionsChanged does not say which option changed, so the menu is given its value again after
    // a change to any of them.
    QObject::connect(&m, &ReportSheetModel::optionsChanged, menu,
                     [&m, menu, field] { menu->setValue(m.options().*field); });
    return menu;
}

// The same two-way binding as selectOf, for a choice drawn as segments instead of a menu.
ReportSeg *segOf(MReportSheet &sheet, const QString &label, const QList<ReportOption> &options, QString ReportOptions::*field,
             std::function<void(QString)> pick)
{
    ReportSheetModel &m = sheet.model();
    auto *seg = new ReportSeg(label, options, m.options().*field, std::move(pick));
    QObject::connect(&m, &ReportSheetModel::optionsChanged, seg,
                     [&m, seg, field] { seg->setSelected(m.options().*field); });
    return seg;
}

QWidget *emailsOf(MReportSheet &sheet)
{
    ReportSheetModel &m = sheet.model();
    // The text goes to the model as it is typed, commas included. The limit of five addresses in
    // the hint is not checked at this point.
    auto *field = new ReportFloatText(QStringLiteral("שליחה לרואה החשבון במייל"), QStringLiteral("עד 5 כתובות, מופרדות בפסיק"),
                                  true, sheet.fieldBg(), [&m](QString text) { m.setEmails(std::move(text)); });
    field->setObjectName(QStringLiteral("rpEmails"));
    field->setText(m.options().emails);
    // The field itself stays and only its text is set again, so a change elsewhere in the options
    // does not cost the user the focus.
    QObject::connect(&m, &ReportSheetModel::optionsChanged, field, [&m, field] { field->setText(m.options().emails); });
    return above(field, reportsStyle().sectionGap);
}

// ---- Income ----

QWidget *typesGrid(MReportSheet &sheet)
{
    const ReportsStyle &st = reportsStyle();
    ReportSheetModel &m = sheet.model();
    auto *grid = new QWidget;
    auto *g = new QGridLayout(grid);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(st.gridColumnGap);
    g->setVerticalSpacing(0);
    // The boxes fill two columns row by row: index 3 lands in row 3 / 2 = 1 and column 3 % 2 = 1.
    // With an odd number of types the last cell stays empty.
    for (qsizetype i = 0; i < RP_INCOME_TYPES.size(); ++i) {
        // A copy for this round of the loop. The lambdas below run long after the loop has ended,
        // so they capture the key by value.
        const QString key = RP_INCOME_TYPES[i].first;
        auto *check = new ReportCheck(RP_INCOME_TYPES[i].second, m.options().types.contains(key),
                                  [&m, key] { m.toggleType(key); });
        // Besides a click on the box itself, the words "select all" and "reset" under the grid
        // change the types too; this is how the boxes learn of it.
        QObject::connect(&m, &ReportSheetModel::optionsChanged, check,
                         [&m, check, key] { check->setOn(m.options().types.contains(key)); });
        g->addWidget(above(check, st.infoAbove), int(i / 2), int(i % 2));
    }
    // Equal stretch gives both columns the same width, whatever the length of the labels.
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    return grid;
}

QWidget *incomeBody(MReportSheet &sheet)
{
    const ReportsStyle &st = reportsStyle();
    ReportSheetModel &m = sheet.model();
    QWidget *body = column();
    QVBoxLayout *box = boxOf(body);
    box->addWidget(periodOf(sheet, false));
    box->addSpacing(st.sectionGap);
    box->addWidget(Kit::text(QStringLiteral("סוגי המסמכים"), st.heading, W::c().sub));
    box->addSpacing(st.headingBelow);
    box->addWidget(typesGrid(sheet));
    auto *words = new QWidget;
    auto *row = new QHBoxLayout(words);
    row->setContentsMargins(0, st.wordsTop, 0, 0);
    row->setSpacing(st.wordsGap);
    // The keys behind "select all" come from the same list the grid is drawn from, so a type added
    // to RP_INCOME_TYPES is covered by both.
    QStringList all;
    for (const ReportOption &t : RP_INCOME_TYPES)
        all.append(t.first);
    row->addWidget(new MLinkWord(QStringLiteral("סימון הכול"), st.linkWord, Type::REGULAR, st.brandGreen,
                                  [&m, all] { m.setTypes(all); }));
    // An empty list clears every type. The check boxes are not touched here; they follow through
    // optionsChanged.
    row->addWidget(new MLinkWord(QStringLiteral("איפוס"), st.linkWord, Type::REGULAR, st.brandGreen,
                                  [&m] { m.setTypes({}); }));
    row->addStretch(1);
    box->addWidget(words);
    ReportSelect *clients = selectOf(sheet, QStringLiteral("לקוח"), m.clientOptions(), &ReportOptions::client,
                                 [&m](QString key) { m.setClient(std::move(key)); });
    // The client list may arrive after the sheet is built, so the menu first takes the list there
    // is and is filled again on loadedChanged. The options are set before the value, so that the
    // value is looked for in the new list and not in the old one.
    QObject::connect(&m, &ReportSheetModel::loadedChanged, clients, [&m, clients] {
        clients->setOptions(m.clientOptions());
        clients->setValue(m.options().client);
    });
    box->addWidget(above(clients, st.sectionGap));
    box->addWidget(above(selectOf(sheet, QStringLiteral("סוג הקובץ"), RP_FORMATS, &ReportOptions::format,
                                  [&m](QString key) { m.setFormat(std::move(key)); }),
                         st.sectionGap));
    // The note speaks of the bookkeeping programs' file types only.
    auto *uniform = new ReportInfo(QStringLiteral("חשבשבת, פריוריטי ו-SAP מקבלים את הקובץ במבנה האחיד."));
    uniform->setObjectName(QStringLiteral("uniformNote"));
    // One lambda serves both the first showing and later changes, so the two cannot drift apart.
    const auto showUniform = [&m, uniform] { uniform->setVisible(rpUniformFormat(m.options().format)); };
    box->addWidget(uniform);
    QObject::connect(&m, &ReportSheetModel::optionsChanged, uniform, showUniform);
    // Called by hand once, because the connection reacts only to later changes. It must come after
    // addWidget has given the note a parent: setVisible(true) on a widget without a parent would
    // open it as a window of its own.
    showUniform();
    box->addWidget(emailsOf(sheet));
    return body;
}

// ---- VAT ----

QWidget *vatBody(MReportSheet &sheet)
{
    ReportSheetModel &m = sheet.model();
    QWidget *body = column();
    QVBoxLayout *box = boxOf(body);
    // No callback is needed: the only link is an https address, which ReportInfo opens itself.
    box->addWidget(new ReportInfo({{QStringLiteral("המס על העסקאות, פחות מס התשומות מההוצאות שנקלטו."), std::nullopt},
                               {QStringLiteral("לתשלום באתר רשות המיסים ↗"), QString::fromLatin1(RP_VAT_URL)}},
                              nullptr));
    box->addWidget(periodOf(sheet, true));
    // Until the first figures arrive the maker returns null and the area is empty. The sheet is
    // captured along with the model because rpVatLive needs it for the way to the expenses and for
    // the lock question.
    box->addWidget(liveOf(sheet, [&sheet, &m]() -> QWidget * {
        return m.vat() ? rpVatLive(sheet, *m.vat()) : nullptr;
    }));
    return body;
}

// Gives the one control that fits the lock state of the period, or null when there is nothing to
// show; the caller must test for null. The state is read at the time of the call, so the result is
// right only until the live area is next rebuilt.
QWidget *lockControl(MReportSheet &sheet)
{
    ReportSheetModel &m = sheet.model();
    const ReportVatLock lock = m.vatLock();
    switch (lock.kind) {
    case ReportVatLock::Kind::locked:
        return new ReportNote(rpLockedNote(lock.until), QStringLiteral("התקופה סומנה כמדווחת ונעולה"));
    case ReportVatLock::Kind::early:
        return new ReportInfo(QStringLiteral("אפשר לנעול תקופה רק אחרי שהיא מסתיימת"));
    case ReportVatLock::Kind::ready: {
        // Locking closes the period to documents and expenses: the user says so first.
        auto *button = new MGreyButton(QStringLiteral("סימון כמדווח ונעילת התקופה"), [&sheet, &m] {
            // Clicking the button locks nothing by itself; lock() is reached only through the
            // callback handed to the question. That callback holds the model and not the button,
            // since the live area may be rebuilt, and the button replaced, while the question is
            // open.
            MConfirm::ask(&sheet, QStringLiteral("לסמן את התקופה כמדווחת ולנעול אותה?"),
                          QStringLiteral("אחרי הנעילה אי אפשר להפיק מסמך או לשנות הוצאה בתקופה או לפניה. אפשר לפתוח "
                                         "את הנעילה בהגדרות דוחות והנה״ח."),
                          [&m] { m.lock(); });
        });
        button->setObjectName(QString::fromLatin1(LOCK_BUTTON));
        button->setWide(true);
        // The new button takes its busy look from the model, so a rebuild in the middle of locking
        // does not bring back an idle one.
        button->setBusy(m.locking());
        return above(button, reportsStyle().actionAbove);
    }
    // Leaves the switch for the null at the end, which the caller takes as "add nothing".
    case ReportVatLock::Kind::hidden:
        break;
    }
    return nullptr;
}

} // namespace

QWidget *rpVatLive(MReportSheet &sheet, const VatReport &r)
{
    // The figures come from the report passed in, but the lock state and the Drive flags come from
    // the sheet's model, so the result is a mix of both at the moment of the call.
    ReportSheetModel &m = sheet.model();
    QWidget *live = column();
    QVBoxLayout *box = boxOf(live);
    using Row = ReportSum::Row;
    // The sign of the amount due is told by words: -120 reads as a refund of 120, while 120 reads
    // as 120 to pay. Zero is not negative, so it appears as 0 to pay. The label and abs() must
    // stay together, or a refund would look like a debt.
    box->addWidget(new ReportSum({
        Row::section(QStringLiteral("עסקאות")),
        Row::line(QStringLiteral("עסקאות חייבות (לפני מע״מ)"), amount(r.salesTaxable)),
        Row::line(QStringLiteral("עסקאות פטורות ובשיעור אפס"), amount(r.salesExempt)),
        Row::line(QStringLiteral("מע״מ עסקאות"), amount(r.salesVat)),
        Row::section(QStringLiteral("תשומות")),
        Row::line(QStringLiteral("תשומות (לפני מע״מ)"), amount(r.inputsNet)),
        Row::line(QStringLiteral("מע״מ תשומות ציוד"), amount(r.assetsVat)),
        Row::line(QStringLiteral("מע״מ תשומות אחרות"), amount(r.otherVat)),
        Row::line(r.due.isNegative() ? QStringLiteral("מע״מ להחזר") : QStringLiteral("מע״מ לתשלום"), amount(r.due.abs()),
                  std::nullopt, true),
    }));
    // rpVatBad decides whether the figures call for a warning; with no value the box is left out.
    // The link captures only the sheet, as `bad` is gone once this statement ends.
    if (const std::optional<ReportWarning> bad = rpVatBad(r))
        box->addWidget(new ReportWarn(bad->title, bad->text, QStringLiteral("להוצאות"), [&sheet] { sheet.toExpenses(); }));
    // One waiting document has its own sentence; from two on the number takes the place of {0}. At
    // zero there is no note.
    if (r.pending >= 1)
        box->addWidget(new ReportNote(I18n::plural(r.pending, QStringLiteral("מסמך אחד ממתין לתשובה מרשות המיסים ועוד לא נכלל בדוח"),
                                               QStringLiteral("{0} מסמכים ממתינים לתשובה מרשות המיסים ועוד לא נכללו בדוח"))));
    if (QWidget *lock = lockControl(sheet))
        box->addWidget(lock);
    // The button exists only while the model offers Drive. Like the lock button it takes its busy
    // state at build time and relies on the rebuild to change it.
    if (m.showDrive()) {
        auto *drive = new MGreyButton(QStringLiteral("שמירה ב-Google Drive"), [&m] { m.saveDrive(); });
        drive->setObjectName(QString::fromLatin1(DRIVE_BUTTON));
        drive->setWide(true);
        drive->setBusy(m.savingDrive());
        box->addWidget(above(drive, reportsStyle().actionAbove));
    }
    return live;
}

namespace {

// ---- Advances ----

QWidget *advanceBody(MReportSheet &sheet)
{
    ReportSheetModel &m = sheet.model();
    QWidget *body = column();
    QVBoxLayout *box = boxOf(body);
    // Built before the settings are sure to be there, and built again when they load.
    auto *info = new ReportRebuilt([&sheet, &m]() -> QWidget * {
        QList<ReportPart> parts;
        // A missing rate is reported only when the settings are loaded and the rate in them is
        // zero. While they are still absent nothing is claimed, so the sentence does not flash up
        // during loading.
        if (m.settings() && m.settings()->advanceTaxRate.isZero()) {
            parts.append({QStringLiteral("אחוז המקדמות של העסק עוד לא הוגדר."), std::nullopt});
            // The third value is the text put after this part when another one follows, here the
            // stop before the payment link. The pelvo-rp scheme marks a link handled inside the
            // program.
            parts.append({QStringLiteral("להגדרה"), QStringLiteral("pelvo-rp://settings"), QStringLiteral(". ")});
        }
        parts.append({QStringLiteral("לתשלום המקדמות באתר רשות המיסים ↗"), QString::fromLatin1(RP_ADVANCE_URL)});
        // The callback can ignore its argument: the settings link is the only internal one in
        // these parts, and the payment link is opened by ReportInfo without coming here.
        return new ReportInfo(parts, [&sheet](const QString &) { sheet.toSettings(); });
    });
    QObject::connect(&m, &ReportSheetModel::loadedChanged, info, &ReportRebuilt::refresh);
    box->addWidget(info);
    box->addWidget(periodOf(sheet, false));
    box->addWidget(liveOf(sheet, [&m]() -> QWidget * {
        if (!m.adv())
            return nullptr;
        const AdvanceReport &a = *m.adv();
        using Row = ReportSum::Row;
        // The rate is a percentage and not money, so it goes in as ready text with its % sign and
        // is marked to be drawn plainly, while the other lines pass through amount().
        return new ReportSum({
            Row::section(QStringLiteral("עסקאות")),
            Row::line(QStringLiteral("המחזור העסקי"), amount(a.turnover)),
            Row::line(QStringLiteral("% מקדמות מס הכנסה"), a.rate.normalized().toString() + u'%', std::nullopt, false,
                      false),
            Row::line(QStringLiteral("המקדמה לפי האחוז"), amount(a.advance)),
            Row::section(QStringLiteral("ניכויים")),
            Row::line(QStringLiteral("ניכוי במקור"), amount(a.withheld)),
            Row::line(QStringLiteral("מקדמות לתשלום"), amount(a.due), std::nullopt, true),
        });
    }));
    return body;
}

// ---- Detailed VAT reporting ----

QWidget *pcnBody(MReportSheet &sheet)
{
    const ReportsStyle &st = reportsStyle();
    ReportSheetModel &m = sheet.model();
    QWidget *body = column();
    QVBoxLayout *box = boxOf(body);
    box->addWidget(new ReportInfo(QStringLiteral("מ-1.1.2026 עסק עם מחזור הכנסות של יותר מ-500,000 ₪ מגיש למע״מ דיווח מפורט, "
                                             "מסמך אחר מסמך (PCN874).")));
    auto *text = new ReportRebuilt([&m, &st]() -> QWidget * {
        // Settings that have not loaded count as "not marked", so the general advice shows first
        // and gives way once they arrive and say otherwise.
        const bool marked = m.settings() && m.settings()->pcnReport;
        MText *t = Kit::text(marked ? QStringLiteral("העסק מסומן כחייב בדיווח מפורט. הפקת הקובץ עצמו תתווסף בקרוב.")
                                    : QStringLiteral("אם המחזור השנתי של העסק הוא 500,000 ₪ ומעלה, סמנו אותו בהגדרות כחייב "
                                                     "בדיווח מפורט. הפקת הקובץ עצמו תתווסף בקרוב."),
                             st.paragraph, W::c().ink, {.lines = 0});
        t->setObjectName(QStringLiteral("rpPcnText"));
        QWidget *w = column();
        boxOf(w)->setContentsMargins(0, st.paragraphPadV, 0, st.paragraphPadV);
        boxOf(w)->addWidget(t);
        return w;
    });
    // This body has no live figures, so it does not go through liveOf and needs its own
    // connection.
    QObject::connect(&m, &ReportSheetModel::loadedChanged, text, &ReportRebuilt::refresh);
    box->addWidget(text);
    return body;
}

// ---- Expenses ----

QString packSub(const std::optional<ExpenseReport> &exp)
{
    // Before the figures load the number of originals is unknown, so the sentence promises them
    // without a count. This test must stay first, as the ones below read through the optional.
    if (!exp)
        return QStringLiteral("ZIP אחד: הדוח, קובץ CSV וכל החשבוניות המקוריות");
    if (exp->originals == 1)
        return QStringLiteral("ZIP אחד: הדוח, קובץ CSV והחשבונית המקורית שצורפה");
    // One original was dealt with above, so from here on it is either none or at least two; 12
    // originals reach the last sentence, with 12 in the place of {0}.
    if (exp->originals < 1)
        return QStringLiteral("ZIP אחד: הדוח וקובץ CSV. לא צורפו חשבוניות מקוריות בתקופה");
    return I18n::t(QStringLiteral("ZIP אחד: הדוח, קובץ CSV וכל {0} החשבוניות המקוריות"), {digits(exp->originals)});
}

QWidget *expensesFigures(const ExpenseReport &e)
{
    QWidget *w = column();
    using Row = ReportSum::Row;
    // The number of documents is a count and goes through digits(), marked as not being money; the
    // sums below it go through amount().
    boxOf(w)->addWidget(new ReportSum({
        Row::section(QStringLiteral("בתקופה")),
        Row::line(QStringLiteral("מסמכי הוצאות"), digits(e.count), std::nullopt, false, false),
        Row::line(QStringLiteral("סכום לפני מע״מ"), amount(e.net)),
        Row::line(QStringLiteral("מע״מ שעל המסמכים"), amount(e.vat)),
        Row::line(QStringLiteral("מע״מ שנדרש בניכוי"), amount(e.vatClaimed)),
        Row::line(QStringLiteral("סה״כ כולל מע״מ"), amount(e.total), std::nullopt, true),
    }));
    // 80 MiB, or 83,886,080 bytes. The comparison is strict, so a package of exactly that size
    // gets no note.
    constexpr qint64 PACKAGE_LIMIT = 80LL * 1024 * 1024;
    if (e.originalsSize > PACKAGE_LIMIT) {
        // Rounds up to whole MiB, so the size named is above the limit whenever the note shows:
        // one byte over gives (83,886,081 + 1,048,575) / 1,048,576 = 81. Rounding down would say
        // 80 and call it too much.
        const qint64 mib = (e.originalsSize + 1048575) / 1048576;
        boxOf(w)->addWidget(new ReportNote(I18n::t(QStringLiteral("החשבוניות המקוריות בתקופה שוקלות {0} מ״ב, יותר מדי לחבילה אחת. "
                                                              "כדי להפיק חבילה, בחרו תקופה קצרה יותר."),
                                               {digits(mib)})));
    }
    return w;
}

QWidget *expensesBody(MReportSheet &sheet)
{
    const ReportsStyle &st = reportsStyle();
    ReportSheetModel &m = sheet.model();
    QWidget *body = column();
    QVBoxLayout *box = boxOf(body);
    box->addWidget(periodOf(sheet, false));
    box->addWidget(segOf(sheet, QStringLiteral("סיכום לפי"), RP_EXPENSE_BY, &ReportOptions::by,
                         [&m](QString key) { m.setBy(std::move(key)); }));
    auto *menus = new QWidget;
    auto *row = new QHBoxLayout(menus);
    row->setContentsMargins(0, st.sectionGap, 0, 0);
    row->setSpacing(st.sectionGap);
    ReportSelect *suppliers = selectOf(sheet, QStringLiteral("ספק"), m.supplierOptions(), &ReportOptions::supplier,
                                   [&m](QString key) { m.setSupplier(std::move(key)); });
    // As with the clients of the income report, the list goes in before the value.
    QObject::connect(&m, &ReportSheetModel::loadedChanged, suppliers, [&m, suppliers] {
        suppliers->setOptions(m.supplierOptions());
        suppliers->setValue(m.options().supplier);
    });
    ReportSelect *format = selectOf(sheet, QStringLiteral("סוג הקובץ"), RP_FILE_TYPES, &ReportOptions::format,
                                [&m](QString key) { m.setFormat(std::move(key)); });
    format->setObjectName(QStringLiteral("rpFormat"));
    // The dimming is set once for the state at opening and then follows the package option, since
    // the signal tells only of later changes.
    format->setDimmed(m.options().pack);
    QObject::connect(&m, &ReportSheetModel::optionsChanged, format, [&m, format] { format->setDimmed(m.options().pack); });
    // Equal stretch halves the row between the two menus, and the bottom alignment keeps their
    // lower edges level even if one is taller.
    row->addWidget(suppliers, 1, Qt::AlignBottom);
    row->addWidget(format, 1, Qt::AlignBottom);
    box->addWidget(menus);
    box->addWidget(liveOf(sheet, [&m]() -> QWidget * { return m.exp() ? expensesFigures(*m.exp()) : nullptr; }));
    // The wanted state is worked out from the model and not from the card, so the model stays the
    // only judge of whether the package is on. The card changes when setOn is called from
    // optionsChanged.
    auto *pack = new ReportPack(m.options().pack, packSub(m.exp()), [&m] { m.setPack(!m.options().pack); });
    QObject::connect(&m, &ReportSheetModel::optionsChanged, pack, [&m, pack] { pack->setOn(m.options().pack); });
    // The card lies outside the live area and is only given new words, so new figures do not take
    // the focus from it.
    QObject::connect(&m, &ReportSheetModel::liveChanged, pack, [&m, pack] { pack->setSub(packSub(m.exp())); });
    box->addWidget(pack);
    box->addWidget(emailsOf(sheet));
    return body;
}

// ---- Profit and loss ----

QWidget *pnlInfo(MReportSheet &sheet, const PnlReport &p)
{
    // The exempt business is tested first, because its income goes by the money received whatever
    // method is stored. A method that is neither cash nor accrual ends in the last sentence.
    QString method;
    if (p.patur)
        method = QStringLiteral("עוסק פטור: ההכנסות לפי הכסף שהתקבל בקבלות.");
    else if (p.method == u"cash")
        method = QStringLiteral("לפי שיטת הדיווח שבהגדרות: על בסיס מזומן.");
    else if (p.method == u"accrual")
        method = QStringLiteral("לפי שיטת הדיווח שבהגדרות: על בסיס מצטבר.");
    else
        method = QStringLiteral("שיטת הדיווח לא נקבעה, ולכן ההכנסות מחושבות לפי המסמכים שהופקו.");
    QList<ReportPart> parts{{method, std::nullopt}};
    // An exempt business gets no link, as the method does not matter to it. For the others the
    // word is "define" when the method is unset and "change" when one was chosen.
    if (!p.patur)
        parts.append({p.method == u"unset" ? QStringLiteral("להגדרה") : QStringLiteral("לשינוי"),
                      QStringLiteral("pelvo-rp://settings")});
    return new ReportInfo(parts, [&sheet](const QString &) { sheet.toSettings(); });
}

QWidget *pnlFigures(const PnlReport &p)
{
    const ReportsStyle &st = reportsStyle();
    // The same report is drawn in two ways: expenses in full, or only the part recognised for tax.
    // This flag picks the heading and whether the lines explain their share.
    const bool full = p.share == u"full";
    using Row = ReportSum::Row;
    QList<Row> rows{Row::section(QStringLiteral("הכנסות, בלי מע״מ"))};
    for (const auto &[label, value] : rpPnlIncome(p))
        rows.append(Row::line(label, amount(value)));
    rows.append(Row::section(full ? QStringLiteral("הוצאות, בסכום המלא") : QStringLiteral("הוצאות, החלק המוכר למס")));
    for (const PnlLine &l : p.lines) {
        std::optional<QString> small;
        // The explanation is shown only where the amount differs from the full sum by a stated
        // share. A line with share "25" and a full sum of 400 gets "25% of 400" under its label;
        // one with share "100" or an empty share gets nothing.
        if (!full && !l.share.isEmpty() && l.share != u"100")
            small = rpRtl(I18n::t(QStringLiteral("{0}% מתוך {1}"), {l.share, amount(l.full)}));
        rows.append(Row::line(l.label, amount(l.amount), small));
    }
    // Without this row the expenses heading would stand over nothing, which could be taken for
    // figures that failed to load.
    if (p.lines.isEmpty())
        rows.append(Row::line(QStringLiteral("אין הוצאות בתקופה"), QString(), std::nullopt, false, false));
    // As with the VAT due, the label carries the sign: -300 reads as a loss of 300, and zero
    // counts as a profit.
    rows.append(Row::line(p.profit.isNegative() ? QStringLiteral("הפסד לפני מס") : QStringLiteral("רווח לפני מס"),
                          amount(p.profit.abs()), std::nullopt, true));
    QWidget *w = column();
    boxOf(w)->addWidget(new ReportSum(rows));
    // Equipment is left out of the expenses above, and the note says so with the sum; when there
    // is none, no note is needed.
    if (!p.assets.isZero()) {
        MText *note = Kit::text(I18n::t(QStringLiteral("ציוד ונכסים קבועים ({0}) אינם הוצאה של התקופה ולא נכללו."),
                                        {amount(p.assets)}),
                                st.assetsNote, W::c().muted, {.verbatim = true, .lines = 0});
        boxOf(w)->addWidget(above(note, st.assetsAbove));
    }
    return w;
}

QWidget *pnlBody(MReportSheet &sheet)
{
    const ReportsStyle &st = reportsStyle();
    ReportSheetModel &m = sheet.model();
    QWidget *body = column();
    QVBoxLayout *box = boxOf(body);
    // The sentence on the method stands above the period picker, apart from the figures, so it is
    // a rebuilt part of its own. It does not show a load error; that is left to the live area
    // below, so the failure is told once.
    auto *info = new ReportRebuilt([&sheet, &m]() -> QWidget * { return m.pnl() ? pnlInfo(sheet, *m.pnl()) : nullptr; });
    QObject::connect(&m, &ReportSheetModel::liveChanged, info, &ReportRebuilt::refresh);
    box->addWidget(info);
    box->addWidget(periodOf(sheet, true));
    box->addWidget(segOf(sheet, QStringLiteral("ההוצאות"), RP_PNL_SHARE, &ReportOptions::share,
                         [&m](QString key) { m.setShare(std::move(key)); }));
    // The `by` option is shared with the expenses report, which offers the values of
    // RP_EXPENSE_BY; the list given here must hold the values meant for this report.
    box->addWidget(segOf(sheet, QStringLiteral("הצגת ההוצאות"), RP_PNL_BY, &ReportOptions::by,
                         [&m](QString key) { m.setBy(std::move(key)); }));
    box->addWidget(liveOf(sheet, [&m]() -> QWidget * { return m.pnl() ? pnlFigures(*m.pnl()) : nullptr; }));
    box->addWidget(above(selectOf(sheet, QStringLiteral("סוג הקובץ"), RP_FILE_TYPES, &ReportOptions::format,
                                  [&m](QString key) { m.setFormat(std::move(key)); }),
                         st.sectionGap));
    return body;
}

// ---- The receipts book and the numbering check ----

QWidget *bookBody(MReportSheet &sheet)
{
    QWidget *body = column();
    // This report and the numbering check show no figures in the sheet: the body only collects the
    // choices.
    boxOf(body)->addWidget(new ReportInfo(QStringLiteral("כל התקבולים והתשלומים של התקופה, שורה לכל תשלום.")));
    boxOf(body)->addWidget(periodOf(sheet, true));
    return body;
}

QWidget *continuityBody(MReportSheet &sheet)
{
    ReportSheetModel &m = sheet.model();
    QWidget *body = column();
    boxOf(body)->addWidget(new ReportInfo(QStringLiteral("בודק שמספור המסמכים רציף, ומראה אם חסר מספר.")));
    boxOf(body)->addWidget(periodOf(sheet, false));
    // The menu is bound to docType, a single key, unlike the income report, where several types
    // can be ticked at once.
    boxOf(body)->addWidget(above(selectOf(sheet, QStringLiteral("סוג המסמך"), RP_ALL_TYPES, &ReportOptions::docType,
                                          [&m](QString key) { m.setDocType(std::move(key)); }),
                                 reportsStyle().sectionGap));
    return body;
}

} // namespace

QWidget *rpBody(MReportSheet &sheet)
{
    // The kind is read once, when the body is built. The keys are compared exactly, upper and
    // lower case included, and a new report needs a branch here or it ends up with the empty
    // column.
    const QString &kind = sheet.model().kind();
    if (kind == u"income")
        return incomeBody(sheet);
    if (kind == u"vat")
        return vatBody(sheet);
    if (kind == u"advance")
        return advanceBody(sheet);
    if (kind == u"pcn")
        return pcnBody(sheet);
    if (kind == u"expenses")
        return expensesBody(sheet);
    if (kind == u"pnl")
        return pnlBody(sheet);
    if (kind == u"book")
        return bookBody(sheet);
    if (kind == u"continuity")
        return continuityBody(sheet);
    // Not null, so the caller can place the result without testing it.
    return column();
}
