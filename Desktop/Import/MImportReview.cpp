/*
 * Builds the page a user sees between the reading of an import and its writing: a column of cards
 * drawn from the review's own copy of the import state, ending in the choices and the two buttons.
 * Cards for documents and for numbering are left out when their lists are empty. A tick row paints
 * its own box and signals a flip made by the user; the review stores that answer in a plain field,
 * and the commit reads the fields, not the rows. Setters called from code therefore change the
 * field and the row together. The model is asked to write only through commit, which does nothing
 * while the model is busy.
 */
#include "Desktop/Import/MImportReview.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/import/ImportModel.h"
#include "Core/ui/import/ImportScreenTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Import/ImportParts.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace ImportParts;

namespace {

// A table row of three texts: the first takes what is left, the others fixed widths.
QWidget *tableRow(const QString &a, const QString &b, const QString &c, bool head)
{
    const ImportStyle &s = importStyle();
    const Type::Face face = head ? s.head : s.row;
    const Color ink = head ? W::c().muted : W::c().ink;
    // Head cells are given as plain literals, while body cells arrive as finished text (names,
    // amounts, numbers), so verbatim is set for the body alone.
    MText *first = Kit::text(a, face, ink, {.verbatim = !head});
    MText *second = Kit::text(b, face, ink, {.verbatim = !head});
    MText *third = Kit::text(c, face, ink, {.verbatim = !head});
    // Each row is a widget with a layout of its own, so nothing but these shared widths keeps the
    // second and third columns in line from row to row.
    second->setFixedWidth(s.reviewCol2);
    third->setFixedWidth(s.reviewCol3);
    auto *w = new QWidget;
    auto *r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(0);
    r->addWidget(first, 1);
    r->addWidget(second);
    r->addWidget(third);
    return w;
}

QWidget *spaced(QWidget *w, int top, int bottom = 0)
{
    return padded(w, top, bottom);
}

} // namespace

// ---- The check row ----

MImportCheck::MImportCheck(const QString &title, const QString &detail, bool on, QWidget *parent)
    : MHandButton(parent), flag(on)
{
    const ImportStyle &s = importStyle();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    auto *r = new QHBoxLayout(this);
    r->setContentsMargins(0, s.reviewV, 0, s.reviewV);
    r->setSpacing(s.reviewGap);
    // The box is painted, not a child widget. This blank holds its place beside the texts, and is
    // taller by checkDrop because paintEvent draws the box that much lower.
    auto *boxSpace = new QWidget;
    boxSpace->setFixedSize(s.checkBox, s.checkBox + s.checkDrop);
    boxSpace->setAttribute(Qt::WA_TransparentForMouseEvents);
    r->addWidget(boxSpace, 0, Qt::AlignTop);
    QVBoxLayout *texts = nullptr;
    QWidget *col = column(importStyle().textLines, &texts);
    // Like the blank above, the texts let the mouse through: a press on them lands on the row
    // itself, which is the button.
    col->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(Kit::text(title, s.row, W::c().ink, {.verbatim = true, .lines = 0}));
    texts->addWidget(Kit::text(detail, s.small, W::c().muted, {.lines = 0}));
    r->addWidget(col, 1);
    // The flag is turned before the signal goes out, so a listener gets the new value: a row that
    // was off emits true. This is the one place that emits flipped.
    setAction([this] {
        setOn(!flag);
        Q_EMIT flipped(flag);
    });
    // The button has no text of its own, the title being a child label, so the name for assistive
    // tools is set by hand.
    setAccessibleName(title);
}

// Changes the tick without emitting flipped. A caller that keeps its own copy of the answer has to
// update it too, as the review's setters do.
void MImportCheck::setOn(bool on)
{
    if (flag == on)
        return;
    flag = on;
    update();
}

// Draws the box where the constructor left room for it, so the top offset here and the margins and
// blank there must change together.
void MImportCheck::paintEvent(QPaintEvent *)
{
    const ImportStyle &s = importStyle();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The layout turns itself round for right-to-left, but painted shapes do not, hence the
    // explicit mirroring over the row's width. The inset of 1 on each side makes a box of 20, say,
    // come out 18 wide.
    const QRectF box = Kit::mirrored(QRectF(0, s.reviewV + s.checkDrop, s.checkBox, s.checkBox).adjusted(1, 1, -1, -1), width(), rtl);
    if (flag) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(W::c().check));
        p.drawRoundedRect(box, s.checkRadius, s.checkRadius);
        // The mark is centred on the box by stepping back half its size: with a centre at 10 and
        // an icon of 12 it runs from 4 to 16.
        const QRectF mark(box.center().x() - s.checkIcon / 2.0, box.center().y() - s.checkIcon / 2.0, s.checkIcon,
                          s.checkIcon);
        Kit::paintIcon(p, Icons::Check(), mark, QColor(W::c().white), false);
    } else {
        Kit::strokeRounded(p, box, s.checkRadius, s.checkLine, QColor(W::c().muted), true);
    }
}

// ---- The review ----

MImportReview::MImportReview(ImportModel &model, ImportState state, std::function<void()> cancel, QWidget *parent)
    : QWidget(parent), m(model), st(std::move(state)), onCancel(std::move(cancel))
{
    // The state has been moved into st by now, so the card builders read the member, never the
    // parameter.
    const ImportStyle &s = importStyle();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(s.columnGap);
    col->addWidget(summary());
    if (!st.review.documents.isEmpty())
        col->addWidget(documents());
    if (!st.review.numbering.isEmpty())
        col->addWidget(numbering());
    col->addWidget(decisions());
    // Connected after decisions() has run, since that is where importBtn is made and the handler
    // uses it without a check. With this as the context, the connection ends with the review.
    connect(&m, &ImportModel::busyChanged, this, [this] { importBtn->setBusy(m.busy()); });
}

QWidget *MImportReview::summary()
{
    const ImportStyle &s = importStyle();
    const ImportReview &r = st.review;
    MCard *c = card(I18n::t(QStringLiteral("מה נמצא ב{0}"), {m.sourceName(st)}),
                    QStringLiteral("עוד לא נכנס דבר. אחרי האישור הכול נכנס, ואפשר לבטל עד 30 יום."));
    c->setObjectName(QStringLiteral("reviewSummary"));
    c->addWidget(spaced(Kit::text(countsLine(r.counts), s.counts, W::c().sub, {.verbatim = true, .lines = 0}), importStyle().countsTop));
    // Both notes below appear from a count of one: 0 adds no line, 1 takes the singular wording,
    // and 3 takes the plural with the number in place of {0}.
    if (r.clientsExisting >= 1)
        c->addWidget(spaced(Kit::text(I18n::plural(r.clientsExisting,
                                                   QStringLiteral("לקוח אחד כבר קיים כאן (אותו מספר או אותו שם), והמסמכים שלו יתחברו אליו בלי כפילות."),
                                                   QStringLiteral("{0} מהלקוחות כבר קיימים כאן (אותו מספר או אותו שם), והמסמכים שלהם יתחברו אליהם בלי כפילות.")),
                                      s.small, W::c().sub, {.verbatim = true, .lines = 0}),
                            importStyle().noteTop));
    if (r.originals >= 1)
        c->addWidget(spaced(Kit::text(I18n::plural(r.originals, QStringLiteral("מסמך אחד מגיע עם ה-PDF המקורי."),
                                                   QStringLiteral("{0} מסמכים מגיעים עם ה-PDF המקורי.")),
                                      s.small, W::c().sub, {.verbatim = true, .lines = 0}),
                            importStyle().hintGap));
    return c;
}

QWidget *MImportReview::documents()
{
    const ImportStyle &s = importStyle();
    auto *c = new MCard(s.smallCardPad);
    c->setObjectName(QStringLiteral("reviewDocuments"));
    c->addWidget(tableRow(QStringLiteral("סוג"), QStringLiteral("מסמכים"), QStringLiteral("סה״כ"), true));
    for (const ReviewDocs &d : st.review.documents) {
        c->addWidget(new MRowLine);
        QVBoxLayout *lines = nullptr;
        QWidget *group = column(importStyle().groupLines, &lines);
        group->setContentsMargins(0, importStyle().reviewV, 0, importStyle().reviewV);
        // A type with no total gets a dash, which keeps "no sum known" apart from a sum of zero,
        // which is still printed as money.
        lines->addWidget(tableRow(reviewDocName(d), importCount(d.n),
                                  d.total ? money(*d.total, u"ILS") : QStringLiteral("—"), false));
        lines->addWidget(Kit::text(reviewDocDates(d), s.dates, W::c().muted, {.verbatim = true}));
        c->addWidget(group);
    }
    return c;
}

QWidget *MImportReview::numbering()
{
    const ImportStyle &s = importStyle();
    auto *c = new MCard(s.smallCardPad);
    c->setObjectName(QStringLiteral("reviewNumbering"));
    c->addWidget(Kit::text(QStringLiteral("המספור ממשיך"), s.title, W::c().ink));
    c->addWidget(spaced(Kit::text(QStringLiteral("המסמך הבא של כל סוג יקבל את המספר שאחרי האחרון שהופק שם"), s.hint,
                                  W::c().sub, {.lines = 0}),
                        s.hintGap, s.hintBelow));
    c->addWidget(tableRow(QStringLiteral("סוג"), QStringLiteral("אחרון שם"), QStringLiteral("הבא כאן"), true));
    for (const ReviewNumbering &n : st.review.numbering) {
        c->addWidget(new MRowLine);
        // The name is translated here because tableRow passes body cells on verbatim. A type with
        // no highest imported number shows a dash there, while its next number is still worked out
        // by reviewNext.
        c->addWidget(spaced(tableRow(I18n::t(n.name), n.importedMax ? QString::number(*n.importedMax) : QStringLiteral("—"),
                                     QString::number(reviewNext(n)), false),
                            s.tableRowV, s.tableRowV));
    }
    if (st.review.numberConflicts >= 1)
        c->addWidget(spaced(Kit::text(I18n::plural(st.review.numberConflicts,
                                                   QStringLiteral("מסמך אחד עם מספר שכבר קיים כאן, ולכן הוא לא ייובא."),
                                                   QStringLiteral("{0} מסמכים עם מספר שכבר קיים כאן, ולכן הם לא ייובאו.")),
                                      s.hint, W::c().warn, {.verbatim = true, .lines = 0}),
                            importStyle().noteTop));
    return c;
}

// Makes the two tick rows and the buttons. The rows start from the fields reports and business,
// and their flips write back to those fields.
QWidget *MImportReview::decisions()
{
    const ImportStyle &s = importStyle();
    const ImportReview &r = st.review;
    MCard *c = card(QStringLiteral("לפני שמתחילים"), std::nullopt);
    c->setObjectName(QStringLiteral("reviewDecisions"));
    reportsBox = new MImportCheck(
        I18n::t(QStringLiteral("לכלול את המסמכים וההוצאות שיובאו בדוחות המע״מ ובקובץ המבנה האחיד של Pelvo")),
        QStringLiteral("אם הדוחות לתקופות האלה כבר הוגשו מהתוכנה הקודמת, משאירים לא מסומן, כדי שלא ידווחו פעמיים"),
        reports);
    reportsBox->setObjectName(QStringLiteral("reportsCheck"));
    connect(reportsBox, &MImportCheck::flipped, this, [this](bool on) { reports = on; });
    c->addWidget(reportsBox);
    // The row exists only when the choice is offered, and businessBox stays null otherwise. The
    // imported details are dereferenced inside, so an offer has to imply that they are present.
    if (businessChoiceOffered(r)) {
        QString title = I18n::t(QStringLiteral("פרטי העסק מהתוכנה הקודמת: {0}"), {r.imported->legalName});
        if (!r.imported->taxId.isEmpty())
            title += QStringLiteral(" · ") + r.imported->taxId;
        businessBox = new MImportCheck(title, QStringLiteral("בהפקה הראשונה תאשרו אותם ותזינו כתובת דוא״ל"), business);
        businessBox->setObjectName(QStringLiteral("businessCheck"));
        connect(businessBox, &MImportCheck::flipped, this, [this](bool on) { business = on; });
        c->addWidget(businessBox);
    }
    // The tax number warning stands on its own: it can appear with or without the business row
    // above.
    const QString warning = taxIdWarning(r);
    if (!warning.isEmpty()) {
        MText *w = Kit::errorText(warning, s.hint, {.verbatim = true, .lines = 0});
        w->setObjectName(QStringLiteral("taxIdWarning"));
        c->addWidget(spaced(w, importStyle().warningTop));
    }
    if (!r.warnings.isEmpty()) {
        QStringList items;
        for (const ImportNote &n : r.warnings)
            items.append(n.message);
        auto *notes = new MImportExpander(
            I18n::plural(r.warnings.size(), QStringLiteral("הערה אחת מהקריאה"), QStringLiteral("{0} הערות מהקריאה")), items);
        notes->setObjectName(QStringLiteral("readNotes"));
        c->addWidget(spaced(notes, importStyle().noteTop));
    }
    importBtn = new MBtn(QStringLiteral("ייבוא"), MBtnKind::blue, [this] { commit(); });
    importBtn->setObjectName(QStringLiteral("commitImport"));
    // The signal tells of later changes only, so a button made while the model is already busy
    // needs its state set here.
    importBtn->setBusy(m.busy());
    // Cancelling just runs the callback given by the owner; the review itself neither stops the
    // run nor closes.
    cancelBtn = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { onCancel(); });
    cancelBtn->setObjectName(QStringLiteral("cancelImport"));
    c->addWidget(spaced(row({importBtn, cancelBtn, nullptr}, importStyle().actionsGap), importStyle().stateButtonsTop));
    return c;
}

// With no choice offered the answer is true whatever the field holds: not offered with business
// false gives true, offered and unticked gives false.
bool MImportReview::businessAnswer() const
{
    return businessChoiceOffered(st.review) ? business : true;
}

void MImportReview::setInReports(bool on)
{
    // The field is set directly because setOn sends no signal that would carry the value back.
    reports = on;
    reportsBox->setOn(on);
}

void MImportReview::setUseBusiness(bool on)
{
    business = on;
    // Without an offered choice there is no row to tick. The field still changes, but
    // businessAnswer passes over it.
    if (businessBox)
        businessBox->setOn(on);
}

void MImportReview::commit()
{
    // A call made while the model is busy is dropped, not kept for later.
    if (m.busy())
        return;
    m.commit(reports, businessAnswer());
}
