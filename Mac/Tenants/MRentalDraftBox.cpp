/*
 * Holds the pieces for lease drafts and lease choices: a box summing up a draft, the button that
 * resumes it, and chip rows for the payment interval and the kind of property. The chip rows keep
 * no selection of their own. They report a press through pick and show the cur value they were
 * built with, so a new choice appears once the row is built again.
 */
#include "Mac/Tenants/MRentalDraftBox.h"

#include "Core/data/I18n.h"
#include "Core/data/models/RentalWords.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Mac/ClientExtras/MChipsFlow.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MField.h"
#include "Mac/Components/MHandButton.h"
#include "Mac/Components/MText.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "Mac/TenantChecks/MToneChip.h"
#include "Mac/Tenants/LeaseStyle.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

namespace {

// A choice chip: white on green when chosen, the secondary text on the soft
// fill otherwise.
class ChoiceChip : public MHandButton
{
public:
    ChoiceChip(const QString &title, bool on) : on(on)
    {
        auto *b = new QHBoxLayout(this);
        b->setContentsMargins(12, 6, 12, 6);
        b->addWidget(Kit::text(title, {11.05, on ? Type::SEMIBOLD : Type::REGULAR}, on ? W::c().white : W::c().sub));
        setAccessibleName(title);
        setCheckable(true);
        setChecked(on);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // The colour follows the on flag given at construction, not the button's checked state.
        p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), (on ? W::c().supportGreen : W::c().soft).now());
    }

private:
    bool on;
};

class DoneButton : public MHandButton
{
public:
    DoneButton()
    {
        auto *b = new QHBoxLayout(this);
        b->setContentsMargins(2, 6, 2, 6);
        b->addWidget(Kit::text(I18n::t(QStringLiteral("השלמת הפרטים")) + u" ›", {11.9, Type::SEMIBOLD}, W::c().blue,
                               {.verbatim = true}));
    }

protected:
    // Paints no background, so only the label shows.
    void paintEvent(QPaintEvent *) override {}
};

// The first n user-perceived characters of a text.
QString firstGraphemes(const QString &text, int n)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // toNextBoundary() gives -1 at the end of the text. With n = 40, a text of three characters
    // stops at a count of 3 and comes back whole. Cutting at a boundary never splits a character
    // made of several code units.
    while (count < n && finder.toNextBoundary() >= 0)
        ++count;
    return count < n ? text : text.left(finder.position());
}

} // namespace

QWidget *mDraftDone(AppModel &app, MRouter &router, const RentalDraft &d)
{
    auto *b = new DoneButton;
    b->setObjectName(QStringLiteral("draftDone"));
    // The draft is captured by value, but app and router by reference, so both must outlive the
    // button. The hand-over is filled and any earlier edit cleared before go(), so the form screen
    // opens with them in place.
    b->setAction([&app, &router, d] {
        app.rentals().handOver().draft = d;
        app.rentals().handOver().edit.reset();
        router.go(MScreen::rentalForm(QString()));
    });
    return b;
}

MRentalDraftBox::MRentalDraftBox(AppModel &app, MRouter &router, const RentalDraft &d, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 12);
    col->setSpacing(4);
    auto *head = new QHBoxLayout;
    head->addWidget(Kit::text(d.data.address.isEmpty() ? I18n::t(QStringLiteral("שכירות")) : d.data.address,
                              {13.09, Type::SEMIBOLD}, W::c().ink, {.verbatim = true}));
    head->addStretch(1);
    head->addSpacing(10);
    head->addWidget(new MToneChip(I18n::t(QStringLiteral("טיוטה")), QStringLiteral("plain")));
    col->addLayout(head);
    col->addWidget(Kit::text(d.missText(), {10.625, Type::REGULAR}, W::c().muted, {.verbatim = true, .lines = 0}));
    // Without this permission the box only informs and offers no way on.
    if (app.hasPermission(QStringLiteral("documents.draft")))
        col->addWidget(mDraftDone(app, router, d), 0, Qt::AlignLeading);
}

void MRentalDraftBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The hairline lies in the bottom margin of 12, clear of the text.
    p.fillRect(QRectF(0, height() - 1, width(), 1), W::c().hairline.now());
}

// A cur that matches no entry leaves every chip unchosen.
MEveryChips::MEveryChips(int cur, std::function<void(int)> pick, QWidget *parent) : QWidget(parent)
{
    auto *flow = new MChipsFlow(8, this);
    for (const RentalWords::Every &e : RentalWords::EVERY) {
        auto *chip = new ChoiceChip(I18n::t(e.name.toString()), e.months == cur);
        chip->setObjectName(u"every:" + QString::number(e.months));
        const int months = e.months;
        chip->setAction([pick, months] { pick(months); });
        flow->addWidget(chip);
    }
}

// Works out the new kind after a chip is pressed. With optional set, pressing the chosen chip
// again clears the kind. Without it, pressing "other" again returns cur, so a name already typed
// is kept.
QString kindChipPick(const QString &key, const QString &cur, bool optional)
{
    const bool otherOn = RentalWords::isOtherKind(cur) || cur == u"other";
    if (key == u"other") {
        if (!otherOn)
            return QStringLiteral("other");
        return optional ? QString() : cur;
    }
    if (optional && key == cur)
        return {};
    return key;
}

// Blank input becomes "other" rather than an empty kind, so clearing the field does not drop the
// choice. Only the test is trimmed: " ab" is returned with its space.
QString kindFieldPick(const QString &typed)
{
    const QString prefix = firstGraphemes(typed, 40);
    return prefix.trimmed().isEmpty() ? QStringLiteral("other") : prefix;
}

MKindChips::MKindChips(const QString &cur, bool optional, std::function<void(const QString &)> pick, QWidget *parent)
    : QWidget(parent)
{
    const bool otherOn = RentalWords::isOtherKind(cur) || cur == u"other";
    // A typed kind matches no chip by key, so it is mapped to "other" to light that chip.
    const QString sel = otherOn ? QStringLiteral("other") : cur;
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    auto *chips = new QWidget;
    auto *flow = new MChipsFlow(8, chips);
    for (const RentalWords::Entry &k : RentalWords::KINDS) {
        const QString key = k.key.toString();
        auto *chip = new ChoiceChip(I18n::t(k.label.toString()), key == sel);
        chip->setObjectName(u"kind:" + key);
        chip->setAction([pick, key, cur, optional] { pick(kindChipPick(key, cur, optional)); });
        flow->addWidget(chip);
    }
    col->addWidget(chips);
    if (otherOn) {
        auto *field = new MField(QStringLiteral("סוג הנכס (לא חובה)"), QStringLiteral("למשל: אולם, קליניקה, גלריה"));
        field->setObjectName(QStringLiteral("otherKind"));
        // The bare "other" is a marker, not a name, and shows as an empty field. The text is set
        // before the signal is connected, so filling the field does not call pick.
        field->setText(cur == u"other" ? QString() : cur);
        connect(field, &MField::textChanged, this, [pick](const QString &typed) { pick(kindFieldPick(typed)); });
        col->addWidget(field);
    }
}
