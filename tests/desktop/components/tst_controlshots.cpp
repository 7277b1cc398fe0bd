/*
 * Draws boards of sample controls and saves each as a picture in four variants, Hebrew and
 * English, light and dark. The test methods only supply a name, a builder function and a size;
 * shoot() does the rest: it switches language and theme, calls the builder, shows the result,
 * grabs it, saves it and runs the colour, wording and layout checks. Builders run once per variant
 * and must create fresh, parentless widgets, because shoot() owns and deletes what they return.
 * The output directory is found once in initTestCase(), before a board is drawn.
 */
#include "Desktop/ClientPick/MPickBar.h"
#include "Desktop/ClientPick/MPickBarButton.h"
#include "Desktop/ClientPick/MPickBox.h"
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MFormCols.h"
#include "Desktop/Components/MInfoButton.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskEmpty.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskRoller.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/MDeskToggle.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskFilter.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Style/Palette.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

using namespace ViewkitTest;

namespace {

// The sample texts the boards hand their controls: the data of these screens, in
// any language. What a control adds of its own (a button's name, a hint) is not.
const QStringList SAMPLES{
    QStringLiteral("שמירה"), QStringLiteral("עריכה"), QStringLiteral("ביטול"), QStringLiteral("מחיקה"),
    QStringLiteral("הורדה"), QStringLiteral("פרטים"), QStringLiteral("המשך"), QStringLiteral("חזרה"),
    QStringLiteral("שליחה"), QStringLiteral("שומר"), QStringLiteral("הפקה"), QStringLiteral("הוספה"),
    QStringLiteral("שכחתי סיסמה"), QStringLiteral("יציאה"), QStringLiteral("שולם"), QStringLiteral("באיחור"),
    QStringLiteral("בוטל"), QStringLiteral("טיוטה"), QStringLiteral("נשלח"), QStringLiteral("שורה נבחרת"),
    QStringLiteral("פרטי העסק"), QStringLiteral("הפרטים יופיעו על כל מסמך שתפיקו"), QStringLiteral("שם העסק"),
    QStringLiteral("למשל: כהן שיווק"), QStringLiteral("מספר עוסק"), QStringLiteral("סיסמה"),
    QStringLiteral("סוג העסק"), QStringLiteral("עוסק מורשה"), QStringLiteral("חברה בע״מ"), QStringLiteral("מה זה?"),
    QStringLiteral("כותרת עמודה"), QStringLiteral("רשימה"), QStringLiteral("לא הצלחנו לטעון את הרשימה"),
    QStringLiteral("לקוח חדש"), QStringLiteral("שם הלקוח"), QStringLiteral("שם מלא"), QStringLiteral("הלקוח נשמר"),
    QStringLiteral("הקוד מהדוא״ל"), QStringLiteral("שם, מספר עוסק, טלפון או אימייל"),
    QStringLiteral("גם לקוחות לא פעילים"), QStringLiteral("סטטוס"), QStringLiteral("שולם, פתוח"),
    QStringLiteral("מרץ 2025"), QStringLiteral("ייצוא ל-CSV"), QStringLiteral("לקוח"), QStringLiteral("מספר"),
    QStringLiteral("סכום"), QStringLiteral("כהן שיווק בע״מ"), QStringLiteral("לוי ובניו"),
    QStringLiteral("מוסך הצפון"), QStringLiteral("סטודיו תמר"), QStringLiteral("מרץ"), QStringLiteral("פברואר"),
    QStringLiteral("עוסק מורשה 514567893"), QStringLiteral("יתרה"), QStringLiteral("טלפון"), QStringLiteral("כתובת"),
    QStringLiteral("רחוב הרצל 12, תל אביב-יפו"), QStringLiteral("מסמך חדש"),
    QStringLiteral("בחרו לקוח כדי לראות את פרטיו. אפשר לבחור כמה לקוחות יחד."), QStringLiteral("חיפוש"),
    QStringLiteral("עוד אין לקוחות"), QStringLiteral("בחרו לקוח כדי לראות את פרטיו"), QStringLiteral("נבחרו 3 מסמכים"),
    QStringLiteral("העתקה"), QStringLiteral("ביטול הבחירה"),
};

} // namespace

// Renders every control, in Hebrew and English, light and dark, at a pixel ratio
// of 1 with the bundled font, into <build>/shots/controls/, so that a person can
// look at them. The checks only make sure that something was drawn.
class TestControlShots : public QObject
{
    Q_OBJECT

    QDir out;

    // A page background for a board.
    class Board : public QWidget
    {
    public:
        // The default argument is evaluated at each call, so a board built after useDark() takes
        // the page colour of the theme just chosen. The colour is then kept: a board does not
        // follow a later theme switch, so each variant needs a new one.
        explicit Board(const Color &bg = W::c().bg) : fill(bg) {}

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.fillRect(rect(), QColor(fill));
        }

    private:
        Color fill;
    };

    // Takes a builder rather than a widget, since controls have to be created after the language
    // and theme are set. The checks return from this method on the first failure, so the variants
    // after it are not drawn; the test methods call it as their last statement and have nothing
    // left to run afterwards.
    void shoot(const QString &name, const std::function<QWidget *()> &make, QSize size)
    {
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (const bool dark : {false, true}) {
                useLang(lang);
                useDark(dark);
                // The pointer deletes the board with all its children at the end of each round,
                // also when a check returns early.
                std::unique_ptr<QWidget> board(make());
                // Set on the board itself, so that its layouts and children inherit the language's
                // direction whatever the application's is.
                board->setLayoutDirection(Theme::direction());
                board->resize(size);
                board->show();
                QVERIFY(QTest::qWaitForWindowExposed(board.get()));
                // Exposure alone can leave posted events, such as layout requests, in the queue;
                // they are delivered here before the rest check and the grab.
                QCoreApplication::processEvents();
                QVERIFY(ViewkitTest::atRest());
                const QImage img = board->grab().toImage();
                // At a ratio of 1 one logical pixel is one image pixel, so a board of 760 by 420
                // gives a picture of just that size.
                QCOMPARE(img.devicePixelRatio(), 1.0);
                const QString file = shotFile(out, name, lang, dark);
                QVERIFY(img.save(file));
                // Something was drawn: more than a handful of colours.
                QVERIFY2(sampledColours(img) > 20, qPrintable(file));
                // Two boards lay out samples rather than screens: the feedback board
                // stacks its toast over the loading sample, and the desk board's chips
                // stand in trailing table columns.
                LayoutAllow allow;
                if (name == QLatin1String("sheet") || name == QLatin1String("desk"))
                    allow.trailing = [](const QWidget *) { return true; };
                // The feedback board's samples overlap on purpose: its words alone are checked.
                const QString faults = name == QLatin1String("sheet") ? hebrewReport(board.get(), lang, file, SAMPLES)
                                                                      : screenReport(board.get(), file, allow, SAMPLES);
                // The reports describe what they found as text; an empty string is a pass,
                // otherwise the text itself becomes the failure message.
                QVERIFY2(faults.isEmpty(), qPrintable(faults));
            }
        }
    }

    // Lays the given controls side by side. The layout reparents them to the returned widget,
    // which has no parent yet, so the caller must put it into a layout. It is static so that the
    // builders, lambdas that capture nothing, can call it.
    static QWidget *row(std::initializer_list<QWidget *> items, int gap = 12)
    {
        auto *w = new QWidget;
        auto *box = new QHBoxLayout(w);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(gap);
        for (QWidget *item : items)
            box->addWidget(item);
        // The trailing stretch takes the spare width; without it the controls themselves could be
        // pulled apart or widened.
        box->addStretch(1);
        return w;
    }

private Q_SLOTS:
    // If the directory check fails here, QTest skips the test methods, so shoot() can rely on the
    // directory being there.
    void initTestCase()
    {
        setUp();
        out = shotsDir(QStringLiteral("controls"));
        QVERIFY(out.exists());
    }

    // shoot() ends on its last variant, English and dark, so the process is put back to Hebrew and
    // light.
    void cleanupTestCase()
    {
        useLang(QStringLiteral("he"));
        useDark(false);
    }

    void buttons()
    {
        shoot(QStringLiteral("buttons"), [] {
            auto *board = new Board;
            // Giving the layout its widget in the constructor installs it, and what is added later
            // becomes a child of the board; that is what lets the single returned pointer own
            // everything.
            auto *grid = new QVBoxLayout(board);
            grid->setContentsMargins(24, 24, 24, 24);
            grid->setSpacing(14);
            // The six kinds in the list go through the loop twice, normal and small, giving 12
            // buttons; a kind added to the list shows up in both rows.
            const QList<std::pair<MBtnKind, QString>> kinds{{MBtnKind::blue, "שמירה"},  {MBtnKind::grey, "עריכה"},
                                                            {MBtnKind::ghost, "ביטול"}, {MBtnKind::danger, "מחיקה"},
                                                            {MBtnKind::link, "הורדה"},  {MBtnKind::plain, "פרטים"}};
            for (const bool small : {false, true}) {
                auto *r = new QWidget;
                auto *box = new QHBoxLayout(r);
                box->setContentsMargins(0, 0, 0, 0);
                box->setSpacing(10);
                for (const auto &[kind, title] : kinds) {
                    auto *b = new MBtn(title, kind);
                    b->setSmall(small);
                    box->addWidget(b);
                }
                box->addStretch(1);
                grid->addWidget(r);
            }
            auto *tallBlue = new MBtn(QStringLiteral("המשך"), MBtnKind::blue);
            tallBlue->setTall(true);
            auto *tallGrey = new MBtn(QStringLiteral("חזרה"), MBtnKind::grey);
            tallGrey->setTall(true);
            auto *withIcon = new MBtn(QStringLiteral("שליחה"), MBtnKind::blue);
            withIcon->setIcon(Icons::Send());
            auto *busy = new MBtn(QStringLiteral("שומר"), MBtnKind::grey);
            busy->setBusy(true);
            auto *off = new MBtn(QStringLiteral("הפקה"), MBtnKind::blue);
            off->setDisabled(true);
            grid->addWidget(row({tallBlue, tallGrey, withIcon, busy, off}));
            auto *wide = new MBtn(QStringLiteral("הוספה"), MBtnKind::blue);
            // Added straight to the column, not through row(), whose trailing stretch would
            // compete with the button for the width it is to fill.
            wide->setWide(true);
            grid->addWidget(wide);
            grid->addWidget(row({new MLink(QStringLiteral("שכחתי סיסמה"), 13.8), new MLink(QStringLiteral("יציאה"), 15.4)}));
            grid->addWidget(row({new MPill(QStringLiteral("שולם"), Tone::good), new MPill(QStringLiteral("באיחור"), Tone::warn),
                                 new MPill(QStringLiteral("בוטל"), Tone::crit), new MPill(QStringLiteral("טיוטה"), Tone::plain),
                                 new MPill(QStringLiteral("נשלח"), Tone::info)},
                                8));
            auto *picked = new MRowButton(8, W::c().hover);
            picked->setLabel(new QLabel(QStringLiteral("שורה נבחרת")));
            picked->setPicked(true);
            picked->setFixedHeight(36);
            grid->addWidget(picked);
            // Takes the height left over, so the rows above keep their own height at the top of
            // the board.
            grid->addStretch(1);
            return board;
        }, QSize(760, 420));
    }

    void forms()
    {
        shoot(QStringLiteral("forms"), [] {
            auto *board = new Board;
            auto *outer = new QVBoxLayout(board);
            outer->setContentsMargins(24, 24, 24, 24);
            auto *card = new MCard(20);
            card->addWidget(new MCardHead(QStringLiteral("פרטי העסק"), QStringLiteral("הפרטים יופיעו על כל מסמך שתפיקו")));
            auto *cols = new MFormCols;
            auto *name = new MField(QStringLiteral("שם העסק"), QStringLiteral("למשל: כהן שיווק"));
            auto *tax = new MField(QStringLiteral("מספר עוסק"), QString());
            tax->setLtr(true);
            tax->setText(QStringLiteral("514567893"));
            auto *pw = new MField(QStringLiteral("סיסמה"), QString());
            pw->setSecure(true);
            pw->setText(QStringLiteral("secret"));
            auto *kind = new MSelect(QStringLiteral("סוג העסק"), {{"osek", "עוסק מורשה"}, {"ltd", "חברה בע״מ"}});
            kind->setValue(QStringLiteral("ltd"));
            // 1000 less the board's margins of 24 and the card's padding of 20 on each side leaves
            // about 912, which lies between 816 and 1232, the widths at which TestForms expects
            // two and three columns. The four controls therefore stand in two rows of two.
            cols->addWidget(name);
            cols->addWidget(tax);
            cols->addWidget(pw);
            cols->addWidget(kind);
            card->addWidget(cols);
            auto *line = new QWidget;
            auto *lineBox = new QHBoxLayout(line);
            lineBox->setContentsMargins(0, 14, 0, 0);
            lineBox->addWidget(new MSwitch(true));
            lineBox->addWidget(new MSwitch(false));
            lineBox->addWidget(new MAmount(QStringLiteral("₪12,345.60"), 20, 600, W::c().ink));
            auto *info = new MInfoButton(QStringLiteral("מה זה?"));
            lineBox->addWidget(info);
            lineBox->addWidget(new MTh(QStringLiteral("כותרת עמודה")));
            // The same header cell with the flag set, which TestForms expects in 11 pixels instead
            // of 12.
            lineBox->addWidget(new MTh(QStringLiteral("רשימה"), true));
            lineBox->addStretch(1);
            card->addWidget(line);
            card->addWidget(new MRowLine);
            outer->addWidget(card);
            outer->addStretch(1);
            // The board is still hidden here. Qt keeps the request and gives the edit the focus
            // once the window is shown and active, so the picture can include the focused outline.
            name->edit()->setFocus();
            return board;
        }, QSize(1000, 520));
    }

    // The sheet and the toast are children of the board but not part of its layout, so they can
    // lie over the error and loading samples. That overlap is what keeps this board out of the
    // full layout report in shoot().
    void sheetAndFeedback()
    {
        shoot(QStringLiteral("sheet"), [] {
            auto *board = new Board;
            auto *page = new QVBoxLayout(board);
            page->addWidget(new MError(QStringLiteral("לא הצלחנו לטעון את הרשימה"), [] {}));
            page->addWidget(new MLoading);
            auto *sheet = new MSheet(QStringLiteral("לקוח חדש"), 440, [] {}, board);
            sheet->addContent(new MField(QStringLiteral("שם הלקוח"), QStringLiteral("שם מלא")));
            auto *actions = new QWidget;
            auto *ab = new QHBoxLayout(actions);
            ab->setContentsMargins(0, 0, 0, 0);
            ab->addWidget(new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost));
            ab->addWidget(new MBtn(QStringLiteral("שמירה"), MBtnKind::blue));
            sheet->setActions(actions);
            sheet->show();
            // Created after the sheet: siblings stack in order of creation, so the toast starts
            // out above it.
            auto *toast = new MToast(board);
            toast->setToast(MToast::Shown{1, QStringLiteral("הלקוח נשמר"), QStringLiteral("ביטול")});
            return board;
        }, QSize(720, 560));
    }

    void codeBoxes()
    {
        shoot(QStringLiteral("codeboxes"), [] {
            auto *board = new Board;
            auto *box = new QVBoxLayout(board);
            box->setContentsMargins(24, 24, 24, 24);
            box->setSpacing(16);
            // Partly filled, good, bad and empty: the same six digits are drawn as good and as
            // bad, so those two rows differ by state alone.
            const QList<std::pair<QString, MCodeState>> rows{
                {"482", MCodeState::idle}, {"482913", MCodeState::good}, {"482913", MCodeState::bad}, {"", MCodeState::idle}};
            for (const auto &[code, state] : rows) {
                auto *c = new MCodeBoxes(QStringLiteral("הקוד מהדוא״ל"));
                c->setCode(code);
                c->setState(state);
                box->addWidget(c);
            }
            return board;
        }, QSize(420, 310));
    }

    void desk()
    {
        struct Doc
        {
            QString id;
            QString client;
            QString month;
            int amount;
            int status;
        };
        shoot(QStringLiteral("desk"), [] {
            // The list is the top-level widget here, with no Board behind it; its bar and panel
            // come from the list itself and are only filled.
            auto *list = new MDeskList;
            MDeskBar *bar = list->bar();
            bar->addWidget(new MDeskSearch(QStringLiteral("שם, מספר עוסק, טלפון או אימייל")));
            bar->addWidget(new MDeskToggle(QStringLiteral("גם לקוחות לא פעילים"), true));
            bar->addWidget(new MDeskFilter(QStringLiteral("סטטוס"), false, {}));
            bar->addWidget(new MDeskFilter(QStringLiteral("שולם, פתוח"), true, {}));
            bar->addWidget(new MDeskRoller(QStringLiteral("מרץ 2025"), false, QStringLiteral("החודש הקודם"),
                                           QStringLiteral("החודש הבא"), {}, {}));
            bar->addStretch();
            bar->addWidget(new MDeskSmallBtn(QStringLiteral("לקוח חדש"), Icons::Plus(), true, false, {}));
            bar->addWidget(new MDeskSmallBtn(QStringLiteral("ייצוא ל-CSV"), Icons::Download(), false, true, {}));

            auto *table = new MDeskTable(QStringLiteral("shots"));
            // tones and words run in parallel: a document's status is the index into both. It is
            // computed as i % 5, which stays inside the five entries; a longer cycle would run
            // past the end of both lists.
            const QList<Tone> tones{Tone::good, Tone::warn, Tone::crit, Tone::plain, Tone::info};
            const QStringList words{"שולם", "באיחור", "בוטל", "טיוטה", "נשלח"};
            // Each column pairs a key and a title with a function that makes the cell from a Doc.
            // Client and amount also bring a less-than comparison; number and status pass an empty
            // one. The number column drops the first letter of the id, so d1002 shows as 1002.
            table->setCols<Doc>({
                {"client", "לקוח", std::nullopt, false, [](const Doc &a, const Doc &b) { return a.client < b.client; },
                 std::nullopt, [](const Doc &d, bool) { return DeskCell{d.client}; }},
                {"num", "מספר", 80, false, {}, std::nullopt,
                 [](const Doc &d, bool) { return DeskCell{d.id.mid(1), {}, 13, 400, true}; }},
                {"status", "סטטוס", 110, false, {}, std::nullopt,
                 [tones, words](const Doc &d, bool) {
                     DeskCell c;
                     // Instead of text the cell gets a paint function. It can run long after this
                     // builder has returned, so it captures the lists and the document by value;
                     // references would dangle.
                     c.paint = [tones, words, d](QPainter &p, const QRectF &r, const DeskCellState &s) {
                         MDeskChip::paint(p, r, words.at(d.status), tones.at(d.status), s.rtl);
                     };
                     return c;
                 }},
                {"amount", "סכום", 120, true, [](const Doc &a, const Doc &b) { return a.amount < b.amount; }, std::nullopt,
                 [](const Doc &d, bool) { return DeskCell{QStringLiteral("₪%L1.00").arg(d.amount), {}, 13, 400, true}; }},
            });
            QList<Doc> docs;
            const QStringList names{"כהן שיווק בע״מ", "לוי ובניו", "Acme Ltd", "מוסך הצפון", "סטודיו תמר"};
            // The first six rows are March and the other 34 February, so each month is one
            // unbroken run for the grouping below. Amounts step by 937 and wrap at 20000: row 21
            // has 19677, row 22 has 20614 - 20000 = 614.
            for (int i = 0; i < 40; ++i)
                docs.append(Doc{QStringLiteral("d%1").arg(1000 + i), names.at(i % 5), i < 6 ? "מרץ" : "פברואר",
                                (i * 937) % 20000, i % 5});
            table->setRows(docs);
            table->setGroup<Doc>([](const Doc &d) { return d.month; });
            // These are the ids of rows 2 and 3, whose statuses differ, so the selection is seen
            // behind two different chips.
            table->setSel({"d1002", "d1003"});
            list->setTable(table);

            MDeskPanel *panel = list->panel();
            panel->addWidget(new MDeskPanelHead(QStringLiteral("כהן שיווק בע״מ"), QStringLiteral("עוסק מורשה 514567893"),
                                                Icons::Client()));
            auto *kv = new MDeskKVBox;
            kv->addWidget(new MDeskKV(QStringLiteral("יתרה"), QStringLiteral("₪12,400.00")));
            kv->addWidget(new MDeskKV(QStringLiteral("טלפון"), QStringLiteral("050-1234567")));
            kv->addWidget(new MDeskKV(QStringLiteral("כתובת"), QStringLiteral("רחוב הרצל 12, תל אביב-יפו")));
            panel->addWidget(kv);
            panel->addWidget(new MDeskPanelBtn(QStringLiteral("מסמך חדש"), true, false, Icons::DocPlus(), {}));
            panel->addWidget(new MDeskPanelBtn(QStringLiteral("עריכה"), false, false, Icons::Edit(), {}));
            panel->addWidget(new MDeskPanelBtn(QStringLiteral("מחיקה"), false, true, Icons::Trash(), {}));
            panel->addWidget(new MDeskHint(QStringLiteral("בחרו לקוח כדי לראות את פרטיו. אפשר לבחור כמה לקוחות יחד.")));
            auto *chips = new QWidget;
            auto *cb = new QHBoxLayout(chips);
            cb->setContentsMargins(0, 0, 0, 0);
            for (int i = 0; i < 3; ++i)
                cb->addWidget(new MDeskChip(words.at(i), tones.at(i)));
            cb->addStretch(1);
            panel->addWidget(chips);
            // The same 1100 as the board width passed to shoot(); the list has not been resized
            // yet at this point, so the width cannot be read from it.
            panel->setPageWidth(1100);
            table->setFocus();
            return list;
        }, QSize(1100, 560));
    }

    // The same list frame with no rows: the empty message takes the table's place through
    // setTable(), and the panel holds only a hint.
    void deskEmpty()
    {
        shoot(QStringLiteral("deskempty"), [] {
            auto *list = new MDeskList;
            list->bar()->addWidget(new MDeskSearch(QStringLiteral("חיפוש")));
            list->bar()->addStretch();
            list->setTable(new MDeskEmpty(QStringLiteral("עוד אין לקוחות")));
            list->panel()->addWidget(new MDeskHint(QStringLiteral("בחרו לקוח כדי לראות את פרטיו")));
            return list;
        }, QSize(900, 300));
    }

    void pick()
    {
        shoot(QStringLiteral("pick"), [] {
            auto *board = new Board;
            auto *box = new QVBoxLayout(board);
            box->setContentsMargins(24, 24, 24, 40);
            auto *off = new MPickBox(MPickState::off);
            auto *some = new MPickBox(MPickState::some);
            auto *on = new MPickBox(MPickState::on);
            auto *disabled = new MPickBox(MPickState::off);
            disabled->setDisabled(true);
            box->addWidget(row({off, some, on, disabled}, 0));
            auto *bar = new MPickBar(QStringLiteral("נבחרו 3 מסמכים"));
            bar->addButton(new MPickBarButton(QStringLiteral("הורדה"), MPickBarButton::Kind::go));
            bar->addButton(new MPickBarButton(QStringLiteral("העתקה"), MPickBarButton::Kind::plain));
            bar->addButton(new MPickBarButton(QStringLiteral("ביטול הבחירה"), MPickBarButton::Kind::quiet));
            box->addStretch(1);
            // The alignment keeps the bar at its own width and centres it; without it the layout
            // could stretch the bar across the board.
            box->addWidget(bar, 0, Qt::AlignHCenter);
            return board;
        }, QSize(620, 200));
    }
};

PELVO_TEST_MAIN(TestControlShots)
#include "tst_controlshots.moc"
