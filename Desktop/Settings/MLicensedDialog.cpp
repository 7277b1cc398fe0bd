/*
 * Builds the dialog that switches a business to licensed dealer and keeps it centred on its layer.
 * The controls hold no state that counts: the chosen date goes straight to the
 * BusinessSettingsModel, and the save button asks the model to save with what it holds. The error
 * and the busy state are read from the model once, during construction. The closing callback is
 * shared by the scrim, the cross, the cancel button and the model's save. Placement is done by
 * follow(), which covers the layer, and fit(), which sizes the card inside it.
 */
#include "Desktop/Settings/MLicensedDialog.h"

#include "Core/ui/settings/BusinessSettingsModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/MSoftBox.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct LicensedStyle
{
    int width = 460;
    int pad = 22;
    qreal radius = 14;
    int gap = 12;
    Type::Face title = Type::title;
    Type::Face text = Type::callout;
    Type::Face head = Type::small;
    Type::Face line = Type::small.at(Type::REGULAR);
    Type::Face error{11.39, Type::REGULAR};
    int dateAbove = 8;  // over the date, beyond the gap
    int linesPad = 14;  // over and under the soft box's lines
    int lineGap = 4;    // between a part's head and its line
    int partGap = 6;    // between the from and the until parts, beyond the line gap
    int saveAbove = 4;  // over the button, beyond the gap
    int closeSide = 24; // the close button, a square
    // 2 + 20 + 2 = 24, so the cross sits centred in the closeSide square; change the two together.
    QRectF closeIcon{2, 2, 20, 20}; // its cross inside it
};
const LicensedStyle LIC;

class Panel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), LIC.radius), QColor(W::c().card));
    }
};

// The cross at the header's end.
class CloseX : public MHandButton
{
public:
    CloseX() { setFixedSize(LIC.closeSide, LIC.closeSide); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Kit::paintIcon(p, Icons::Close(), LIC.closeIcon, QColor(W::c().sub), false);
    }
};

} // namespace

// `card` and `body` are the same panel here. `onClose` is handed on without a move because the
// cross, the save and the cancel button below use it again.
MLicensedDialog::MLicensedDialog(BusinessSettingsModel &model, std::function<void()> onClose, QWidget *layer)
    : MScrimLayer(onClose, layer), card(new Panel(this)), body(card)
{
    setObjectName(QStringLiteral("licensedDialog"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(LIC.pad, LIC.pad, LIC.pad, LIC.pad);
    col->setSpacing(LIC.gap);
    auto *head = new QHBoxLayout;
    head->setSpacing(LIC.gap);
    head->addWidget(Kit::text(QStringLiteral("מעבר לעוסק מורשה"), LIC.title, W::c().ink), 1);
    auto *close = new CloseX;
    close->setObjectName(QStringLiteral("licClose"));
    Kit::speak(close, QStringLiteral("סגירה"));
    close->setAction(onClose);
    head->addWidget(close);
    col->addLayout(head);
    col->addWidget(Kit::text(QStringLiteral("ממשיכים באותו עסק ובאותו מספר. מה שכבר הופק נשאר כמו שהוא."), LIC.text,
                             W::c().sub, {.lines = 0}));
    // Added to the layout's own gap: 12 + 8 = 20 between the text and the date.
    col->addSpacing(LIC.dateAbove);
    date = new MDateField(QStringLiteral("מתאריך"), W::c().card);
    date->setObjectName(QStringLiteral("licDate"));
    date->setDate(model.licDate());
    // The callbacks below keep this pointer, so the model must outlive the dialog's controls.
    BusinessSettingsModel *mm = &model;
    // Attached after setDate(), so filling in the model's own date is not written back to it.
    date->setSet([mm](LocalDate d) { mm->setLicDate(d); });
    col->addWidget(date);
    auto *soft = new MSoftBox;
    auto *lines = new QWidget;
    auto *lv = new QVBoxLayout(lines);
    lv->setContentsMargins(0, LIC.linesPad, 0, LIC.linesPad);
    lv->setSpacing(LIC.lineGap);
    lv->addWidget(Kit::text(QStringLiteral("מהתאריך הזה"), LIC.head, W::c().ink));
    lv->addWidget(Kit::text(QStringLiteral("חשבוניות מס וחשבוניות מס - קבלה, מע״מ על כל מסמך, ודוח מע״מ."), LIC.line, W::c().ink,
                            {.lines = 0}));
    lv->addSpacing(LIC.partGap);
    lv->addWidget(Kit::text(QStringLiteral("עד התאריך הזה"), LIC.head, W::c().ink));
    lv->addWidget(Kit::text(QStringLiteral("קבלות של עוסק פטור, והמחזור נספר לתקרה."), LIC.line, W::c().ink, {.lines = 0}));
    soft->addLine(lines);
    col->addWidget(soft);
    // An empty error adds no line at all. This class does not watch the error or the busy state,
    // so a later change of the model's error needs a newly built dialog.
    if (!model.licError().isEmpty()) {
        MText *err = Kit::errorText(model.licError(), LIC.error, {.lines = 0});
        err->setObjectName(QStringLiteral("licError"));
        col->addWidget(err);
    }
    col->addSpacing(LIC.saveAbove);
    // The dialog does not close itself on this click: `onClose` goes to the model along with the
    // request.
    save = new MBtn(QStringLiteral("מעבר לעוסק מורשה"), MBtnKind::blue, [mm, onClose] { mm->saveLicensed(onClose); });
    save->setObjectName(QStringLiteral("licSave"));
    save->setWide(true);
    save->setBusy(model.licBusy());
    col->addWidget(save);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
    cancel->setObjectName(QStringLiteral("licCancel"));
    cancel->setWide(true);
    col->addWidget(cancel);
    watch(card, body);
    // The overrides of this class are not yet in effect while the base constructor runs, so the
    // first placement happens here, once the card has all its content to measure.
    follow();
    fit();
}

// Takes the whole of the layer, so a resized layer needs this before fit(), which reads width()
// and height().
void MLicensedDialog::follow()
{
    if (QWidget *l = layerWidget())
        setGeometry(l->rect());
    fit();
}

void MLicensedDialog::fit()
{
    // At most 460 wide, with 12 left free on each side, but never under 200. A layer of 1000 gives
    // 460 at x = 270; one of 400 gives 376 at x = 12; one of 210 gives 200 at x = 5.
    const int w = std::min(LIC.width, std::max(200, width() - 24));
    // The wrapped texts grow taller as the card narrows, so the height is asked for the width just
    // chosen; the size hint serves only a layout without that dependence.
    const int h = card->layout()->hasHeightForWidth() ? card->layout()->heightForWidth(w) : card->sizeHint().height();
    // Centred, but never higher than 12 from the top: a card of 800 in a layer of 700 would get y
    // = -50 and gets 12, which keeps its header in view.
    card->setGeometry((width() - w) / 2, std::max(12, (height() - h) / 2), w, h);
}
