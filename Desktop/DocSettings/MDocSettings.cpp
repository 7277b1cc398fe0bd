/*
 * Builds the document settings page: a strip of six tabs above one shown tab, all working on a
 * single DocSettingsModel. Controls write to the model, and its signals run the fill and follow
 * functions that put its state back into the widgets; these also run while a tab is built, so a
 * tab opens with the present state. Changing tab flushes the model's texts, lets the old tab's
 * widgets go and builds the new tab from nothing. The sheets for a numbering series and for
 * removing the logo belong to the page, not to a tab.
 */
#include "Desktop/DocSettings/MDocSettings.h"

#include "Core/LocalFile.h"
#include "Core/ThreadPool.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/DesignImage.h"
#include "Core/ui/docs/BodyPresetsLogic.h"
#include "Core/ui/docsettings/DocSettingsLogic.h"
#include "Core/ui/docsettings/DocSettingsModel.h"
#include "Core/ui/docsettings/NumberingTexts.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/SimpleTable.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/DocSettings/DocSettingsStyle.h"
#include "Desktop/DocSettings/MBankFields.h"
#include "Desktop/DocSettings/MSeriesSheet.h"
#include "Desktop/DocSettings/MTextArea.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Security/MRedBtn.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Components/WebOpen.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const DocSettingsStyle DS;

// Puts the items in a row, centred vertically; the returned widget's layout takes them over as
// children. With stretchAfterFirst the first item stays at the leading edge and the others move to
// the trailing one, as a text and its switch do; without it all are packed at the leading edge.
QWidget *hrow(std::initializer_list<QWidget *> items, int spacing, bool stretchAfterFirst = true)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    int i = 0;
    for (QWidget *item : items) {
        row->addWidget(item, 0, Qt::AlignVCenter);
        if (i++ == 0 && stretchAfterFirst)
            row->addStretch();
    }
    // A single item with the flag set gets two stretches, both after it, so it still stays at the
    // leading edge.
    if (!stretchAfterFirst || items.size() == 1)
        row->addStretch();
    return w;
}

// One tab of the strip: its title, heavier and coloured with a bar when chosen.
class TabButton : public MHandButton
{
public:
    TabButton(const QString &title, QWidget *parent) : MHandButton(parent), title(title)
    {
        setFixedHeight(DS.tabH);
    }
    void setChosen(bool on)
    {
        chosen = on;
        // The chosen face is heavier, so sizeHint changes and the strip must lay out its buttons
        // again.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        // The cast drops the fraction of the text's width and the slack makes up for it: a title
        // 61.7 wide gives 61 + 32 + 2 = 95, where title and padding need 93.7.
        return QSize(int(Kit::textWidth(I18n::t(title), face())) + 2 * DS.tabPad + DS.tabSlack, DS.tabH);
    }
    Speaks speaks() const override { return Speaks::pageTab; }
    QString spokenName() const override { return I18n::t(title); }
    bool spokenOn() const override { return chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setFont(face());
        p.setPen(QColor(chosen ? DS.tabOn : DS.tabOff));
        p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(title));
        if (chosen)
            p.fillRect(QRectF(DS.tabPad, height() - DS.tabBar, width() - 2 * DS.tabPad, DS.tabBar), QColor(DS.tabOn));
    }

private:
    // Used for measuring and for painting, so the width asked for fits the face drawn.
    QFont face() const { return Kit::font(chosen ? DS.tab.at(Type::HEAVY) : DS.tab); }
    QString title;
    bool chosen = false;
};

// A colour swatch: a circle, ringed while it is the accent.
class Swatch : public MHandButton
{
public:
    Swatch(QString colour, std::function<bool()> chosen, QWidget *parent)
        : MHandButton(parent), colour(std::move(colour)), chosen(std::move(chosen))
    {
        // The ring is drawn inside the widget, so its room is added to the disc: 30 + int(2 * (4 +
        // 2.5)) = 43.
        const int side = int(DS.swatch) + DS.ringRoom();
        setFixedSize(side, side);
        // The parameter of the same name has been moved from, so the member is read.
        setObjectName(QStringLiteral("swatch") + this->colour);
    }

    // One of the colours to choose from, selected while it is the accent.
    Speaks speaks() const override { return Speaks::listItem; }
    QString spokenName() const override { return colour; }
    // Asked anew on each call and kept nowhere in the swatch: when the accent changes, somebody
    // must repaint the swatches, which designTab's follow does.
    bool spokenOn() const override { return chosen(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QPointF c = QRectF(rect()).center();
        p.setPen(Qt::NoPen);
        // Skips the leading # and reads the rest as hexadecimal, so the colour must be of the form
        // #rrggbb.
        p.setBrush(QColor::fromRgb(colour.mid(1).toUInt(nullptr, 16)));
        p.drawEllipse(c, DS.swatch / 2, DS.swatch / 2);
        if (chosen()) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(DS.ringInk), DS.ring));
            // The radius to the middle of the ring's line: 15 + 4 = 19, so the ring reaches 20.25
            // from the centre, inside the 21.5 the widget has.
            const qreal r = DS.swatch / 2 + DS.ringOut;
            p.drawEllipse(c, r, r);
        }
    }

private:
    QString colour;
    std::function<bool()> chosen;
};

// The logo box: the logo scaled to fit, or the upload icon and its text; dashed.
// The logo is decoded once per image, in the pool and within the pixel budget,
// at the size it is drawn: painting only draws what is ready.
class LogoBox : public MHandButton
{
public:
    LogoBox(AppModel &app, QWidget *parent = nullptr) : MHandButton(parent), app(app)
    {
        setFixedSize(DS.logoBox);
        setObjectName(QStringLiteral("logoBox"));
        // The box as context ends the connection with it, which matters because the logo card is
        // filled again and again with new boxes.
        connect(&BusinessStore::of(app), &BusinessStore::logoChanged, this, [this] { decode(); });
        decode();
    }

    QString spokenName() const override
    {
        // A logo still being decoded is already spoken of as the logo; one that gave no image is
        // spoken of as an upload, which is also what the box then shows.
        return I18n::t(image.isNull() && !pending ? QStringLiteral("העלאת לוגו") : QStringLiteral("לוגו"));
    }

    // The logo as drawn; null while it is decoded, and when there is none or it
    // is no picture within the budget.
    const QImage &shown() const { return image; }
    bool decoding() const { return pending; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Half a unit in at each side, so the outline one unit wide lies wholly inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = Kit::rounded(box, DS.logoRadius);
        p.fillPath(shape, QColor(DS.logoFill));
        QPen dash(QColor(DS.logoLine), 1);
        dash.setDashPattern(DS.logoDashes);
        p.setPen(dash);
        p.drawPath(shape);
        // The box stays empty while decoding, so the upload prompt does not show for a business
        // that has a logo.
        if (pending)
            return; // the logo is on its way
        if (!image.isNull()) {
            const QRectF room = box.adjusted(DS.logoPad, DS.logoPad, -DS.logoPad, -DS.logoPad);
            // Scales up as well as down. The room is 133 by 101 (the box less its half units and
            // the padding), so a 400 by 200 logo is drawn 133 by 66.5.
            const QSizeF fit = QSizeF(image.size()).scaled(room.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(room.center() - QPointF(fit.width() / 2, fit.height() / 2), fit), image);
            return;
        }
        const QFont f = Kit::font(DS.small);
        const qreal textH = QFontMetricsF(f).height();
        // Centres the icon, the gap and the line of text as one block.
        const qreal top = (box.height() - DS.uploadIcon - DS.uploadGap - textH) / 2;
        Icon{Icons::Upload(), DS.uploadIcon, QColor(W::c().icon)}
            .paint(p, QPointF(box.center().x() - DS.uploadIcon / 2, top));
        p.setFont(f);
        p.setPen(QColor(W::c().sub));
        p.drawText(QRectF(0, top + DS.uploadIcon + DS.uploadGap, width(), textH), Qt::AlignCenter, I18n::t(QStringLiteral("העלאת לוגו")));
    }

private:
    void decode()
    {
        const std::shared_ptr<const DesignImage> logo = BusinessStore::of(app).logo();
        // The same logo is not decoded again while it is under way or ready. One whose decoding
        // gave no image passes this test and is tried again at the next logoChanged.
        if (logo == decodedFor && (pending || !image.isNull() || !logo))
            return;
        // Set before the work starts: the coroutine compares it with its own logo to learn whether
        // its result is still wanted.
        decodedFor = logo;
        image = QImage();
        pending = logo != nullptr;
        update();
        if (!logo)
            return;
        // At the box's size on a dense screen: the full picture is let go at once.
        const qreal pad = 2 * DS.logoPad;
        // 158 by 126 less 24 each way is 134 by 102, doubled to 268 by 204.
        const QSize fit = (QSizeF(DS.logoBox) - QSizeF(pad, pad)).toSize() * 2;
        // The box can be deleted while the pool decodes, so the coroutine holds a guarded pointer
        // and looks at it again after the wait.
        const QPointer<LogoBox> self(this);
        Async::spawn([self, logo, fit]() -> Task<void> {
            auto decoding = ImageDecode::decodeInPool(logo->png(), fit);
            const QImage decoded = co_await std::move(decoding);
            if (!self || self->decodedFor != logo)
                co_return; // gone, or another logo came meanwhile
            self->image = decoded;
            self->pending = false;
            self->update();
        });
    }

    AppModel &app;
    std::shared_ptr<const DesignImage> decodedFor;
    QImage image;
    bool pending = false;
};

// A plain icon button (the logo's trash).
class IconButton : public MHandButton
{
public:
    IconButton(const IconDef &icon, qreal size, QWidget *parent) : MHandButton(parent), icon(icon), size(size)
    {
        setFixedSize(int(size) + 2 * DS.iconButtonPad, int(size) + 2 * DS.iconButtonPad);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Icon{icon, size, QColor(W::c().icon)}.paint(p, QPointF(DS.iconButtonPad, DS.iconButtonPad));
    }

private:
    // Held by reference: the icon passed in must outlive the button.
    const IconDef &icon;
    qreal size;
};

// One slogan idea: the Hebrew text (accent under the pointer), the English one
// under it, and the green mark when chosen.
class IdeaRow : public MHandButton
{
public:
    IdeaRow(const SloganIdea &idea, bool chosen, QWidget *parent) : MHandButton(parent), chosen(chosen)
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(DS.ideaPad);
        row->setSpacing(DS.ideaGap);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(DS.ideaLineGap);
        he = Kit::text(idea.he, Type::body, W::c().ink, {.lines = 0});
        he->setVerbatim(true);
        texts->addWidget(he);
        if (!idea.en.isEmpty()) {
            auto *en = Kit::text(idea.en, Type::footnote, W::c().muted, {.lines = 0});
            en->setVerbatim(true);
            texts->addWidget(en);
        }
        row->addLayout(texts, 1);
        // Keeps the texts clear of the chosen mark, which is no widget in the layout: paintEvent
        // draws it over this trailing room, so the room must be at least as wide as ideaMark.
        row->addSpacing(DS.ideaTrail);
        // The texts fill most of the row; made transparent for the mouse, they let clicks and
        // hover reach the row itself. This has to come after they are added, since it walks the
        // children present now.
        for (QWidget *w : findChildren<QWidget *>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (chosen)
            setAccessibleDescription(QStringLiteral("selected"));
    }

protected:
    void hoverUpdated(bool on) override
    {
        he->setColor(on ? W::c().accent : W::c().ink);
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!chosen)
            return;
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal side = DS.ideaMark;
        // The trailing side is the left one in a right-to-left layout, matching the side where the
        // row layout leaves the room.
        const QRectF mark(rtl ? 0 : width() - side, (height() - side) / 2.0, side, side);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(DS.ok));
        p.drawEllipse(mark);
        const qreal check = DS.ideaCheck;
        Icon{Icons::Check(), check, W::c().white.now()}.paint(p, mark.center() - QPointF(check / 2, check / 2));
    }

private:
    MText *he;
    bool chosen;
};

// A page view waits for its drawing when it goes: it goes on its own from the
// event loop, never from inside the deletion of the tab that holds it.
void releasePages(QWidget *root)
{
    for (MPdfPages *pages : root->findChildren<MPdfPages *>())
        Kit::discard(pages);
}

} // namespace

// The strip's tabs in their order. An id does three jobs: it names the button ("tab-" and the id),
// is the value of current, and picks the builder in showTab, where an id without a builder of its
// own gets the placeholder.
const MDocSettings::TabDef MDocSettings::TABS[6] = {
    {"design", u"עיצוב מסמכים"},   {"content", u"תוכן במסמכים"}, {"mail", u"דיוור ללקוחות"},
    {"numbering", u"מספור מסמכים"}, {"remind", u"תזכורות לתשלום"}, {"general", u"הגדרות כלליות"},
};

MDocSettings::MDocSettings(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new DocSettingsModel(app, this)),
      page(new MPage(router, MScreen(MScreen::Kind::docsettings).title(), this))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(page);
    page->setShowNew(true);
    page->setBack(false);

    auto *content = new QWidget;
    holder = new QVBoxLayout(content);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    strip = new QWidget;
    KitAccess::markTabList(strip, QStringLiteral("לשוניות"));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(0);
    for (const TabDef &t : TABS) {
        auto *button = new TabButton(QString::fromUtf16(t.title), strip);
        const QString id = QString::fromLatin1(t.id);
        button->setObjectName(QStringLiteral("tab-") + id);
        button->setAction([this, id] { setTab(id); });
        stripRow->addWidget(button);
    }
    stripRow->addStretch();
    holder->addWidget(strip);
    holder->addWidget(new MRowLine);
    holder->addSpacing(DS.stripGap);
    holder->addStretch();
    page->setContent(content);
    // The first tab is built and connected before the model is attached, so what the model
    // announces from then on finds its listeners.
    showTab();
    m->attach();
}

MDocSettings::~MDocSettings()
{
    // Done here, while the model and the tab's widgets still exist: both are children of this
    // widget and are deleted after this body ends. The page views must be released before that, as
    // releasePages explains.
    m->detach();
    releasePages(this);
}

QString MDocSettings::webAddress() const
{
    return app.serverUrl() + QStringLiteral("/#docsettings");
}

void MDocSettings::setTab(const QString &id)
{
    // Choosing the tab already shown would otherwise throw its widgets away and build them again.
    if (id == current)
        return;
    // Comes before the switch, while the tab the texts were typed in is still there.
    m->flushTexts();
    current = id;
    showTab();
}

void MDocSettings::showTab()
{
    // Buttons are found by the object name the constructor gave them. TabButton has no Q_OBJECT,
    // so findChild looks for its base and the cast goes on to TabButton; that holds as long as no
    // other kind of button in the strip has a "tab-" name.
    for (const TabDef &t : TABS)
        if (auto *b = static_cast<TabButton *>(strip->findChild<MHandButton *>(QStringLiteral("tab-") + QLatin1String(t.id))))
            b->setChosen(current == QLatin1String(t.id));
    if (shownTab) {
        // Out of the layout first, so the new tab can take index 3; then the page views are taken
        // out of the old tab, and last the tab itself is disposed of. Disposing first would delete
        // the page views along with the tab.
        holder->removeWidget(shownTab);
        releasePages(shownTab);
        Kit::dispose(shownTab);
    }
    if (current == u"design")
        shownTab = designTab();
    else if (current == u"content")
        shownTab = contentTab();
    else if (current == u"numbering")
        shownTab = numberingTab();
    else
        shownTab = placeholderTab();
    holder->insertWidget(3, shownTab);
}

QWidget *MDocSettings::placeholderTab()
{
    auto *card = new MCard(DS.cardPad);
    card->addWidget(Kit::text(QStringLiteral("החלק הזה של ההגדרות עוד לא הגיע לאפליקציה במחשב. בינתיים הוא באתר."), Type::body, W::c().ink, {.lines = 0}));
    card->contentLayout()->addSpacing(DS.placeholderGap);
    auto *open = new MBtn(QStringLiteral("פתיחה באתר"), MBtnKind::blue, [this] {
        const QUrl url(webAddress());
        // The address is built on the server's, so it goes to the browser only as http or https
        // with a host; with anything else the click does nothing.
        if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty())
            WebOpen::browse(url);
    });
    open->setObjectName(QStringLiteral("openWeb"));
    card->addWidget(open);
    return card;
}

// The preview column of both the design and the content tab. The note comes with a larger title
// and is meant for the texts; without it a wider gap follows the title. The pages and the loading
// sign share the column, and one of them is visible at a time, depending on whether the model has
// a sample.
QWidget *MDocSettings::preview(bool withNote)
{
    auto *col = new QWidget;
    auto *box = new QVBoxLayout(col);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(withNote ? DS.previewNoteAbove : 0);
    box->addWidget(Kit::text(QStringLiteral("תצוגה מקדימה"), withNote ? Type::headline : Type::body, W::c().ink));
    if (withNote) {
        box->addWidget(Kit::text(QStringLiteral("הטקסטים מופיעים במקומות המסומנים על המסמך"), DS.small, W::c().muted, {.lines = 0}));
        box->addSpacing(DS.previewNoteBelow);
    } else {
        box->addSpacing(DS.previewHeadBelow);
    }
    auto *pages = new MPdfPages;
    pages->setObjectName(QStringLiteral("samplePages"));
    auto *loading = new MLoading;
    loading->setFixedHeight(DS.previewH);
    box->addWidget(pages);
    box->addWidget(loading);
    box->addStretch();
    // The pointers are guarded because the pages can go apart from the rest of the column:
    // releasePages takes them out of a tab that closes, while the connection below lasts as long
    // as loading does.
    const auto follow = [this, pages = QPointer<MPdfPages>(pages), loading = QPointer<MLoading>(loading)] {
        if (!pages || !loading)
            return;
        const bool has = m->sample().has_value();
        if (has)
            pages->setData(*m->sample());
        pages->setVisible(has);
        loading->setVisible(!has);
    };
    connect(m, &DocSettingsModel::sampleChanged, loading, follow);
    // The row beside the settings column does not ask the pages for their height
    // at a width: they keep the height of their pages at their own width.
    connect(pages, &MPdfPages::pagesChanged, pages, [pages] {
        // At least 1, since the width may still be 0 before the first layout.
        pages->setMinimumHeight(pages->heightForWidth(std::max(pages->width(), 1)));
    });
    // The sample may have come before this tab was built, and then no signal would follow to show
    // it.
    follow();
    return col;
}

QWidget *MDocSettings::designTab()
{
    auto *tabW = new QWidget;
    auto *tabBox = new QVBoxLayout(tabW);
    tabBox->setContentsMargins(0, 0, 0, 0);
    // Shown in place of body until the model has a design; follow switches between the two.
    auto *loading = new MLoading;
    tabBox->addWidget(loading);
    auto *body = new QWidget;
    tabBox->addWidget(body);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(DS.columnGap);

    auto *left = new QWidget;
    left->setFixedWidth(DS.columnW);
    auto *col = new QVBoxLayout(left);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(DS.cardGap);

    // Logo card: rebuilt whole when the logo or the busy state changes.
    auto *logoCard = new MCard(DS.cardPad);
    logoCard->addWidget(new MCardHead(QStringLiteral("לוגו"), QStringLiteral("כדאי להעלות תמונה ברזולוציה טובה. לפחות 200x200.")));
    auto *logoBody = new QWidget;
    auto *logoBox = new QVBoxLayout(logoBody);
    logoBox->setContentsMargins(0, DS.headBelow, 0, 0);
    logoBox->setSpacing(0);
    logoCard->addWidget(logoBody);
    // Empties the card's body and builds it again from the model, so it keeps no state between
    // calls. The connection below has logoBody as its context and thus ends before logoBox, the
    // layout this function writes to, can go stale.
    const auto fillLogo = [this, logoBox] {
        Kit::clearLayout(logoBox);
        auto *box = new LogoBox(app);
        box->setAction([this] { pickLogo(); });
        box->setEnabled(m->canEdit());
        // A child of the box outside any layout, so it is centred by hand. It shows while the
        // model is busy with the logo, over whatever the box draws.
        auto *spin = new MSpinner(MSpinner::Size::Small, box);
        spin->move((DS.logoBox.width() - spin->sizeHint().width()) / 2, (DS.logoBox.height() - spin->sizeHint().height()) / 2);
        spin->setVisible(m->busyLogo());
        logoBox->addWidget(hrow({static_cast<QWidget *>(box)}, 0, true));
        // The trash and the background switch need a logo to work on and the right to edit;
        // otherwise the card ends with the box.
        if (BusinessStore::of(app).logo() && m->canEdit()) {
            logoBox->addSpacing(DS.logoOwnAbove);
            auto *trash = new IconButton(Icons::Trash(), DS.trashIcon, nullptr);
            trash->setObjectName(QStringLiteral("logoTrash"));
            Kit::speak(trash, QStringLiteral("מחיקת הלוגו"));
            trash->setAction([this] { askRemoveLogo(); });
            logoBox->addWidget(hrow({Kit::text(QStringLiteral("הלוגו שלך"), DS.label.at(Type::SEMIBOLD), W::c().ink), trash}, 0));
            logoBox->addSpacing(DS.logoCleanAbove);
            auto *clean = new MSwitch(m->design() && m->design()->logoClean);
            clean->setObjectName(QStringLiteral("logoClean"));
            // The switch gets its starting state in its constructor, before this connection, so
            // building the card changes no design.
            connect(clean, &MSwitch::onChanged, this, [this](bool on) { m->change([on](Design &d) { d.logoClean = on; }); });
            logoBox->addWidget(hrow({Kit::text(QStringLiteral("הסרת הרקע והתאמת הגודל"), DS.label, W::c().ink), clean}, 0));
        }
    };
    connect(m, &DocSettingsModel::logoChanged, logoBody, fillLogo);
    fillLogo();
    col->addWidget(logoCard);

    // Description card with the slogan ideas.
    auto *descCard = new MCard(DS.cardPad);
    descCard->addWidget(new MCardHead(QStringLiteral("משפט תיאור לעסק"), QStringLiteral("מוצג מתחת לשם העסק על גבי המסמך, לא חובה")));
    descCard->contentLayout()->addSpacing(DS.headBelow);
    auto *he = new MFloatField(QStringLiteral("בעברית"), W::c().card);
    he->setObjectName(QStringLiteral("sloganHe"));
    auto *en = new MFloatField(QStringLiteral("באנגלית"), W::c().card);
    en->setObjectName(QStringLiteral("sloganEn"));
    en->setLtr(true);
    descCard->addWidget(he);
    descCard->contentLayout()->addSpacing(DS.sloganGap);
    descCard->addWidget(en);
    connect(he, &MFloatField::textChanged, this, [this, he](const QString &t) {
        // Cut by graphemes, so a letter with its marks, or a joined emoji, is never split at the
        // limit.
        const QString cut = DocSettings::clampGraphemes(t, DocSettings::SLOGAN_MAX);
        if (cut != t)
            he->setText(cut);
        // The model is changed only when the cut text differs from its own. Text that follow puts
        // into the field equals the design's slogan already, so it does not come back as an edit.
        if (m->design() && m->design()->slogan != cut)
            m->change([cut](Design &d) { d.slogan = cut; });
    });
    connect(en, &MFloatField::textChanged, this, [this, en](const QString &t) {
        const QString cut = DocSettings::clampGraphemes(t, DocSettings::SLOGAN_MAX);
        if (cut != t)
            en->setText(cut);
        // The same round as for the Hebrew field, on sloganEn.
        if (m->design() && m->design()->sloganEn != cut)
            m->change([cut](Design &d) { d.sloganEn = cut; });
    });
    auto *ideas = new QWidget;
    ideas->setObjectName(QStringLiteral("sloganIdeas"));
    auto *ideasBox = new QVBoxLayout(ideas);
    ideasBox->setContentsMargins(0, 0, 0, 0);
    ideasBox->setSpacing(0);
    descCard->addWidget(ideas);
    // Builds the ideas area from the model's state. With no ideas it shows a note when the line of
    // business is blank, a spinner while ideas are made, or just the button that asks for them.
    // With ideas it shows the list, and keeps it during a further request, when only the button
    // goes. An error is added under any of these.
    const auto fillIdeas = [this, ideasBox] {
        Kit::clearLayout(ideasBox);
        const QList<SloganIdea> list = m->ideas();
        const bool blank = m->activityBlank();
        const bool busy = m->ideasBusy();
        if (list.isEmpty()) {
            if (blank) {
                ideasBox->addSpacing(DS.ideasNoteAbove);
                ideasBox->addWidget(Kit::text(QStringLiteral("כדי לקבל הצעות: תחום העיסוק, בהגדרות העסק"), DS.small, W::c().muted, {.lines = 0}));
            } else if (busy) {
                ideasBox->addSpacing(DS.ideasWaitAbove);
                auto *spin = new MSpinner(MSpinner::Size::Small);
                ideasBox->addWidget(hrow({spin, Kit::text(QStringLiteral("מכינים הצעות לפי תחום העיסוק…"), Type::body, W::c().muted)}, DS.waitGap, false));
                ideasBox->addSpacing(DS.ideasWaitBelow);
            }
        } else {
            ideasBox->addSpacing(DS.ideasAbove);
            ideasBox->addWidget(Kit::text(QStringLiteral("מותאם לתחום שלך"), DS.small, W::c().muted));
            ideasBox->addSpacing(DS.ideasHeadBelow);
            for (int i = 0; i < list.size(); ++i) {
                if (i > 0)
                    ideasBox->addWidget(new MRowLine);
                auto *idea = new IdeaRow(list[i], i == m->sloganChosen(), nullptr);
                idea->setObjectName(QStringLiteral("idea%1").arg(i));
                // Holds the idea's index, not its text, so the rows must match the model's list;
                // slogansChanged builds them again for that.
                idea->setAction([this, i] { m->chooseSlogan(i); });
                ideasBox->addWidget(idea);
            }
        }
        // Nothing to ask for without a line of business, and nothing more to ask while ideas are
        // being made.
        if (!blank && !busy) {
            ideasBox->addSpacing(DS.ideasMoreAbove);
            auto *more = new MBtn(list.isEmpty() ? QStringLiteral("הצעות לפי תחום העיסוק") : QStringLiteral("הצעות נוספות"),
                                  MBtnKind::link, [this] { m->moreSlogans(); });
            more->setObjectName(QStringLiteral("moreSlogans"));
            // sloganBusy is a separate state from ideasBusy: the button stays visible under it but
            // takes no click.
            more->setDisabled(m->sloganBusy());
            ideasBox->addWidget(hrow({static_cast<QWidget *>(more)}, 0, false));
        }
        if (m->sloganErr()) {
            ideasBox->addSpacing(DS.ideasErrAbove);
            auto *err = Kit::text(*m->sloganErr(), DS.small, W::c().muted, {.lines = 0});
            err->setObjectName(QStringLiteral("sloganErr"));
            ideasBox->addWidget(err);
        }
    };
    connect(m, &DocSettingsModel::slogansChanged, ideas, fillIdeas);
    fillIdeas();
    col->addWidget(descCard);

    // Colour card.
    auto *colourCard = new MCard(DS.cardPad);
    colourCard->addWidget(new MCardHead(QStringLiteral("צבע המסמך")));
    colourCard->contentLayout()->addSpacing(DS.plainHeadBelow);
    auto *swatches = new QWidget;
    KitAccess::markList(swatches, QStringLiteral("צבע המסמך"));
    auto *swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(DS.swatchGap - DS.ringRoom());
    // The design's accent is put in lower case for the comparison but c is not, so entries of
    // ACCENTS must be lower case: "#1A2B3C" in a design then matches "#1a2b3c" here.
    for (const QString &c : DocSettings::ACCENTS()) {
        auto *s = new Swatch(c, [this, c] { return m->design() && m->design()->accent.toLower() == c; }, swatches);
        s->setAction([this, c] { m->change([c](Design &d) { d.accent = c; }); });
        swatchRow->addWidget(s);
    }
    swatchRow->addStretch();
    colourCard->addWidget(swatches);
    col->addWidget(colourCard);
    col->addStretch();
    // Disables the cards as a group, without touching the preview beside them.
    left->setEnabled(m->canEdit());

    row->addWidget(left, 0, Qt::AlignTop);
    row->addWidget(preview(false), 1);

    // Brings the design into the tab: without one, the loading sign shows and the rest is left
    // alone, since every read below needs a design.
    const auto follow = [this, loading, body, he, en, swatches] {
        const bool has = m->design().has_value();
        loading->setVisible(!has);
        body->setVisible(has);
        if (!has)
            return;
        // Written only when different: when the user's own typing comes back as designChanged, the
        // field being typed in is not set again.
        if (he->text() != m->design()->slogan)
            he->setText(m->design()->slogan);
        if (en->text() != m->design()->sloganEn)
            en->setText(m->design()->sloganEn);
        swatches->update();
        // The swatches ask for the accent while painting, so a repaint is all they need; updating
        // the parent alone does not promise one for each child.
        for (QWidget *w : swatches->findChildren<QWidget *>())
            w->update();
    };
    connect(m, &DocSettingsModel::designChanged, body, follow);
    follow();
    return tabW;
}

QWidget *MDocSettings::contentTab()
{
    using Field = DocSettingsModel::Field;
    auto *tabW = new QWidget;
    auto *tabBox = new QVBoxLayout(tabW);
    tabBox->setContentsMargins(0, 0, 0, 0);
    auto *loading = new MLoading;
    tabBox->addWidget(loading);
    auto *body = new QWidget;
    tabBox->addWidget(body);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(DS.columnGap);
    auto *left = new QWidget;
    left->setFixedWidth(DS.columnW);
    auto *col = new QVBoxLayout(left);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(DS.cardGap);

    const auto label = [](const QString &t) {
        auto *l = Kit::text(t, DS.small, W::c().muted);
        l->setContentsMargins(DS.textLabelPad);
        return l;
    };
    // Starts empty; fillTexts writes the count. One helper serves both counters, so they look
    // alike.
    const auto counter = [] {
        auto *c = Kit::text(QString(), DS.count, W::c().muted);
        c->setVerbatim(true);
        c->setContentsMargins(0, DS.counterAbove, 0, 0);
        return c;
    };

    // Texts card.
    auto *textsCard = new MCard(DS.cardPad);
    textsCard->addWidget(new MCardHead(QStringLiteral("תוכן לפי סוג מסמך"),
                                       QStringLiteral("מה שנכתב תחת ״כל המסמכים״ חל על כל סוג שאין לו טקסט משלו")));
    textsCard->contentLayout()->addSpacing(DS.headBelow);
    auto *scope = new MFloatMenu(QStringLiteral("סוג המסמך"), W::c().card);
    scope->setObjectName(QStringLiteral("scopeMenu"));
    QList<MFloatMenu::Option> scopes;
    // The options are key and name pairs: the menu hands the key to setScope, and fillTexts later
    // looks up the name to show for it.
    for (const auto &[key, name] : DocSettings::scopeOptions(BusinessStore::of(app).catalog()))
        scopes.append({key, name});
    scope->setOptions(scopes);
    scope->setPick([this](const QString &key) { m->setScope(key); });
    textsCard->addWidget(scope);
    textsCard->contentLayout()->addSpacing(DS.presetsAbove);
    auto *presets = new MFloatMenu(QStringLiteral("נוסח מוכן"), W::c().card);
    presets->setObjectName(QStringLiteral("presetMenu"));
    // A fixed prompt rather than a value: picking hands a wording to the model, and the menu goes
    // on showing this text.
    presets->setText(QStringLiteral("בחירת נוסח להוספה"));
    presets->setPick([this](const QString &picked) { m->pickPreset(picked); });
    textsCard->addWidget(presets);
    textsCard->addWidget(label(QStringLiteral("טקסט קבוע אחרי הפריטים")));
    auto *bodyArea = new MTextArea(QStringLiteral("יוצג מתחת לפירוט, מעל החתימה"), false, DS.areaH);
    bodyArea->setObjectName(QStringLiteral("bodyArea"));
    bodyArea->setSetter([this](const QString &t) { return m->setText(Field::Body, t); });
    textsCard->addWidget(bodyArea);
    auto *bodyCount = counter();
    textsCard->addWidget(bodyCount);
    // Holds the footer's label, field and counter, so that fillTexts can show or hide them
    // together.
    auto *footerBox = new QWidget;
    auto *footerCol = new QVBoxLayout(footerBox);
    footerCol->setContentsMargins(0, 0, 0, 0);
    footerCol->setSpacing(0);
    footerCol->addWidget(label(QStringLiteral("הערה בתחתית המסמך")));
    auto *footerArea = new MTextArea(std::nullopt, false, DS.areaH);
    footerArea->setObjectName(QStringLiteral("footerArea"));
    footerArea->setSetter([this](const QString &t) { return m->setText(Field::Footer, t); });
    footerCol->addWidget(footerArea);
    auto *footerCount = counter();
    footerCol->addWidget(footerCount);
    textsCard->addWidget(footerBox);
    col->addWidget(textsCard);

    // English card.
    auto *enCard = new MCard(DS.cardPad);
    auto *enSwitch = new MSwitch(m->english());
    enSwitch->setObjectName(QStringLiteral("englishSwitch"));
    connect(enSwitch, &MSwitch::onChanged, this, [this](bool on) { m->setEnglish(on); });
    enCard->addWidget(hrow({Kit::text(QStringLiteral("נוסח נפרד למסמכים באנגלית"), Type::body, W::c().ink), enSwitch}, DS.switchGap));
    // The fields under the switch, in one widget so that turning English off hides them together.
    auto *enBox = new QWidget;
    auto *enCol = new QVBoxLayout(enBox);
    enCol->setContentsMargins(0, 0, 0, 0);
    enCol->setSpacing(0);
    auto *bodyEnLabel = label(QStringLiteral("Body text"));
    bodyEnLabel->setVerbatim(true);
    enCol->addWidget(bodyEnLabel);
    auto *bodyEnArea = new MTextArea(std::nullopt, true, DS.areaH);
    bodyEnArea->setObjectName(QStringLiteral("bodyEnArea"));
    bodyEnArea->setSetter([this](const QString &t) { return m->setText(Field::BodyEn, t); });
    enCol->addWidget(bodyEnArea);
    auto *footerEnBox = new QWidget;
    auto *footerEnCol = new QVBoxLayout(footerEnBox);
    footerEnCol->setContentsMargins(0, 0, 0, 0);
    auto *footerEnLabel = label(QStringLiteral("Footer text"));
    footerEnLabel->setVerbatim(true);
    footerEnCol->addWidget(footerEnLabel);
    auto *footerEnArea = new MTextArea(std::nullopt, true, DS.areaH);
    footerEnArea->setObjectName(QStringLiteral("footerEnArea"));
    footerEnArea->setSetter([this](const QString &t) { return m->setText(Field::FooterEn, t); });
    footerEnCol->addWidget(footerEnArea);
    enCol->addWidget(footerEnBox);
    enCard->addWidget(enBox);
    col->addWidget(enCard);

    // Fixed content card.
    auto *fixedCard = new MCard(DS.cardPad);
    fixedCard->addWidget(new MCardHead(QStringLiteral("תוכן קבוע"), QStringLiteral("מודפס על כל מסמך יוצא")));
    fixedCard->contentLayout()->addSpacing(DS.headBelow);
    auto *copies = new MFloatMenu(QStringLiteral("עותקים במסמך"), W::c().card);
    copies->setObjectName(QStringLiteral("copiesMenu"));
    copies->setOptions({{QStringLiteral("original"), QStringLiteral("מקור בלבד")}, {QStringLiteral("both"), QStringLiteral("מקור + העתק")}});
    copies->setPick([this](const QString &key) { m->change([key](Design &d) { d.copies = key; }); });
    fixedCard->addWidget(copies);
    auto *copiesNote = Kit::text(QStringLiteral("\"מקור + העתק\": שני עמודים, המקור ללקוח והעתק לתיק שלך"), DS.small, W::c().muted, {.lines = 0});
    copiesNote->setContentsMargins(0, DS.copiesNoteAbove, 0, 0);
    fixedCard->addWidget(copiesNote);
    fixedCard->contentLayout()->addSpacing(DS.bankSwitchAbove);
    // Off is just a start: follow sets the design's value once there is one.
    auto *bankSwitch = new MSwitch(false);
    bankSwitch->setObjectName(QStringLiteral("showBank"));
    connect(bankSwitch, &MSwitch::onChanged, this, [this](bool on) { m->change([on](Design &d) { d.showBank = on; }); });
    fixedCard->addWidget(hrow({Kit::text(QStringLiteral("הצגת פרטי חשבון לתשלום"), Type::body, W::c().ink), bankSwitch}, DS.switchGap));
    fixedCard->contentLayout()->addSpacing(DS.bankAbove);
    // Takes the design's bank details when there are some already and empty ones otherwise; follow
    // hands over the rest later. Each report is a complete set of parts, so it replaces bankParts
    // whole.
    auto *bank = new MBankFields(m->design() ? m->design()->bankParts : BankParts(),
                                 [this](BankParts parts) { m->change([parts](Design &d) { d.bankParts = parts; }); });
    bank->setObjectName(QStringLiteral("bankFields"));
    fixedCard->addWidget(bank);
    col->addWidget(fixedCard);

    // Saving card.
    auto *saveCard = new MCard(DS.cardPad);
    saveCard->addWidget(Kit::text(QStringLiteral("שינויים נשמרים מעצמם"), DS.small, W::c().muted));
    saveCard->contentLayout()->addSpacing(DS.saveNoteBelow);
    auto *clear = new MBtn(QStringLiteral("ניקוי הסוג הנבחר"), MBtnKind::ghost, [this] { m->clearScope(); });
    clear->setObjectName(QStringLiteral("clearScope"));
    clear->setWide(true);
    saveCard->addWidget(clear);
    col->addWidget(saveCard);
    col->addStretch();
    left->setEnabled(m->canEdit());
    row->addWidget(left, 0, Qt::AlignTop);
    row->addWidget(preview(true), 1);

    // Writes the texts of the chosen scope into the fields and rebuilds the list of ready
    // wordings. It runs on textsChanged and at the end of follow, so it must not rely on the scope
    // being the one of the last run.
    const auto fillTexts = [this, scope, presets, bodyArea, bodyCount, footerBox, footerArea, footerCount, enSwitch, enBox,
                            bodyEnArea, footerEnBox, footerEnArea] {
        // The menu shows the name, while the model knows the key. A scope that is not among the
        // options leaves the menu's text as it was.
        for (const auto &[key, name] : DocSettings::scopeOptions(BusinessStore::of(app).catalog()))
            if (key == m->scope())
                scope->setText(name);
        const DocText saved = m->savedText(m->scope());
        bodyArea->setText(m->text(Field::Body));
        footerArea->setText(m->text(Field::Footer));
        bodyEnArea->setText(m->text(Field::BodyEn));
        footerEnArea->setText(m->text(Field::FooterEn));
        // size() counts UTF-16 units, so an emoji outside the basic plane counts as two. The 600
        // here is only text: changing it changes no limit.
        bodyCount->setText(QString::number(m->text(Field::Body).size()) + QStringLiteral("/600"));
        footerCount->setText(QString::number(m->text(Field::Footer).size()) + QStringLiteral("/600"));
        // Goes by the saved text and not by the one being edited, so the field does not vanish
        // under a user who empties it. A saved footer of spaces alone counts as none.
        footerBox->setVisible(!saved.footer.trimmed().isEmpty());
        enSwitch->setOn(m->english());
        enBox->setVisible(m->english());
        footerEnBox->setVisible(!saved.footerEn.trimmed().isEmpty());
        // The ready-made texts: the field's notes for the scope, then the groups.
        QList<MFloatMenu::Option> options;
        if (const auto &s = BusinessStore::of(app).suggestions()) {
            // The general notes serve the scope "all" and any type without an entry in byType; a
            // type with an entry gets its own notes, even when that list is empty.
            const QStringList notes = m->scope() == u"all" || !s->byType.contains(m->scope()) ? s->notes
                                                                                              : s->byType.value(m->scope()).notes;
            // The wording is both key and label, so the pick delivers the text itself.
            for (const QString &n : notes)
                options.append({n, n});
        }
        // textsChanged can come before the model has a design; the store's design then supplies
        // the bank details for the ready wordings.
        const Design design = m->design() ? *m->design() : BusinessStore::of(app).design();
        for (const SuggestionGroup &g : bodyPresetGroups(BusinessStore::of(app).business(), design.bankDetails))
            for (const Suggestion &item : g.items)
                options.append({item.text, item.text});
        presets->setOptions(options);
    };
    connect(m, &DocSettingsModel::textsChanged, body, fillTexts);
    const auto follow = [this, loading, body, copies, bankSwitch, bank, fillTexts] {
        const bool has = m->design().has_value();
        loading->setVisible(!has);
        body->setVisible(has);
        if (!has)
            return;
        // Any value other than "original" is shown as original and copy.
        copies->setText(m->design()->copies == u"original" ? QStringLiteral("מקור בלבד") : QStringLiteral("מקור + העתק"));
        bankSwitch->setOn(m->design()->showBank);
        // Safe to repeat on every designChanged: MBankFields keeps an IBAN that is being typed
        // unless the design's own IBAN has changed.
        bank->setParts(m->design()->bankParts);
        // Left until the design is there, so the hidden fields of a loading tab are not filled
        // from here.
        fillTexts();
    };
    connect(m, &DocSettingsModel::designChanged, body, follow);
    follow();
    return tabW;
}

QWidget *MDocSettings::numberingTab()
{
    auto *tabW = new QWidget;
    auto *box = new QVBoxLayout(tabW);
    box->setContentsMargins(0, 0, 0, 0);
    // Builds the whole table again on each seriesChanged, so the row numbers held by the actions
    // fit the model's present list.
    const auto fill = [this, box] {
        Kit::clearLayout(box);
        // No series yet means still loading; an empty list is an answer and gives a table without
        // rows.
        if (!m->series()) {
            box->addWidget(new MLoading);
            return;
        }
        // A copy, which the row function captures too, so it never refers to a list the model has
        // since replaced.
        const QList<Series> list = *m->series();
        const bool mayEdit = app.me().has_value() && m->canNumber();
        box->addWidget(simpleTable({QStringLiteral("סוג המסמך"), QStringLiteral("המספר הבא"), QStringLiteral("הונפקו"),
                                    QStringLiteral("מספור")},
                                   {std::nullopt, 160, 110, 260}, int(list.size()), [this, list, mayEdit](int i) {
                                       const Series &s = list[i];
                                       SimpleRow r;
                                       r.cells.append(Kit::text(s.typeName, Type::body.at(Type::MEDIUM), W::c().ink));
                                       auto *next = Kit::text(seriesPreview(s, s.nextNumber), Type::body, W::c().ink);
                                       next->setVerbatim(true);
                                       r.cells.append(next);
                                       auto *issued = Kit::text(QString::number(s.issuedCount), Type::body, W::c().sub);
                                       issued->setVerbatim(true);
                                       r.cells.append(issued);
                                       auto *sub = Kit::composed([s] { return numberingSub(s); }, Type::body, W::c().sub);
                                       r.cells.append(sub);
                                       // A locked series, or a user who may not number, gets a row
                                       // without an action.
                                       if (mayEdit && !s.locked)
                                           r.action = [this, i] { editSeries(i); };
                                       return r;
                                   }));
        box->addStretch();
    };
    connect(m, &DocSettingsModel::seriesChanged, tabW, fill);
    fill();
    return tabW;
}

void MDocSettings::editSeries(int row)
{
    // The row is checked against the model's list at the time of the click, not the list the table
    // was built from. An open sheet blocks a second one.
    if (!m->series() || row < 0 || row >= m->series()->size() || sheet)
        return;
    sheet = new MSeriesSheet(*m, m->series()->at(row), [this] { closeSheet(); },
                             [this] {
                                 // The second callback also flushes the model's texts; the first
                                 // just closes the sheet.
                                 closeSheet();
                                 m->flushTexts();
                             },
                             this);
}

MSeriesSheet *MDocSettings::seriesSheet() const
{
    return sheet;
}

void MDocSettings::closeSheet()
{
    // Called from the sheet's own callbacks, so the sheet must not be deleted on the spot:
    // deleteLater leaves that to the event loop, after the callback has returned.
    if (sheet)
        sheet->deleteLater();
    // Cleared at once, without waiting for the deletion, so editSeries can open another sheet.
    sheet = nullptr;
}

void MDocSettings::askRemoveLogo()
{
    // One question at a time. Each way out of the sheet must set logoAsk to null again, or the
    // trash button would do nothing from then on.
    if (logoAsk)
        return;
    auto *ask = new MSheet(QStringLiteral("למחוק את הלוגו?"), DS.logoSheet, [this] { Kit::dispose(logoAsk); logoAsk = nullptr; }, this);
    ask->setObjectName(QStringLiteral("logoSheet"));
    auto *note = Kit::text(QStringLiteral("המסמכים הבאים ייצאו בלי לוגו, עד שתעלו לוגו חדש."), DS.logoNote, W::c().sub, {.lines = 0});
    note->setContentsMargins(DS.logoNotePad);
    ask->addContent(note);
    auto *actions = new QWidget;
    auto *col = new QVBoxLayout(actions);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(DS.logoButtonGap);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, [this] { Kit::dispose(logoAsk); logoAsk = nullptr; });
    cancel->setWide(true);
    cancel->setObjectName(QStringLiteral("logoCancel"));
    auto *remove = new MRedBtn(QStringLiteral("מחיקה"), std::nullopt, [this] {
        // The question is closed before the model acts, so whatever removeLogo sets off finds no
        // sheet open.
        Kit::dispose(logoAsk);
        logoAsk = nullptr;
        m->removeLogo();
    });
    remove->setObjectName(QStringLiteral("logoRemove"));
    col->addWidget(cancel);
    col->addWidget(remove, 0, Qt::AlignHCenter);
    ask->setActions(actions);
    ask->show();
    logoAsk = ask;
}

void MDocSettings::pickLogo()
{
    FilePanels::pick(this, {QStringLiteral("image/*")}, false, [this](const QList<QUrl> &picked) { logoPicked(picked); });
}

void MDocSettings::logoPicked(const QList<QUrl> &picked)
{
    // Nothing was picked, so the logo stays and nothing is said.
    if (picked.isEmpty())
        return;
    const QString path = picked.first().toLocalFile();
    // The page may be closed while the file is read and converted; the guarded pointer tells so
    // afterwards.
    const QPointer<MDocSettings> self(this);
    Async::spawn([self, path]() -> Task<void> {
        // Read (a regular file only), decoded within the pixel budget and made a
        // PNG in the pool: a large picture, or a FIFO picked by mistake, never
        // holds the window.
        auto converting = Async::runInPool([path]() -> std::pair<QByteArray, std::optional<LocalFile::Failure>> {
            // Refused files carry a failure, with no bytes decoded; the limit is MAX_ON_DISK.
            const LocalFile::Result file = LocalFile::read(path, UploadFile::MAX_ON_DISK);
            if (file.failure)
                return {QByteArray(), file.failure};
            const QImage image = ImageDecode::decode(file.bytes);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            // Empty bytes without a failure stand for "no picture". The pair thus has three
            // outcomes, told apart below in this order: a failure, no picture, or a PNG to upload,
            // whatever format the file had.
            if (image.isNull() || !image.save(&buffer, "PNG"))
                return {QByteArray(), std::nullopt};
            return {png, std::nullopt};
        });
        const auto converted = co_await std::move(converting);
        // These names refer into converted, which must stay a local of its own for as long as they
        // are used.
        const auto &[png, refused] = converted;
        // With the page gone there is neither a message nor an upload.
        if (!self)
            co_return;
        // A file refused unread says why, its limit named; one that is no picture
        // leaves the logo as it was and says so, as the client's logo does.
        if (refused)
            self->app.toast(UploadFile::refusedText(*refused));
        else if (png.isEmpty())
            self->app.toast(QStringLiteral("אפשר להעלות קובץ תמונה בלבד"));
        else
            self->m->uploadLogo(png);
    });
}
