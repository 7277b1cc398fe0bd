/*
 * Shows the settlement of a case as a sheet: amount lines, notices, the signed agreement and the
 * buttons the present phase allows. SettleModel holds the state, and each change it signals leads
 * to redraw(), which compares a text signature of the view with the last one drawn. A different
 * signature rebuilds the body and the buttons; otherwise just the error line, the busy state and
 * the height are brought up to date. Buttons call the model or the sheet's callbacks, and replies
 * that come later pass through guarded().
 */
#include "Desktop/Cases/MCaseSettleSheet.h"

#include "Core/ThreadPool.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Core/ui/cases/SettleModel.h"
#include "Core/ui/cases/SettleRules.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Cases/MCaseAgreement.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The sizes of the settlement sheet.
struct SettleStyle
{
    qreal width = 480;
    int gap = 11;
    int top = 10;
    int lineGap = 8;
    Type::Face label = Type::body;
    Type::Face boldLabel = Type::body.at(Type::HEAVY);
    qreal amount = 15.4; // nominal sizes, as MAmount takes them
    qreal boldAmount = 17;
    qreal amountWeight = Type::BOLD;
    qreal boldAmountWeight = 800;
    Type::Face small = Type::caption;
    int boxPad = 10;
    qreal boxRadius = 10;
    int markGap = 8;
    int labelGap = 6;
    int buttonGap = 9;
};

// Built on the first call and shared by every settlement sheet; the constructor already needs it
// for the width given to the base.
const SettleStyle &settleStyle()
{
    static const SettleStyle st;
    return st;
}

// The picked file as read off the main thread.
QVBoxLayout *settleColumn(QWidget *w, int gap)
{
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(gap);
    return box;
}

// The file recorded on the case wins over the one just uploaded, so the shown name changes to the
// case's own as soon as the case carries one. With neither, the name is empty.
QString agreementName(const LegalCase &x, const std::optional<CaseFile> &uploaded)
{
    if (x.agreementFile)
        return x.agreementFile->name;
    return uploaded ? uploaded->name : QString();
}

} // namespace

MCaseSettleSheet::MCaseSettleSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("התחשבנות פיצויים"), settleStyle().width, std::move(onClose), layer), app(app),
      m(new SettleModel(app, x))
{
    setObjectName(QStringLiteral("settleSheet"));
    connect(m.get(), &SettleModel::changed, this, &MCaseSettleSheet::redraw);
    // The first body is drawn by hand, as the signal brings only later changes.
    redraw();
}

MCaseSettleSheet::~MCaseSettleSheet()
{
    // Cuts the model's signals before the members are taken down, so a late change cannot call
    // redraw() on a sheet that is half destroyed.
    m->disconnect(this);
}

const LegalCase &MCaseSettleSheet::lcase() const
{
    return m->lcase();
}

// Wraps a callback for a reply that may come after the sheet has closed. It watches the parent
// widget, not the sheet: with the sheet gone and the parent alive the callback still runs, and
// once the parent is gone the reply is dropped. An unset callback is dropped too.
std::function<void(const CaseReply &)> MCaseSettleSheet::guarded(std::function<void(const CaseReply &)> fn) const
{
    QPointer<QWidget> host(parentWidget());
    return [host, fn = std::move(fn)](const CaseReply &reply) {
        if (host && fn)
            fn(reply);
    };
}

// A signature of the view, made of the phase, stamp, shortfall, first button, transfer, agreement
// and each line's label and amount. It is compared as a whole and never parsed. A change that
// leaves this text the same keeps the old body, so a new changing part of the body has to be added
// here. The error and the busy state are left out because redraw() sets them in place.
QString MCaseSettleSheet::shape() const
{
    const SettleView v = settleView(m->lcase());
    QString s = QString::number(int(v.phase)) + u'|' + v.stamp.value_or(QString()) + u'|' + (v.shortfall ? u'S' : u'-')
                + u'|' + QString::number(int(v.first)) + v.reportFileId + u'|' + v.transfer.value_or(QString()) + u'|'
                + agreementName(m->lcase(), m->agreement())
                + (settleHasAgreement(m->lcase(), m->agreement()) ? u'A' : u'-');
    for (const SettleLine &l : v.lines)
        s += u'|' + l.label + u'=' + l.amount;
    return s;
}

void MCaseSettleSheet::redraw()
{
    const SettleStyle &st = settleStyle();
    const QString now = shape();
    // The test on `body` covers the first call, when nothing has been drawn yet.
    if (now != drawn || !body) {
        drawn = now;
        if (body) {
            // The old body leaves the layout before it is disposed of, so the layout does not keep
            // room for it beside the new one.
            contentLayout()->removeWidget(body);
            Kit::dispose(body);
        }
        const SettleView v = settleView(m->lcase());
        body = new QWidget;
        body->setObjectName(QStringLiteral("settleBody"));
        QVBoxLayout *col = settleColumn(body, st.gap);
        col->setContentsMargins(0, st.top, 0, 0);
        col->addWidget(lines());
        if (v.stamp) {
            auto *stamp = Kit::text(*v.stamp, st.small, W::c().muted, {.verbatim = true, .lines = 0});
            stamp->setObjectName(QStringLiteral("settleStamp"));
            col->addWidget(stamp);
        }
        if (v.shortfall) {
            auto *box = new MFillBox(W::lw().LW_YEL_BG, st.boxRadius);
            box->setObjectName(QStringLiteral("settleShortfall"));
            QVBoxLayout *inner = settleColumn(box, 0);
            inner->setContentsMargins(st.boxPad, st.boxPad, st.boxPad, st.boxPad);
            inner->addWidget(Kit::text(QStringLiteral("הפיצויים אינם מכסים את שכר הטרחה, המע״מ וההוצאות"), st.small,
                                       W::lw().LW_YEL_INK, {.lines = 0}));
            col->addWidget(box);
        }
        if (v.agreementBlock)
            col->addWidget(agreementBlock());
        // Made empty on purpose: the text and visibility are set below, on every redraw, so an
        // error can come and go without a rebuild.
        auto *error = Kit::errorText(QString(), st.small, {.verbatim = true, .lines = 0});
        error->setObjectName(QStringLiteral("settleError"));
        col->addWidget(error);
        addContent(body);
        setActions(actions());
    }
    if (auto *error = body->findChild<MText *>(QStringLiteral("settleError"))) {
        error->setText(m->error().value_or(QString()));
        error->setVisible(m->error().has_value());
    }
    // Looked up from the sheet and not from the body, since the buttons are handed to
    // setActions(). It is null in the phases that have no settle button.
    if (auto *go = findChild<MBtn *>(QStringLiteral("settleGo")))
        go->setBusy(m->busy());
    // The body's height follows what it shows now (the error line, wrapped rows).
    const QMargins side = contentLayout()->contentsMargins();
    // Layouts cache their sizes, so each nested one is told to measure again before the height is
    // asked; otherwise a newly shown error line could be missing from it.
    for (QLayout *inner : body->findChildren<QLayout *>())
        inner->invalidate();
    // The width left for the body is the sheet's less its side margins: with margins of 20 each,
    // 480 leaves 440. The answer is -1 when nothing in the body wraps, and the size hint is used
    // instead.
    const int high = body->heightForWidth(qRound(st.width) - side.left() - side.right());
    body->setMinimumHeight(high >= 0 ? high : body->sizeHint().height());
    fit();
}

QWidget *MCaseSettleSheet::lines() const
{
    const SettleStyle &st = settleStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("settleLines"));
    QVBoxLayout *col = settleColumn(w, st.gap);
    for (const SettleLine &l : settleLines(m->lcase())) {
        auto *row = new QWidget;
        // Each row is named after its line's key, so one line can be found whatever its translated
        // label or amount.
        row->setObjectName(u"settle:" + l.key);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(st.lineGap);
        line->addWidget(Kit::text(l.label, l.bold ? st.boldLabel : st.label, W::c().ink, {.verbatim = true}), 1,
                        Qt::AlignVCenter);
        auto *amount = new MAmount(l.amount, l.bold ? st.boldAmount : st.amount,
                                   l.bold ? st.boldAmountWeight : st.amountWeight, W::c().ink);
        amount->setObjectName(QStringLiteral("amount"));
        line->addWidget(amount, 0, Qt::AlignVCenter);
        col->addWidget(row);
    }
    return w;
}

QWidget *MCaseSettleSheet::agreementBlock()
{
    const SettleStyle &st = settleStyle();
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("settleAgreement"));
    QVBoxLayout *col = settleColumn(w, st.labelGap);
    col->addWidget(Kit::text(QStringLiteral("הסכם שכר הטרחה החתום"), st.small, W::c().muted));
    // An agreement from either source, the case or this sheet's upload, replaces the attach button
    // with the file's line. The upload changes the signature as well, which is what brings the
    // rebuild.
    if (settleHasAgreement(m->lcase(), m->agreement())) {
        col->addWidget(caseAgreementLine(agreementName(m->lcase(), m->agreement()), st.markGap));
    } else {
        auto *attachBtn = new MBtn(QStringLiteral("צירוף ההסכם החתום"), MBtnKind::grey, [this] { attach(); });
        attachBtn->setObjectName(QStringLiteral("attachAgreement"));
        attachBtn->setSmall(true);
        col->addWidget(attachBtn, 0, Qt::AlignLeading);
    }
    return w;
}

// At most one blue button comes first, to settle or to open the report; any other value of `first`
// gives none. The transfer button follows if there is an amount to transfer, and the close button
// is always last.
QWidget *MCaseSettleSheet::actions()
{
    const SettleView v = settleView(m->lcase());
    auto *w = new QWidget;
    QVBoxLayout *col = settleColumn(w, settleStyle().buttonGap);
    if (v.first == SettleFirst::settle) {
        auto *go = new MBtn(QStringLiteral("פתיחת הטיוטות ודו״ח התחשבנות"), MBtnKind::blue,
                            [this] { m->settle(guarded(onDone)); });
        go->setObjectName(QStringLiteral("settleGo"));
        go->setWide(true);
        go->setBusy(m->busy());
        col->addWidget(go);
    } else if (v.first == SettleFirst::report) {
        // The id is copied into the handler because the view it comes from is local to this
        // method. The transfer amount below is copied for the same reason.
        const QString fileId = v.reportFileId;
        auto *report = new MBtn(QStringLiteral("פתיחת דו״ח ההתחשבנות"), MBtnKind::blue, [this, fileId] {
            if (onReport)
                onReport(fileId);
        });
        report->setObjectName(QStringLiteral("settleReport"));
        report->setWide(true);
        col->addWidget(report);
    }
    if (v.transfer) {
        const QString amount = *v.transfer;
        auto *transfer = new MBtn(QStringLiteral("רישום ההעברה ללקוח"), MBtnKind::ghost, [this, amount] {
            if (onTransfer)
                onTransfer(amount);
        });
        transfer->setObjectName(QStringLiteral("settleTransfer"));
        transfer->setWide(true);
        col->addWidget(transfer);
    }
    // Presses the sheet's own close button, so both ways of closing take the same path.
    auto *close = new MBtn(v.closeTitle, MBtnKind::ghost, [this] {
        if (closeButton())
            closeButton()->click();
    });
    close->setObjectName(QStringLiteral("settleClose"));
    close->setWide(true);
    col->addWidget(close);
    return w;
}

void MCaseSettleSheet::attach()
{
    QPointer<MCaseSettleSheet> self(this);
    // The file is picked and read later, so the handlers hold the sheet weakly. The guarded
    // callback is made now, which fixes the parent and the callback as they are at the press. A
    // file that fails goes to the model's refused(), a good one to its attach() with the bytes and
    // the name.
    casePickAgreement(
        app, QPointer<QObject>(this), [self](LocalFile::Failure failure) { self->model().refused(failure); },
        [self, done = guarded(onCase)](QByteArray bytes, QString name) {
            self->model().attach(std::move(bytes), std::move(name), done);
        });
}
