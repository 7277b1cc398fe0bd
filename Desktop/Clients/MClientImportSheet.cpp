/*
 * Draws one state of a client import as a body and a footer, both built anew at each show(). The
 * body is a spinner line while the file is read, otherwise a file card followed by an error with a
 * hint or by the review. The number of new clients decides whether the footer has an import
 * button. Nothing is updated in place, so pointers to the body or the buttons must not be kept
 * across a show(). Clicks leave through the callbacks given to the constructor.
 */
#include "Desktop/Clients/MClientImportSheet.h"

#include "Core/data/I18n.h"
#include "Core/ui/clients/ClientFormValues.h"
#include "Desktop/Clients/ClientSheetKit.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ImportSheetStyle
{
    qreal width = 440;
    int bodyTop = 16;
    int bodyGap = 14;
    int footGap = 9;
    int footWidth = 400;
    int readingGap = 8;
    int cardGap = 12;
    int cardPadLight = 14;
    int cardPadDark = 12;
    int cardPadV = 11;
    qreal cardRadiusLight = 14;
    qreal cardRadiusDark = 11;
    QSize badge{34, 40};
    qreal badgeRadius = 5;
    Color badgeFill = W::c().clientImportBadge;
    int statGap = 14;
    int statPadV = 10;
    int chipGap = 7;
    int chipPadH = 11;
    int chipPadV = 4;
    // Added as a spacer on top of the layout's own gap, which still applies once between the
    // heading and the chips: 14 - 6 leaves 8.
    int columnsHeadBelow = -6;
    Type::Face badgeText{8.925, Type::BOLD};
    Type::Face fileName = Type::body.at(Type::SEMIBOLD);
    Type::Face fileRows = Type::footnote;
    Type::Face reading = Type::caption;
    Type::Face error = Type::body;
    Type::Face hint = Type::caption;
    Type::Face statLabel = Type::body;
    Type::Face statNote = Type::footnote;
    Type::Face statNumber = Type::headline.at(Type::BOLD);
    Type::Face columnsHead = Type::caption.at(Type::SEMIBOLD);
    Type::Face chip = Type::caption;
    Type::Face note = Type::caption;
};

// Built at the first call rather than at program start, since its defaults read the palette and
// the type scale. The one copy is then shared.
const ImportSheetStyle &importStyle()
{
    static const ImportSheetStyle s;
    return s;
}

// A rounded box filled with one of the kit's colours.
class FilledBox : public QWidget
{
public:
    // The radius is a function because paintEvent asks for it each time, as it does with
    // fill.now(): the file card's corner goes from 14 to 11 at the next paint in dark mode,
    // without a new box. It is called unchecked, so it must not be empty.
    FilledBox(const Color &fill, std::function<qreal()> radius) : fill(fill), radius(std::move(radius)) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(fill.now());
        p.drawPath(Kit::rounded(QRectF(rect()), radius()));
    }

private:
    Color fill;
    std::function<qreal()> radius;
};

QHBoxLayout *hbox(QWidget *w, int gap, QMargins pad = {})
{
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(pad);
    row->setSpacing(gap);
    return row;
}

QVBoxLayout *vbox(QWidget *w, int gap, QMargins pad = {})
{
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(pad);
    col->setSpacing(gap);
    return col;
}

} // namespace

// The parameters share the members' names, so inside the constructor body onOther and onGo mean
// the moved-from parameters. Until the first show() there is no body or footer: both button
// getters return null and texts() is empty.
MClientImportSheet::MClientImportSheet(std::function<void()> onOther, std::function<void()> onGo,
                                       std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("ייבוא לקוחות"), importStyle().width, std::move(onClose), layer),
      onOther(std::move(onOther)), onGo(std::move(onGo))
{
    setObjectName(QStringLiteral("clientimport"));
    // Only the top margin is replaced, by 16; the others are read back from the layout as MSheet
    // left them.
    contentLayout()->setContentsMargins(contentLayout()->contentsMargins().left(), importStyle().bodyTop,
                                        contentLayout()->contentsMargins().right(),
                                        contentLayout()->contentsMargins().bottom());
}

void MClientImportSheet::show(const ClientImportState &state, bool busy)
{
    const ImportSheetStyle &st = importStyle();
    // Stored before anything is built, because fileRow() takes the file name from shown and not
    // from an argument.
    shown = state;
    if (body) {
        // The old body leaves the layout at once, so it is never laid out beside the new one. Its
        // deletion waits for the event loop, so code still running in one of its widgets can
        // finish.
        contentLayout()->removeWidget(body);
        body->deleteLater();
    }
    body = new QWidget;
    body->setObjectName(QStringLiteral("importbody"));
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QVBoxLayout *col = vbox(body, st.bodyGap);
    // The order of the tests sets the priority: reading hides everything else in the body, and an
    // error hides a review that is also set.
    if (state.reading) {
        auto *row = new QWidget;
        QHBoxLayout *r = hbox(row, st.readingGap);
        r->addWidget(new MSpinner(MSpinner::Size::Small));
        r->addWidget(Kit::text(QStringLiteral("קוראים את הקובץ…"), st.reading, W::c().muted));
        r->addStretch(1);
        col->addWidget(row);
    } else {
        col->addWidget(fileRow(state.review ? std::optional<qint64>(ClientImport::rows(*state.review)) : std::nullopt));
        if (state.error) {
            MText *error = Kit::errorText(clientShown(I18n::t(*state.error)), st.error, {.verbatim = true, .lines = 0});
            error->setObjectName(QStringLiteral("importError"));
            col->addWidget(error);
            // It starts with a Latin word: in Hebrew it must still read right to left.
            col->addWidget(Kit::text(clientShown(I18n::t(
                                    QStringLiteral("Excel (xlsx) או CSV, עם שורת כותרות כמו שם, ח.פ., טלפון, דוא״ל."))), st.hint, W::c().muted, {.verbatim = true, .lines = 0}));
        } else if (state.review) {
            const ClientsFileReview &review = *state.review;
            col->addWidget(statsRows(review));
            if (!review.sheet.columns.isEmpty()) {
                auto *head = Kit::text(QStringLiteral("העמודות שזיהינו"), st.columnsHead, W::c().muted);
                col->addWidget(head);
                col->addSpacing(st.columnsHeadBelow);
                col->addWidget(columnChips(review.sheet.columns));
            }
            if (!review.sheet.ignored.isEmpty())
                col->addWidget(Kit::text(ClientImport::ignoredText(review.sheet.ignored), st.note, W::c().muted, {.verbatim = true, .lines = 0}));
            // The same count decides the import button below: 0 new clients gives this note and no
            // button, 3 gives a button and no note.
            if (ClientImport::newClients(review) == 0)
                col->addWidget(Kit::text(QStringLiteral("אין בקובץ לקוחות חדשים."), st.note, W::c().muted, {.lines = 0}));
        }
    }
    addContent(body);

    auto *foot = new QWidget;
    foot->setFixedWidth(st.footWidth);
    QVBoxLayout *buttons = vbox(foot, st.footGap);
    // Cleared first, or goButton() would keep returning the previous footer's button when this
    // state has no new clients.
    go = nullptr;
    const qint64 fresh = ClientImport::newClients(state.review);
    if (fresh >= 1) {
        // Calling an empty std::function throws, hence the test before the call. The lambda reads
        // the member at the click, not a copy taken here.
        go = new MBtn(ClientImport::goTitle(fresh, busy), MBtnKind::blue, [this] {
            if (onGo)
                onGo();
        });
        go->setObjectName(QStringLiteral("importgo"));
        go->setWide(true);
        go->setBusy(busy);
        buttons->addWidget(go);
    }
    // Made in every state, even while reading. It gets busy at construction and no update later,
    // so a change of busy needs another show().
    other = new LiftBtn(QStringLiteral("בחירת קובץ אחר"), false, false, busy, std::nullopt, [this] {
        if (onOther)
            onOther();
    });
    other->setObjectName(QStringLiteral("importother"));
    other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addWidget(other);
    setActions(foot);
}

QWidget *MClientImportSheet::fileRow(std::optional<qint64> rows)
{
    const ImportSheetStyle &st = importStyle();
    const bool dark = Theme::shared().dark();
    auto *card = new FilledBox(MClientLook::box(), [] {
        return Theme::shared().dark() ? importStyle().cardRadiusDark : importStyle().cardRadiusLight;
    });
    card->setObjectName(QStringLiteral("importfile"));
    // Chosen as the card is built, 12 in dark and 14 in light, and held until the next show()
    // builds another card.
    const int pad = dark ? st.cardPadDark : st.cardPadLight;
    QHBoxLayout *row = hbox(card, st.cardGap, QMargins(pad, st.cardPadV, pad, st.cardPadV));
    const ClientImport::FileLabel label = ClientImport::fileLabel(shown.name);
    auto *badge = new FilledBox(st.badgeFill, [] { return importStyle().badgeRadius; });
    badge->setFixedSize(st.badge);
    QHBoxLayout *inBadge = hbox(badge, 0);
    auto *kind = Kit::text(label.badge, st.badgeText, W::c().white, {.verbatim = true});
    kind->setAlign(MText::Align::Center);
    inBadge->addWidget(kind, 1, Qt::AlignCenter);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    auto *names = new QWidget;
    QVBoxLayout *lines = vbox(names, 0);
    // The name as a whole takes the direction of its first letter: a Latin name reads
    // left to right with its extension after it, a Hebrew one right to left.
    lines->addWidget(Kit::text(u'\u2068' + label.shown + u'\u2069', st.fileName, W::c().ink, {.verbatim = true}));
    if (rows)
        lines->addWidget(Kit::text(ClientImport::rowsText(*rows), st.fileRows, W::c().muted, {.verbatim = true}));
    row->addWidget(names, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return card;
}

QWidget *MClientImportSheet::statsRows(const ClientsFileReview &review)
{
    const ImportSheetStyle &st = importStyle();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("importstats"));
    QVBoxLayout *col = vbox(box, 0);
    const QList<ClientImport::Stat> rows = ClientImport::stats(review);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A line goes between rows, not around them: three rows get two lines, one row gets none.
        if (i > 0)
            col->addWidget(new MRowLine);
        auto *row = new QWidget;
        QHBoxLayout *r = hbox(row, st.statGap, QMargins(0, st.statPadV, 0, st.statPadV));
        auto *words = new QWidget;
        QVBoxLayout *w = vbox(words, 0);
        w->addWidget(Kit::text(rows[i].label, st.statLabel, W::c().ink));
        if (rows[i].note)
            w->addWidget(Kit::text(*rows[i].note, st.statNote, W::c().muted));
        r->addWidget(words, 0, Qt::AlignVCenter);
        r->addStretch(1);
        r->addWidget(Kit::text(QString::number(rows[i].number), st.statNumber, W::c().ink, {.verbatim = true}), 0, Qt::AlignVCenter);
        col->addWidget(row);
    }
    return box;
}

QWidget *MClientImportSheet::columnChips(const QStringList &columns)
{
    const ImportSheetStyle &st = importStyle();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("importcolumns"));
    auto *flow = new MChipsFlow(st.chipGap, box);
    for (const QString &heading : columns) {
        auto *chip = new FilledBox(MClientLook::chip(), [] { return Kit::CAPSULE; });
        QHBoxLayout *in = hbox(chip, 0, QMargins(st.chipPadH, st.chipPadV, st.chipPadH, st.chipPadV));
        in->addWidget(Kit::text(heading, st.chip, W::c().ink, {.verbatim = true}));
        // Fixed in both directions holds the chip to the size its text and padding ask for.
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        flow->addWidget(chip);
    }
    return box;
}

// Gathers the text widgets at any depth below body, so the badge, the statistics and the chips are
// included, while the footer lies outside it. The search goes depth first through the children in
// the order they were added, which keeps the list in drawing order.
QStringList MClientImportSheet::texts() const
{
    QStringList out;
    if (!body)
        return out;
    for (const MText *t : body->findChildren<MText *>())
        out.append(t->text());
    return out;
}
