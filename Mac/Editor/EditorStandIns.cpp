#include "Mac/Editor/EditorStandIns.h"

#include "Core/data/ClientSearch.h"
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

#include <array>

namespace {

struct StandInStyle
{
    std::array<quint32, 6> tints{0xFF2F7FE0, 0xFF1E9E6A, 0xFF7A4FD6, 0xFFE0742F, 0xFFD63F6B, 0xFF2AA5B5};
    qreal letterShare = 0.42;
    Type::Face step = Type::footnote;
    int stepGap = 14;
    int nudgePad = 12;
    int nudgeGap = 14;
    qreal nudgeRadius = 12;
};
constexpr StandInStyle STAND_IN;

class AvatarStandIn : public QWidget
{
public:
    AvatarStandIn(const QString &name, qint64 seed, int size, QWidget *parent)
        : QWidget(parent), letter(firstLetter(name)),
          tint(STAND_IN.tints[std::size_t(seed < 0 ? -seed : seed) % STAND_IN.tints.size()])
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(tint));
        p.drawEllipse(rect());
        p.setPen(W::c().white.now());
        p.setFont(Kit::font(height() * STAND_IN.letterShare, Type::SEMIBOLD));
        p.drawText(rect(), Qt::AlignCenter, letter);
    }

private:
    QString letter;
    quint32 tint;
};

constexpr std::array<const char16_t *, 4> NAMES{u"סוג מסמך", u"לקוח", u"פרטים", u"מילוי המסמך"};

class StepsStandIn : public QWidget
{
public:
    StepsStandIn(int at, QWidget *parent) : QWidget(parent), current(at)
    {
        setMinimumHeight(int(STAND_IN.step.px * 2));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        qreal w = 0;
        for (const char16_t *name : NAMES)
            w += Kit::textWidth(I18n::t(QString::fromUtf16(name)), Kit::font(STAND_IN.step.px, Type::SEMIBOLD))
                 + STAND_IN.stepGap;
        return QSize(int(w) + 1, int(STAND_IN.step.px * 2));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &names = NAMES;
        QPainter p(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        qreal x = rtl ? width() : 0;
        for (int i = 0; i < int(names.size()); ++i) {
            const QString text = I18n::t(QString::fromUtf16(names[std::size_t(i)]));
            const QFont f = Kit::font(STAND_IN.step.px, i == current ? Type::SEMIBOLD : Type::REGULAR);
            p.setFont(f);
            p.setPen((i == current ? W::c().ink : W::c().muted).now());
            const qreal w = Kit::textWidth(text, f);
            const QRectF box(rtl ? x - w : x, 0, w, height());
            p.drawText(box, Qt::AlignVCenter, text);
            x += (rtl ? -1 : 1) * (w + STAND_IN.stepGap);
        }
    }

private:
    int current;
};

class AcctNudgeStandIn : public QWidget
{
public:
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
        refresh();
    }

private:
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
            text->setText(I18n::t(QStringLiteral("לשמור את פרטי החשבון בכרטיס של {0}?"))
                              .replace(QStringLiteral("{0}"), offer->clientName));
        }
        save->setVisible(!offer->done);
        later->setVisible(!offer->done);
    }

protected:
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

QWidget *standInAvatar(const QString &name, qint64 seed, int size, QWidget *parent)
{
    return new AvatarStandIn(name, seed, size, parent);
}

QWidget *standInSteps(int at, QWidget *parent)
{
    return new StepsStandIn(at, parent);
}
