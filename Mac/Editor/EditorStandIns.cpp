/*
 * Shows a strip asking whether to keep a payment's bank account on the client's card. The model
 * holds the offer: the buttons only call it, and its bankOfferChanged signal brings the strip up
 * to date through refresh.
 */
#include "Mac/Editor/EditorStandIns.h"

#include "Core/data/I18n.h"
#include "Core/ui/editor/EditorModel.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MText.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/TypeScale.h"
#include "Mac/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QWidget>


namespace {

struct StandInStyle
{
    int nudgePad = 12;
    int nudgeGap = 14;
    qreal nudgeRadius = 12;
};
constexpr StandInStyle STAND_IN;

class AcctNudgeStandIn : public QWidget
{
public:
    // Expects a live model, since it connects to it at once, but keeps just a weak reference, so
    // the strip does not prolong the model's life.
    AcctNudgeStandIn(const std::shared_ptr<EditorModel> &model, QWidget *parent) : QWidget(parent), model(model)
    {
        setObjectName(QStringLiteral("acctNudge"));
        auto *line = new QHBoxLayout(this);
        const int pad = STAND_IN.nudgePad;
        line->setContentsMargins(pad, pad, pad, pad);
        line->setSpacing(STAND_IN.nudgeGap);
        text = new MText(QString(), this);
        text->setVerbatim(true);
        text->setFont(Type::callout);
        text->setColor(W::c().ink);
        text->setMaxLines(0);
        save = new MBtn(QStringLiteral("שמירה בכרטיס הלקוח"), MBtnKind::blue, [this] {
            // The model may be gone by the time of the press; then nothing happens.
            if (auto m = this->model.lock())
                m->saveBankOffer();
        }, this);
        save->setSmall(true);
        later = new MBtn(QStringLiteral("לא עכשיו"), MBtnKind::ghost, [this] {
            if (auto m = this->model.lock())
                m->dismissBankOffer();
        }, this);
        later->setSmall(true);
        line->addWidget(text, 1);
        line->addWidget(save);
        line->addWidget(later);
        connect(model.get(), &EditorModel::bankOfferChanged, this, [this] { refresh(); });
        // An offer made before the strip existed sends no signal to it, so the state is read once
        // here.
        refresh();
    }

private:
    // Three states: no offer, or no model, hides the strip; an open offer shows the question with
    // both buttons; a finished one shows the confirmation alone.
    void refresh()
    {
        const auto m = model.lock();
        std::optional<EditorModel::BankOffer> offer;
        if (m)
            offer = m->bankOffer();
        setVisible(offer.has_value());
        if (!offer)
            return;
        if (offer->done) {
            text->setText(I18n::t(QStringLiteral("פרטי החשבון נשמרו בכרטיס הלקוח")));
        } else {
            // The name is put in after translation, so the looked-up text is the same for every
            // client.
            text->setText(I18n::t(QStringLiteral("לשמור את פרטי החשבון בכרטיס של {0}?"))
                              .replace(QStringLiteral("{0}"), offer->clientName));
        }
        save->setVisible(!offer->done);
        later->setVisible(!offer->done);
    }

protected:
    // Fills the strip's whole area with a rounded wash; the text and buttons are child widgets
    // drawn over it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), STAND_IN.nudgeRadius), W::c().wash.now());
    }

private:
    std::weak_ptr<EditorModel> model;
    MText *text = nullptr;
    MBtn *save = nullptr;
    MBtn *later = nullptr;
};

} // namespace

QWidget *standInAcctNudge(const std::shared_ptr<EditorModel> &model, QWidget *parent)
{
    return new AcctNudgeStandIn(model, parent);
}
