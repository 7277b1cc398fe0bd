// The guide's third step: the summary of what will be issued, the next number, the
// allocation number's choice and the way to import earlier documents.

#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/home/GuideStore.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/GuideSizes.h"
#include "Desktop/Home/Guide/GuideWindowKit.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds the step before issuing, with summary() giving the rows and step3() stacking them with
// the number, allocation and import blocks that the model asks for. The widgets keep no choices of
// their own: links, chips and fields write to the model behind g, through its setters or by
// copying its GuideState, changing the copy and handing it to set(). Which rows and blocks exist
// is decided from the model while building, so a change such as opening the type chips needs the
// step to be built again. Errors travel as a pair, err for the text and errFor for the field it
// belongs to.
QWidget *MGuideWindow::summary()
{
    const GuideModel &m = *g;
    const GuideState &s = m.st();
    auto *form = guideColumn(0);
    bool firstRow = true;
    // Called before each row and silent the first time, so lines stand only between rows: three
    // rows get two lines. Optional rows therefore need not know whether anything stands above
    // them.
    const auto divider = [&] {
        if (firstRow) {
            firstRow = false;
            return;
        }
        auto *h = new QHBoxLayout;
        h->setContentsMargins(GUIDE_WIN.rowPad.left(), 0, GUIDE_WIN.rowPad.right(), 0);
        auto *line = new QWidget;
        line->setFixedHeight(KitSizes::hairline);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, W::c().faint.now());
        line->setPalette(pal);
        h->addWidget(line);
        form->addLayout(h);
    };
    // Adds the dividing line at once but returns the row's layout unattached. Call it only for a
    // row that will be shown, then fill the row and add it to the form before asking for the next,
    // or lines and rows end up out of order.
    const auto rowBox = [&] {
        divider();
        auto *v = guideColumn(GUIDE_WIN.rowLineGap);
        v->setContentsMargins(GUIDE_WIN.rowPad);
        return v;
    };
    // Puts the label at one end and the value at the other, with an optional widget after it; null
    // means no widget. The ltr flag is for values such as numbers, addresses and phone numbers,
    // which keep their own direction on a right-to-left page.
    const auto line = [&](QVBoxLayout *v, const QString &label, const QString &value, bool ltr, QWidget *extra) {
        auto *h = new QHBoxLayout;
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(GUIDE_WIN.lineGap);
        h->addWidget(guideText(label, GUIDE_FACES.option.at(Type::REGULAR), W::c().sub));
        h->addStretch(1);
        MText *val = guideText(value, GUIDE_FACES.option, W::c().ink);
        val->setVerbatim(true);
        val->setMaxLines(1);
        if (ltr)
            val->setLayoutDirection(Qt::LeftToRight);
        h->addWidget(val);
        if (extra)
            h->addWidget(extra);
        v->addLayout(h);
    };

    // Type, with the chips to change it.
    auto *typeRow = rowBox();
    // The callback outlives this call, so it captures this and goes through g rather than through
    // the local references m and s.
    auto *typeLink = new GuideLink(QStringLiteral("שינוי"), W::c().link, [this] {
        g->setTypePick(!g->typePick());
    });
    typeLink->setObjectName(QStringLiteral("typeChange"));
    Kit::speak(typeLink, QStringLiteral("שינוי סוג מסמך"));
    // The name is translated here because line() marks its value as verbatim.
    line(typeRow, QStringLiteral("סוג המסמך"), I18n::t(m.typeName(m.type())), false, typeLink);
    if (m.typePick()) {
        auto *host = new QWidget;
        host->setObjectName(QStringLiteral("typeChips"));
        MChipsFlow *flow = guideFlow(host);
        const bool vatBiz = m.vatBiz();
        // A VAT business chooses among three types; any other gets only the proforma and the
        // receipt, with no tax document on offer.
        const QStringList types = vatBiz ? QStringList{QStringLiteral("tax_invoice"), QStringLiteral("tax_receipt"),
                                                       QStringLiteral("proforma")}
                                         : QStringList{QStringLiteral("proforma"), QStringLiteral("receipt")};
        // Each chip captures its own copy of the key, since the loop variable is gone by the time
        // of a click.
        for (const QString &key : types)
            flow->addWidget(new GuideChip(m.typeName(key), key == m.type(), false, [this, key] { g->pickType(key); }));
        typeRow->addWidget(host);
    }
    form->addLayout(typeRow);

    // Number, with its editor.
    if (m.first() && !g->prev3()) {
        // This row and the block that step3() adds for prev3() exclude each other, so the number
        // is asked for in one place only.
        auto *numRow = rowBox();
        // What the user typed comes first, then the ready-made text of the first number, then its
        // plain integer.
        const QString shown = !isBlank(s.num)               ? s.num
                              : !isBlank(m.first()->text) ? m.first()->text
                                                          : QString::number(m.first()->number);
        auto *numLink = new GuideLink(QStringLiteral("שינוי"), W::c().link, [this] {
            GuideModel &model = *g;
            model.setNumEdit(!model.numEdit());
            // Opening the editor also moves the focus target to it, unless it is there already.
            // Closing the editor leaves the target alone.
            if (model.numEdit() && g->focusTo() != GuideFocus::num)
                g->setFocusTo(GuideFocus::num);
        });
        numLink->setObjectName(QStringLiteral("numChange"));
        Kit::speak(numLink, QStringLiteral("שינוי המספר"));
        line(numRow, QStringLiteral("מספר"), shown, true, numLink);
        if (m.numEdit()) {
            // Editing starts from what was typed before or else from the plain integer, not from
            // first()->text, so the row above may show a longer form than the field starts with.
            const QString start = !isBlank(s.num) ? s.num : QString::number(m.first()->number);
            auto *editor = new GuideNumEdit(start, m.errFor() == u"num" ? m.err() : std::nullopt, [this](const QString &text) {
                GuideModel &model = *g;
                // Typing clears an error only if it belongs to the number; one that concerns
                // another field stays until that field is dealt with.
                if (model.errFor() == u"num") {
                    model.setErr(std::nullopt);
                    model.setErrFor(std::nullopt);
                }
                GuideState st = model.st();
                st.num = text;
                model.set(st);
            });
            // Registers the field under its focus key, the same key that the link above sets as
            // the focus target.
            fields.insert(int(GuideFocus::num), editor->field());
            numRow->addWidget(editor);
        }
        form->addLayout(numRow);
    }

    // Payment.
    if (m.type() == u"tax_receipt" || m.type() == u"receipt") {
        // Only the two types that record money received ask how it was paid. Cheque details come
        // on top when that is the chosen way.
        auto *payRow = rowBox();
        payRow->addWidget(guideText(QStringLiteral("איך שולם?"), GUIDE_FACES.option.at(Type::REGULAR), W::c().sub));
        payRow->addWidget(pays());
        if (s.pay == u"cheque") {
            payRow->addSpacing(GUIDE_WIN.chequeAbove);
            payRow->addWidget(cheque());
        }
        form->addLayout(payRow);
    }

    // Sending.
    auto *sendRow = rowBox();
    // The e-mail address is preferred and the phone number is the fallback. With both blank the
    // row promises a link after issuing instead of naming a recipient.
    const QString contact = !isBlank(m.email()) ? m.email() : m.phone();
    if (isBlank(contact))
        line(sendRow, QStringLiteral("שליחה"), I18n::t(QStringLiteral("קישור לשליחה, אחרי ההפקה")), false, nullptr);
    else
        line(sendRow, QStringLiteral("נשלח אל"), contact, true, nullptr);
    form->addLayout(sendRow);

    // A copy to the user.
    if (app.me() && app.me()->ownerCopy.value_or(false) && !isBlank(app.me()->email)) {
        // Shown only when a user is loaded, has an e-mail address and has ownerCopy turned on; a
        // setting that was never made counts as off.
        auto *copyRow = rowBox();
        line(copyRow, QStringLiteral("עותק אליכם"), app.me()->email, true, nullptr);
        form->addLayout(copyRow);
    }
    auto *w = guideHost(form);
    w->setObjectName(QStringLiteral("summary"));
    return w;
}

// The order of the calls is the order on the page. The allocation block needs both a demand for a
// number and a catalogue to take the connection and threshold from; the import line goes with a
// first number.
void MGuideWindow::step3(QVBoxLayout *v)
{
    const GuideModel &m = *g;
    v->addWidget(guideText(QStringLiteral("רגע לפני ההפקה"), GUIDE_FACES.stepTitle, W::c().ink));
    v->addWidget(summary());
    if (g->prev3())
        v->addWidget(numBlock());
    if (m.needs() && m.cat())
        v->addWidget(alloc(*m.cat()));
    if (m.first()) {
        // A negative spacer takes back part of the layout's own spacing, so the import line sits
        // closer to the block above it.
        v->addSpacing(-GUIDE_WIN.importLift);
        v->addWidget(importLine());
    }
}

// The one path by which the allocation links and options write their choice. An empty choice takes
// an earlier one back. Any pending error is dropped, whichever field it was for, unlike in the
// number editor.
void MGuideWindow::storeAlloc(const QString &choice)
{
    GuideModel &model = *g;
    GuideState s = model.st();
    s.alloc = choice;
    model.set(s);
    model.setErr(std::nullopt);
    model.setErrFor(std::nullopt);
}

// Without a pill only the heading is made. A pill's text is shown verbatim, so the caller must
// hand it over translated and with its amount filled in.
QWidget *MGuideWindow::allocHead(const std::optional<QString> &pill)
{
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(GUIDE_WIN.pillGap);
    h->addWidget(guideText(QStringLiteral("מספר הקצאה"), GUIDE_FACES.option.at(Type::SEMIBOLD), W::c().ink));
    if (pill) {
        MText *p = guideText(*pill, GUIDE_FACES.tag.at(Type::MEDIUM), MGD().warnInk);
        p->setVerbatim(true);
        p->setObjectName(QStringLiteral("allocPill"));
        p->setContentsMargins(GUIDE_WIN.allocPillPad);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, MGD().warnSoft.now());
        p->setPalette(pal);
        p->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        h->addWidget(p);
    }
    h->addStretch(1);
    return guideHost(h);
}

// The field is bound to clientTax in the model's state. Two kinds of complaint can show: the live
// mark for a malformed number, set through setIdBad(), and the model's own error for "ctax" under
// the field.
QWidget *MGuideWindow::ctax3()
{
    const GuideModel &m = *g;
    auto *box = guideColumn(0);
    GuideField *f = textField(GuideFocus::ctax, QStringLiteral("ח.פ. או ת״ז של הלקוח"), QStringLiteral("ctax"),
                           &GuideState::clientTax, 12, true, [] {});
    f->setObjectName(QStringLiteral("ctaxField"));
    // A number that canon() rejects is marked as soon as it has nine digits, but a shorter one
    // only after the field was left. So "12345" stays unmarked while it is being typed and is
    // marked once ctaxLeft() is set; a blank field is not marked for having been left. The text is
    // read from the model, not from the widget.
    const auto idBad = [this] {
        const QString t = g->st().clientTax;
        return !IlId::canon(t) && (asciiDigitsOf(t).size() >= 9 || (g->ctaxLeft() && !isBlank(t)));
    };
    f->setIdBad(idBad());
    // The flag has to be reset before idBad() runs: someone who comes back to correct a short
    // number would otherwise see it marked at every keystroke.
    connect(f, &GuideField::textEdited, this, [this, f, idBad] {
        if (g->ctaxLeft())
            g->setCtaxLeft(false);
        f->setIdBad(idBad());
    });
    // Qt sends this on Return and when the field loses focus. It only records that the field was
    // left; the mark follows the next time idBad() is evaluated.
    connect(f->edit(), &QLineEdit::editingFinished, this, [this] {
        if (!g->ctaxLeft())
            g->setCtaxLeft(true);
    });
    box->addWidget(f);
    if (m.errFor() == u"ctax" && m.err()) {
        MText *e = guideErr(*m.err());
        e->setContentsMargins(0, GuideSizes::blockErrAbove, 0, 0);
        box->addWidget(e);
    }
    return guideHost(box);
}

// Has three shapes. Connected with a tax id on file, nothing needs asking. Connected without one,
// the user gives the id or declares that no number is needed. Not connected, the user chooses
// between connecting, putting the number off and, for some clients, going without.
QWidget *MGuideWindow::alloc(const Catalog &cat)
{
    const GuideModel &m = *g;
    const GuideState &s = m.st();
    bool onFile = false;
    // Looks at the saved client's record, not at the id typed in this step. A client that matches
    // no record leaves onFile false.
    for (const Client &c : GuideStore::of(app).clients()) {
        if (c.id == s.clientId) {
            onFile = !isBlank(c.taxId);
            break;
        }
    }
    auto *v = guideColumn(GUIDE_WIN.allocGap);
    v->setContentsMargins(GUIDE_WIN.allocPad);
    auto *w = guideHost(v);
    w->setObjectName(QStringLiteral("alloc"));
    // Still returns a named, empty widget, because step3() adds whatever comes back to its layout.
    if (cat.itaConnected && onFile)
        return w; // the number will be asked for while issuing
    const auto note = [&](const QString &text) { v->addWidget(guideText(text, Type::choice.at(Type::REGULAR), W::c().sub)); };
    const auto linkOf = [&](const QString &text, const QString &choice, const QString &name) {
        // The choice is captured by value, as the callback runs after this helper's arguments are
        // gone.
        auto *l = new GuideLink(text, W::c().link, [this, choice] { storeAlloc(choice); });
        l->setObjectName(name);
        l->setContentsMargins(0, GUIDE_WIN.allocLinkPad, 0, GUIDE_WIN.allocLinkPad);
        v->addWidget(l, 0, Qt::AlignLeading);
    };
    if (cat.itaConnected) {
        v->addWidget(allocHead(std::nullopt));
        if (m.noAlloc()) {
            note(QStringLiteral("הלקוח אינו עוסק מורשה: החשבונית תופק בלי מספר הקצאה."));
            // The empty choice undoes "none", which brings back the tax id field and the link
            // offered in the other branch.
            linkOf(QStringLiteral("ביטול"), QString(), QStringLiteral("allocUndo"));
        } else {
            note(QStringLiteral("יתבקש מרשות המיסים בהפקה."));
            v->addWidget(ctax3());
            linkOf(QStringLiteral("הלקוח אינו עוסק מורשה, להפיק בלי מספר"), QStringLiteral("none"),
                   QStringLiteral("allocNone"));
        }
        return w;
    }
    const std::optional<Decimal> threshold = cat.threshold;
    // The sentence is translated with {0} still in it and the amount filled in afterwards, so a
    // different threshold doesn't change the translation key.
    v->addWidget(
        allocHead(I18n::t(QStringLiteral("נדרש מעל {0} לפני מע״מ")).replace(QStringLiteral("{0}"), money0(threshold, u"ILS"))));
    note(QStringLiteral("בלי מספר הקצאה מרשות המיסים הלקוח לא יוכל לקזז את המע״מ. העסק עוד לא מחובר לרשות."));
    if (g->askTax3())
        v->addWidget(ctax3());
    const auto opt = [&](const QString &title, const QString &sub, bool on, const QString &choice) {
        auto *o = new GuideOpt(title, sub, on, [this, choice] { storeAlloc(choice); });
        // The choice doubles as the object name's ending: "later" gives "opt-later". Renaming a
        // choice therefore renames the widget too.
        o->setObjectName(QStringLiteral("opt-") + choice);
        v->addWidget(o);
    };
    opt(QStringLiteral("חיבור לרשות המיסים, והמספר בהפקה"), QStringLiteral("פעם אחת, דקה באזור האישי"),
        s.alloc == u"connect", QStringLiteral("connect"));
    opt(QStringLiteral("הפקה עכשיו, מספר הקצאה אחר כך"), QStringLiteral("מתוך המסמך, אחרי החיבור"), s.alloc == u"later",
        QStringLiteral("later"));
    // A client with a tax id on file is not offered the way without a number.
    if (!onFile)
        opt(QStringLiteral("הלקוח אינו עוסק מורשה, להפיק בלי מספר"), QStringLiteral("לקוח פרטי או עוסק פטור"), m.noAlloc(),
            QStringLiteral("none"));
    return w;
}

QWidget *MGuideWindow::importLine()
{
    auto *h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(GUIDE_WIN.pillGap);
    // The arrow is appended after the lookup, so it stays out of the translation key. A click
    // hands control to the model's importInstead() and changes nothing in the state here.
    auto *link = new GuideLink(I18n::t(QStringLiteral("או לייבא את כל הנתונים מהתוכנה הקודמת")) + QStringLiteral(" ›"),
                            W::c().link, [this] { g->importInstead(); });
    link->setObjectName(QStringLiteral("importInstead"));
    h->addWidget(link);
    MText *pill = guideText(QStringLiteral("מומלץ"), GUIDE_FACES.tag, MGD().greenInk);
    pill->setContentsMargins(GUIDE_WIN.importPillPad);
    pill->setAutoFillBackground(true);
    QPalette pal = pill->palette();
    pal.setColor(QPalette::Window, MGD().greenSoft.now());
    pill->setPalette(pal);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    h->addWidget(pill, 0, Qt::AlignVCenter);
    h->addStretch(1);
    return guideHost(h);
}
