/*
 * Builds the notes shown above the expense form and holds the Hebrew tables behind them.
 * missingNote() and filledNote() each return a finished ReceiptNote whose tone tells a warning
 * from good news. The tables are created on first use and handed out by reference, so callers
 * share one copy for the whole run. A key that is absent from a table is a normal case that the
 * caller has to handle.
 */
#include "Core/ui/expenses/ReceiptNote.h"

#include "Core/data/records/RecordSupport.h"

// Covers the members that the defaulted == compares, so equal notes hash alike. A member that ==
// ignores must not be added here.
size_t qHash(const ReceiptNote &n, size_t seed) noexcept
{
    return qHashMulti(seed, n.tone, n.title, n.text, n.anyway, n.addPage);
}

ReceiptNote missingNote(const MissingPage &m)
{
    ReceiptNote note;
    note.tone = Tone::warn;
    note.addPage = m;
    // Only "end" means the last page; any other value is taken as a file that starts too late.
    // There the total was still read, and just items are missing.
    if (m.where_ == u"end") {
        note.title = QStringLiteral("נראה שחסר העמוד האחרון");
        note.text = QStringLiteral("אין בקובץ את הסכום לתשלום.");
        return note;
    }
    note.title = QStringLiteral("נראה שחסר עמוד בקובץ");
    // A page below 2 cannot name a later starting page, so the text leaves the number out. With
    // page 3 the text says that the file starts at page 3 of the invoice.
    if (m.page < 2)
        note.text = QStringLiteral("הקובץ מתחיל באמצע החשבונית, ולכן חסרים בו פריטים. הסכום לתשלום נקרא נכון מהעמוד "
                                   "האחרון.");
    else
        note.text = u"הקובץ מתחיל בעמוד " + QString::number(m.page)
                    + u" של החשבונית, ולכן חסרים בו פריטים. הסכום לתשלום נקרא נכון מהעמוד האחרון.";
    return note;
}

ReceiptNote filledNote(qint64 n)
{
    ReceiptNote note;
    note.tone = Tone::good;
    // Hebrew needs its own sentence for one field; any other count, 0 included, takes the plural
    // with the number in it.
    if (n == 1)
        note.text = QStringLiteral("מולא פרט אחד מהחשבונית. בדקו אותו מול הנייר.");
    else
        note.text = u"מולאו " + QString::number(n) + u" פרטים מהחשבונית. בדקו אותם מול הנייר.";
    return note;
}

const QHash<QString, QString> &NOT_INVOICE_TITLE()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("delivery_note"), QStringLiteral("זו תעודת משלוח, לא חשבונית")},
        {QStringLiteral("order"), QStringLiteral("זו הזמנה, לא חשבונית")},
        {QStringLiteral("quote"), QStringLiteral("זו הצעת מחיר, לא חשבונית")},
        {QStringLiteral("proforma"), QStringLiteral("זה חשבון עסקה, לא חשבונית")},
        {QStringLiteral("report"), QStringLiteral("זוהה דו״ח, לא חשבונית")},
    };
    return table;
}

const QHash<QString, QString> &NOT_INVOICE_TEXT()
{
    // Of the kinds in NOT_INVOICE_TITLE() only a report has its own text.
    static const QHash<QString, QString> table{
        {QStringLiteral("report"),
         QStringLiteral("הוצאה נרשמת לפי החשבונית שהספק שלח. מעלים או מצלמים את החשבונית עצמה.")},
    };
    return table;
}

const QHash<QString, QString> &RECEIPT_NAMES()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("supplierName"), QStringLiteral("ספק")},
        {QStringLiteral("supplierTaxId"), QStringLiteral("מספר עוסק")},
        {QStringLiteral("date"), QStringLiteral("תאריך")},
        {QStringLiteral("reference"), QStringLiteral("מספר החשבונית")},
        {QStringLiteral("total"), QStringLiteral("סכום")},
        {QStringLiteral("vat"), QStringLiteral("מע״מ")},
        {QStringLiteral("noVat"), QStringLiteral("ללא מע״מ")},
        {QStringLiteral("allocationNumber"), QStringLiteral("מספר הקצאה")},
        {QStringLiteral("description"), QStringLiteral("תיאור")},
        {QStringLiteral("categoryId"), QStringLiteral("סיווג")},
    };
    return table;
}

const QHash<QString, QString> &RECEIPT_CURRENCY()
{
    // Other codes, ILS among them, have no entry.
    static const QHash<QString, QString> table{
        {QStringLiteral("USD"), QStringLiteral("החשבונית בדולרים")},
        {QStringLiteral("EUR"), QStringLiteral("החשבונית באירו")},
        {QStringLiteral("GBP"), QStringLiteral("החשבונית בליש״ט")},
    };
    return table;
}
