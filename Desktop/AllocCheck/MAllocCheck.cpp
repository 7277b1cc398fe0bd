/*
 * Lays out the allocation check page and ties its widgets to the model. Typed text goes from a
 * field to the model, which may hand back a cleaned form; the button and Enter both start the
 * model's check. Results return only through signals, each of which runs sync(), the one place
 * that shows or hides the answer. sync() touches the button, the answer box and its children, so
 * it may run only once all of them exist.
 */
#include "Desktop/AllocCheck/MAllocCheck.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

struct AllocStyle
{
    qreal pad = 30;
    int leadBelow = 22;
    int rowGap = 14;
    int answerAbove = 18;
    int answerPad = 14;
    int answerGap = 4;
    qreal answerRadius = 12;
    int connectAbove = 8;
    int maxWidth = 900;
    Type::Face lead = Type::caption;
    Type::Face title = Type::body.at(Type::SEMIBOLD);
    Type::Face detail = Type::callout;
};
// The style is built at the first call and shared by every page made later.
const AllocStyle &allocStyle()
{
    static const AllocStyle s;
    return s;
}

// Maps the model's tone to a palette colour. The switch has no default, so a compiler that checks
// enum switches can point at a newly added tone; ink leaves the switch and takes the final return.
Color toneColor(AllocCheckModel::Tone tone)
{
    switch (tone) {
    case AllocCheckModel::Tone::warn:
        return W::c().warn;
    case AllocCheckModel::Tone::ok:
        return W::c().ok;
    case AllocCheckModel::Tone::danger:
        return W::c().danger;
    case AllocCheckModel::Tone::ink:
        break;
    }
    return W::c().ink;
}

} // namespace

MAllocCheck::MAllocCheck(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new AllocCheckModel(app))
{
    const AllocStyle &s = allocStyle();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::allocheck).title(), this);
    page->setShowNew(true);
    outer->addWidget(page);
    auto *card = new MCard(s.pad);
    card->setMaximumWidth(s.maxWidth);
    MText *lead = Kit::text(QStringLiteral("חשבונית מעל הסף בלי מספר הקצאה תקף: מע״מ התשומות עליה אינו ניתן לניכוי"), s.lead,
                            W::c().sub, {.lines = 0});
    auto *leadBox = new QWidget;
    auto *leadPad = new QVBoxLayout(leadBox);
    leadPad->setContentsMargins(0, 0, 0, s.leadBelow);
    leadPad->addWidget(lead);
    card->addWidget(leadBox);
    // The fields and the button are made without a parent; adding them to this row's layout makes
    // them children of inputs, which then owns them.
    auto *inputs = new QWidget;
    auto *row = new QHBoxLayout(inputs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(s.rowGap);
    supplier = new MFloatField(QStringLiteral("מספר עוסק של הספק"), W::c().card);
    supplier->setObjectName(QStringLiteral("supplierField"));
    supplier->setLtr(true);
    number = new MFloatField(QStringLiteral("מספר הקצאה (9 ספרות או המספר המלא)"), W::c().card);
    number->setObjectName(QStringLiteral("numberField"));
    number->setLtr(true);
    // The page's one action: drawn as a button, not as a line of text beside the fields.
    checkBtn = new MBtn(QStringLiteral("בדיקה ברשות המיסים"), MBtnKind::blue, [this] { m->check(); });
    checkBtn->setObjectName(QStringLiteral("checkButton"));
    // Both fields share the width equally and the button keeps its own. Bottom alignment puts the
    // three on one lower edge even when their heights differ.
    row->addWidget(supplier, 1, Qt::AlignBottom);
    row->addWidget(number, 1, Qt::AlignBottom);
    row->addWidget(checkBtn, 0, Qt::AlignBottom);
    card->addWidget(inputs);

    // The gap above the answer is a widget of its own so that sync() can hide it with the box. As
    // a fixed layout spacing it would leave 18 empty pixels on a card with no answer.
    space = new QWidget;
    space->setFixedHeight(s.answerAbove);
    card->addWidget(space);
    box = new MFillBox(W::c().soft, s.answerRadius);
    box->setObjectName(QStringLiteral("answerBox"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(s.answerPad, s.answerPad, s.answerPad, s.answerPad);
    col->setSpacing(s.answerGap);
    title = Kit::text(QString(), s.title, W::c().ink, {.lines = 0});
    detail = Kit::text(QString(), s.detail, W::c().sub, {.verbatim = true, .lines = 0});
    col->addWidget(title);
    col->addWidget(detail);
    // Written as this->router because inside the constructor the bare name means the parameter,
    // which the lambda does not capture.
    connectBtn = new MBtn(QStringLiteral("חיבור לרשות המיסים"), MBtnKind::blue,
                          [this] { this->router.go(MScreen(MScreen::Kind::itaconnect)); });
    connectBtn->setObjectName(QStringLiteral("connectIta"));
    connectBtn->setSmall(true);
    // The button sits in a wrapper that carries the space above it. sync() hides this wrapper
    // through connectBtn->parentWidget(), so the button must stay its direct child, and nothing
    // else that should remain visible may be put in it.
    auto *connectRow = new QWidget;
    auto *cr = new QHBoxLayout(connectRow);
    cr->setContentsMargins(0, s.connectAbove, 0, 0);
    cr->addWidget(connectBtn);
    cr->addStretch(1);
    col->addWidget(connectRow);
    card->addWidget(box);
    page->setContent(card);

    // The model has the last word on the text. If it keeps digits only, typing "12a" leaves "12"
    // in the model, the texts differ and the field is set to "12". The comparison ends the round
    // trip: once both agree, nothing is written back, so a change signal raised by setText does
    // not loop.
    connect(supplier, &MFloatField::textChanged, this, [this](const QString &text) {
        m->setSupplier(text);
        if (supplier->text() != m->supplier())
            supplier->setText(m->supplier());
    });
    connect(number, &MFloatField::textChanged, this, [this](const QString &text) {
        m->setNumber(text);
        if (number->text() != m->number())
            number->setText(m->number());
    });
    // Enter in either field checks, as the button does (busy, it sends nothing more).
    for (MFloatField *field : {supplier, number})
        connect(field->edit(), &QLineEdit::returnPressed, this, [this] { m->check(); });
    connect(m.get(), &AllocCheckModel::answerChanged, this, [this] { sync(); });
    connect(m.get(), &AllocCheckModel::busyChanged, this, [this] { sync(); });
    // The answer's connect row depends on the business being connected, so a catalog change runs
    // sync() again and an answer already on screen gains or loses that row. Passing this as
    // context drops the connection when the page is destroyed, though the store lives elsewhere.
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, [this] { sync(); });
    // Puts the page in its first state; without it the empty answer box would show until the first
    // signal.
    sync();
}

MAllocCheck::~MAllocCheck() = default;

// Redraws everything from the model's present state and keeps none of its own, so it can run any
// number of times and in any order of signals.
void MAllocCheck::sync()
{
    checkBtn->setBusy(m->busy());
    const std::optional<AllocCheckModel::Answer> &a = m->answer();
    box->setVisible(a.has_value());
    space->setVisible(a.has_value());
    // The button's busy state is set before this return, so it follows the model even while there
    // is no answer. The old texts stay in the hidden box and are replaced before it matters, when
    // an answer arrives.
    if (!a)
        return;
    title->setText(a->title);
    title->setColor(toneColor(a->tone));
    detail->setText(a->detail);
    detail->setVisible(!a->detail.isEmpty());
    // Hides the whole row, margin included, so a connected business sees no gap under the detail.
    connectBtn->parentWidget()->setVisible(!m->connected());
}
