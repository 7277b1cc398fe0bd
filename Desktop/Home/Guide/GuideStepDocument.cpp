// The guide's first step: whether the client paid and how, whom the document is
// for and on how much.

#include "Desktop/Home/Guide/MGuideWindow.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Client.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/home/GuideStore.h"
#include "Desktop/Components/MChipsFlow.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Home/Guide/GuideWindowKit.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Fills the given column with the first step, from the paid question down to the link to the full
// program. The model's type() steers it: it tells which answer chip is lit, how the heading reads,
// whether the VAT switch is offered and which document is named at the end. The widgets are built
// from the state as it is now, and their actions change it through g. Return in a text field calls
// next1(false), while the link at the end calls next1(true).
void MGuideWindow::step1(QVBoxLayout *v)
{
    const GuideModel &m = *g;
    // For use while building only: the actions below outlive this method, so they read g->st()
    // again when they run.
    const GuideState &s = m.st();
    const auto submit = [this] { g->next1(false); };
    if (m.anon() || GuideStore::of(app).bizNeeded())
        v->addWidget(entGroup());
    // The answer is read back from the kind of document: "tax_receipt" and "receipt" mean paid,
    // another type means not yet.
    const bool receiptKind = m.type() == u"tax_receipt" || m.type() == u"receipt";
    // The type alone cannot tell that the question was answered. Until it was, both chips stay
    // off, the ways of payment are hidden and the heading is the general one, whatever type()
    // says.
    const bool ans = answered();
    v->addWidget(guideChipGroup(QStringLiteral("הלקוח כבר שילם?"), m.errFor() == u"paid" ? m.err() : std::nullopt,
                           {new GuideChip(QStringLiteral("כן"), ans && receiptKind, false, [this] { g->pickPaid(true); }),
                            new GuideChip(QStringLiteral("עוד לא"), ans && !receiptKind, false,
                                       [this] { g->pickPaid(false); })}));
    if (ans && receiptKind) {
        auto *pv = guideColumn(GUIDE_WIN.chipGroupGap);
        pv->addWidget(guideText(QStringLiteral("איך שילם?"), Type::compact, W::c().sub));
        pv->addWidget(pays());
        // Tests the stored value, so a blank one, which pays() shows as a transfer, brings no
        // cheque note.
        if (s.pay == u"cheque")
            pv->addWidget(cheque());
        v->addWidget(guideHost(pv));
    }
    QString heading = QStringLiteral("עבור מי המסמך, ועל סך כמה?");
    if (ans) {
        heading = m.type() == u"receipt"    ? QStringLiteral("עבור מי הקבלה, ועל סך כמה?")
                  : m.type() == u"proforma" ? QStringLiteral("עבור מי חשבון העסקה, ועל סך כמה?")
                                            : QStringLiteral("עבור מי החשבונית, ועל סך כמה?");
    }
    v->addWidget(guideText(heading, GUIDE_FACES.stepTitle, W::c().ink));

    auto *nameBox = guideColumn(0);
    nameBox->addWidget(textField(GuideFocus::name, QStringLiteral("שם הלקוח"), QStringLiteral("name"), &GuideState::name,
                                 200, false, submit));
    errUnder(nameBox, QStringLiteral("name"));
    nameBox->addWidget(guideHint(QStringLiteral("הפרטים משמשים רק למסמכים שלכם.")));
    v->addWidget(guideHost(nameBox));

    // Client suggestions.
    if (isBlank(s.clientId) && !isBlank(s.name)) {
        const QString typed = s.name.trimmed();
        QList<Client> found;
        for (const Client &c : GuideStore::of(app).clients()) {
            // Matches anywhere in the name, whatever the case: "gal" finds "Studio Gal". A name
            // equal to the typed text is left out, as picking it would not change the name; that
            // test minds the case, so "Gal" is still offered for "gal".
            if (c.status != u"archived" && c.name != typed && c.name.toLower().contains(typed.toLower()))
                found.append(c);
        }
        // At most four are shown, in the order of clients(): four found stay four, and seven are
        // cut to the first four.
        if (found.size() >= 5)
            found = found.mid(0, 4);
        if (!found.isEmpty()) {
            auto *host = new QWidget;
            host->setObjectName(QStringLiteral("suggestions"));
            MChipsFlow *flow = guideFlow(host);
            for (const Client &c : found)
                flow->addWidget(new GuideChip(c.name, false, true, [this, c] { g->pickClient(c); }));
            v->addWidget(host);
        }
    }

    auto *contactBox = guideColumn(0);
    contactBox->addWidget(textField(GuideFocus::contact, QStringLiteral("דוא״ל או נייד, לשליחה"), QStringLiteral("contact"),
                                    &GuideState::contact, 200, true, submit));
    errUnder(contactBox, QStringLiteral("contact"));
    contactBox->addWidget(guideHint(QStringLiteral("אפשר גם בלי. אז תקבלו קישור לשלוח בעצמכם.")));
    v->addWidget(guideHost(contactBox));

    auto *descBox = guideColumn(0);
    GuideField *desc = textField(GuideFocus::desc, QStringLiteral("על מה?"), QStringLiteral("desc"), &GuideState::desc, 300,
                              false, submit);
    desc->setPlaceholder(QStringLiteral("לדוגמה: עיצוב לוגו"));
    descBox->addWidget(desc);
    errUnder(descBox, QStringLiteral("desc"));
    v->addWidget(guideHost(descBox));

    auto *amountRow = new QHBoxLayout;
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->setSpacing(GUIDE_WIN.fieldGap);
    GuideField *amount = textField(GuideFocus::amount, QStringLiteral("סכום (₪)"), QStringLiteral("amount"),
                                &GuideState::amount, 0, true, submit);
    amount->setMaximumWidth(GUIDE_WIN.amountWidth);
    amountRow->addWidget(amount, 0, Qt::AlignBottom);
    if (m.vatBiz() && m.type() != u"receipt") {
        // Shared by the switch and the words beside it, so a click on either does the same. It
        // flips the value held at the time of the click; two clicks bring it back.
        const auto flip = [this] {
            GuideState st = g->st();
            st.incVat = !st.incVat;
            g->set(st);
        };
        auto *sw = new GuideSwitch(s.incVat, flip);
        sw->setObjectName(QStringLiteral("vatSwitch"));
        amountRow->addWidget(sw, 0, Qt::AlignBottom);
        amountRow->addWidget(new GuideLink(QStringLiteral("כולל מע״מ"), W::c().ink, flip), 0, Qt::AlignBottom);
    }
    amountRow->addStretch(1);
    auto *amountBox = guideColumn(0);
    amountBox->addLayout(amountRow);
    errUnder(amountBox, QStringLiteral("amount"));
    v->addWidget(guideHost(amountBox));

    // threshold1() may be empty and is dereferenced in the hint below, so it is tested here.
    if (m.needsTax1() && m.threshold1()) {
        auto *taxBox = guideColumn(0);
        GuideField *ctax = textField(GuideFocus::ctax, QStringLiteral("ח.פ. של הלקוח, בשביל מספר הקצאה"), QStringLiteral("ctax"),
                                  &GuideState::clientTax, 12, true, submit);
        const QString typed = s.clientTax;
        // The rule step2() uses for the business's own number, but worked out only once, while
        // building. A rejected number of 9 digits or more is marked, a shorter one only after the
        // field was left.
        const bool idBad = !IlId::canon(typed) && (asciiDigitsOf(typed).size() >= 9 || (m.ctaxLeft() && !isBlank(typed)));
        // Both causes share the plain bad look; setIdBad() is not used, so its line about a faulty
        // number does not appear under this field.
        ctax->setBad(idBad || (m.errFor() == u"ctax" && m.err()));
        // Qt sends editingFinished on Return and also when the field loses focus. The test keeps
        // the model from being set again when the mark is already there.
        connect(ctax->edit(), &QLineEdit::editingFinished, this, [this] {
            if (!g->ctaxLeft())
                g->setCtaxLeft(true);
        });
        taxBox->addWidget(ctax);
        errUnder(taxBox, QStringLiteral("ctax"));
        taxBox->addWidget(guideHint(I18n::t(QStringLiteral("מעל ") + money0(*m.threshold1(), u"ILS")
                                         + QStringLiteral(" לפני מע״מ הלקוח צריך מספר הקצאה מרשות המיסים, כדי לקזז את המע״מ."))));
        v->addWidget(guideHost(taxBox));
    }

    if (ans) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(GUIDE_WIN.answerGap);
        line->addWidget(guideText(QStringLiteral("המסמך שיופק:"), Type::small.at(Type::REGULAR), W::c().sub));
        auto *badge = guideText(m.typeName(m.type()), Type::small, MGD().blueInk);
        badge->setContentsMargins(GUIDE_WIN.typeBadgePad);
        // Needed for the palette's Window colour to be painted behind the text.
        badge->setAutoFillBackground(true);
        QPalette pal = badge->palette();
        pal.setColor(QPalette::Window, MGD().blueSoft.now());
        badge->setPalette(pal);
        // Keeps the badge as wide as its text, so the coloured ground does not spread along the
        // row.
        badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(badge);
        line->addStretch(1);
        v->addWidget(guideHost(line));
    }

    // The full program instead, a little closer to the answers above.
    v->addSpacing(-GUIDE_WIN.fullLineLift);
    v->addWidget(fullLine());
}
