#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <optional>

// A place the main window can show: one case per screen, some with the record or
// the part of the screen to open. Every move between screens hands such a value to
// the router. Compared by case and payload (an absent optional payload equals only
// an absent one; an empty text is not absent); the case's position in the
// declaration order and the payload feed the hash. Never stored or sent.
//
// The application model's Route plays no part here: nothing converts between them.
class MScreen
{
public:
    // The order is the hashing order: do not reorder.
    enum class Kind : quint8 {
        lobby,
        docs,
        drafts,
        doc,          // text: document id
        editor,       // optional text: draft document id; none for a new document
        wclient,
        wtype,        // optional text: client id; none when no client was chosen
        cpafiles,
        cpafile,      // two texts: client file id, month
        clients,
        client,       // text: client id
        items,
        expenses,
        receipts,
        suppliers,
        classes,
        due,
        alerts,
        search,       // text: searched text
        reports,      // optional text: report key
        cash,
        vat,
        settings,
        appsettings,
        docsettings,
        acctsettings,
        users,
        names,
        recurring,
        more,
        itaconnect,
        received,
        folder,
        nameform,     // text: business name id
        allocheck,
        market,       // text: category key
        addon,        // text: add-on kind
        importer,
        payroll,
        payrollMonth, // text: month key
        yearend,
        books,
        bookList,     // text: list kind
        bookLedger,   // text: account id
        bookEntry,    // text: journal entry id
        bookNew,
        bookOpen,     // whole number: year
        rentals,
        rental,       // text: lease id
        rentalForm,   // text: lease id; empty for a new lease
        rentalBuilding, // text: building id
        cases,
        lcase,        // text: case id
        caseForm,     // text: case id; empty for a new case
        caseTrust,
    };
    static constexpr int KIND_COUNT = 55;

    // A case without payload. A case that takes a text gets the empty text, an
    // optional payload none, a year 0.
    MScreen(Kind kind = Kind::lobby); // NOLINT: a case converts to its route

    static MScreen doc(QString id);
    static MScreen editor(std::optional<QString> docId = std::nullopt);
    static MScreen wtype(std::optional<QString> clientId = std::nullopt);
    static MScreen cpafile(QString id, QString month);
    static MScreen client(QString id);
    static MScreen search(QString text);
    static MScreen reports(std::optional<QString> key = std::nullopt);
    static MScreen nameform(QString id);
    static MScreen market(QString cat);
    static MScreen addon(QString kind);
    static MScreen payrollMonth(QString monthKey);
    static MScreen bookList(QString kind);
    static MScreen bookLedger(QString id);
    static MScreen bookEntry(QString id);
    static MScreen bookOpen(int year);
    static MScreen rental(QString id);
    static MScreen rentalForm(QString id);
    static MScreen rentalBuilding(QString id);
    static MScreen lcase(QString id);
    static MScreen caseForm(QString id);

    Kind kind() const { return kind_; }
    // The text payload (the first of cpafile's two); none for a case without one
    // and for an absent optional payload.
    const std::optional<QString> &text() const { return text_; }
    // The text payload, empty when absent.
    QString id() const { return text_.value_or(QString()); }
    // The month of cpafile; empty for every other case.
    const QString &month() const { return month_; }
    // The year of bookOpen; 0 for every other case.
    int year() const { return year_; }

    // The Hebrew source title; the views translate it when drawing.
    QString title() const;
    // The key of the side-navigation item that stands for this route.
    QString navKey() const;

    // The case's name as declared ("lobby", "payrollMonth").
    static QString caseName(Kind kind);
    // What the case carries.
    enum class Payload : quint8 { none, text, optionalText, twoTexts, year };
    static Payload payload(Kind kind);

    friend bool operator==(const MScreen &, const MScreen &) = default;

private:
    MScreen(Kind kind, std::optional<QString> text, QString month = {}, int year = 0);

    Kind kind_;
    std::optional<QString> text_;
    QString month_;
    int year_ = 0;
};

size_t qHash(const MScreen &screen, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(MScreen)
