/*
 * Lays out what a minus receipt for one returned cheque will cover and submits it through a
 * CheckMinusModel. The summary is worked out once, in the constructor, from the lease and cheque
 * passed in, while the reason and the send switch are read when the issue button is pressed. The
 * model's signals then drive that button's busy state and the error line, and its callback passes
 * the lease and the optional document to onDone.
 */
#include "Desktop/Rentals/MCheckMinusSheet.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/ChecksStyle.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One summary line: the translated label at the start, the value at the far end, with a stretch
// between them. The value is shown verbatim, so callers must pass it already translated and
// formatted.
QWidget *minusSumRow(const QString &label, const QString &value, const Type::Face &face, const Color &color)
{
    const ChecksStyle &st = checksStyle();
    auto *w = new QWidget;
    w->setMinimumHeight(st.sumMinH);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Kit::text(label, st.kvTitle, W::c().sub));
    row->addStretch(1);
    row->addWidget(Kit::text(value, face, color, {.verbatim = true}));
    return w;
}

} // namespace

MCheckMinusSheet::MCheckMinusSheet(AppModel &app, const Rental &x, const RentalCheck &k, const QString &reason,
                                   std::function<void()> onClose,
                                   std::function<void(const Rental &, const std::optional<Doc> &)> done, QWidget *layer)
    : MSheet(I18n::t(QStringLiteral("צ׳ק {0} חזר"), {k.number}), checksStyle().sheetWidth, onClose, layer),
      m(new CheckMinusModel(app, k.id, x.id)), onDone(std::move(done))
{
    setObjectName(QStringLiteral("checkMinusSheet"));
    const ChecksStyle &st = checksStyle();
    QVBoxLayout *column = nullptr;
    QWidget *content = ChecksKit::body(&column, st.gap);
    auto *summaryBox = new QWidget;
    auto *sum = new QVBoxLayout(summaryBox);
    sum->setContentsMargins(0, 0, 0, 0);
    sum->setSpacing(0);
    // The sign is a suffix: the amount, then U+200E (left-to-right mark), then U+2212 (the true
    // minus sign, not a hyphen). Code that compares summary() values must expect both characters.
    rows.append({I18n::t(QStringLiteral("קבלה במינוס")), mtMoney(k.amount) + QChar(0x200E) + QChar(0x2212)});
    // Each row is drawn from the entry just appended, so summary() and the screen cannot differ.
    sum->addWidget(minusSumRow(rows.last().first, rows.last().second, st.sumMinus, W::c().danger));
    if (const auto base = minusBase(k)) {
        rows.append({I18n::t(QStringLiteral("על בסיס")), mtCheckDocLabel(*base)});
        sum->addWidget(minusSumRow(rows.last().first, rows.last().second, st.kvValue, W::c().ink));
    }
    // No row when no other cheque is left on the receipt. One gives the singular phrase; 3 would
    // put 3 into the plural one.
    if (const int others = minusOthers(x, k); others > 0) {
        const QString value = I18n::plural(others, QStringLiteral("צ׳ק אחד נשאר בתוקף"), QStringLiteral("{0} צ׳קים נשארים בתוקף"));
        rows.append({I18n::t(QStringLiteral("שאר הצ׳קים בקבלה")), value});
        sum->addWidget(minusSumRow(rows.last().first, rows.last().second, st.kvValue, W::c().ink));
    }
    column->addWidget(summaryBox);
    reasonBox = new MField(QStringLiteral("סיבת הביטול"));
    // The caller's reason is only a starting text; what the field holds on the press is what gets
    // submitted.
    reasonBox->setText(reason);
    column->addWidget(reasonBox);
    auto *sendRow = new QWidget;
    auto *send = new QHBoxLayout(sendRow);
    send->setContentsMargins(0, 0, 0, 0);
    send->addWidget(Kit::text(QStringLiteral("שליחת הקבלה במינוס לשוכר"), st.switchTitle, W::c().ink), 1);
    sendBox = new MSwitch(true);
    sendBox->setObjectName(QStringLiteral("minusSend"));
    send->addWidget(sendBox);
    column->addWidget(sendRow);
    errLine = ChecksKit::errorLine();
    column->addWidget(errLine);
    addContent(content);

    issueBtn = new MBtn(QStringLiteral("הפקת קבלה במינוס"), MBtnKind::blue);
    issueBtn->setObjectName(QStringLiteral("minusIssue"));
    issueBtn->setWide(true);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
    cancel->setWide(true);
    setActions(ChecksKit::actions({issueBtn, cancel}));

    CheckMinusModel *model = m.get();
    issueBtn->setAction([this, model] {
        // Guards the callback against a sheet that was destroyed before the answer came. The
        // document may be absent even on success and is passed on as it is, so onDone has to
        // handle both cases.
        QPointer<MCheckMinusSheet> self(this);
        model->submit(reasonBox->text(), sendBox->isOn(), [self](const Rental &lease, const std::optional<Doc> &doc) {
            if (self && self->onDone)
                self->onDone(lease, doc);
        });
    });
    connect(model, &CheckWriteModel::busyChanged, this, [this, model] { issueBtn->setBusy(model->busy()); });
    connect(model, &CheckWriteModel::errorChanged, this, [this, model] { ChecksKit::showError(errLine, model->error()); });
    show();
    raise();
}
