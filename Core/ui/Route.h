#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <variant>

// A destination of the application with the parameters it needs. The desktop
// window navigates by its own router and builds none; the values exist for the
// layer below it. Compared by case and parameters; the case's position in the
// declaration order and each parameter feed the hash.
class Route
{
public:
    enum class Kind : quint8 {
        home,
        docs,
        search,
        alerts,
        clients,
        more,
        docView,
        clientView,
        sampleClient,
        sampleDoc,
        clientForm,
        wizClient,
        wizType,
        editor,
        practice,
        businessSettings,
        appSettings,
        ita,
        allocCheck,
        numbering,
        security,
        members,
        design,
        drive,
        deleteAccount,
        aiConnect,
        zap,
        addOns,
        shopify,
        woo,
        wix,
        clearing,
        payLinks,
        cpaMine,
        cpa,
        cpaFile,
        import_, // "import" and "export" are words of the language
        morning,
        ezcount,
        sumit,
        paperless,
        bankFetch,
        cash,
        bankMatch,
        items,
        itemForm,
        itemSuggest,
        expenses,
        expensesOf,
        expensesYear,
        expenseForm,
        expenseCategories,
        expenseBatch,
        expenseMail,
        reports,
        export_,
        yearEnd,
        books,
        bookList,
        bookLedger,
        bookEntry,
        bookNew,
        bookOpen,
        receipts,
        recurring,
        time,
        leads,
        reportSettings,
        payReminders,
        payroll,
        payrollMonth,
        rentals,
        rental,
        rentalForm,
        rentalBuilding,
        cases,
        lcase,
        caseForm,
        caseTrust,
        events,
        event,
        eventForm,
        microbiz,
        compensation,
        leadForm,
        proposals,
        timeForm,
        retainers,
        retainerForm,
        names,
        nameForm,
        recurringForm,
        due,
        suppliers,
        docList,
    };
    static constexpr int KIND_COUNT = 95;

    // One parameter: a text, a flag (`pick`) or a whole number (`year`).
    using Param = std::variant<QString, bool, qint64>;

    // A case without parameters; a case that takes some gets them empty.
    Route(Kind kind = Kind::home); // NOLINT: a case converts to its route

    static Route docView(QString id, QString act);
    static Route clientView(QString id);
    static Route sampleClient(QString id);
    static Route sampleDoc(QString id);
    static Route clientForm(QString id, bool pick);
    static Route wizType(QString clientId);
    static Route editor(QString docId);
    static Route practice(QString type);
    static Route cpaFile(QString id, QString month);
    static Route itemForm(QString id);
    static Route expensesOf(QString supplier);
    static Route expensesYear(qint64 year, QString state);
    static Route expenseForm(QString id, QString tx);
    static Route bookList(QString kind);
    static Route bookLedger(QString id);
    static Route bookEntry(QString id);
    static Route bookOpen(qint64 year);
    static Route payrollMonth(QString month);
    static Route rental(QString id, QString focus);
    static Route rentalForm(QString id);
    static Route rentalBuilding(QString id);
    static Route lcase(QString id, QString tab);
    static Route caseForm(QString id);
    static Route event(QString id, QString tab);
    static Route eventForm(QString id);
    static Route leadForm(QString id);
    static Route timeForm(QString id);
    static Route retainerForm(QString id);
    static Route nameForm(QString id);
    static Route recurringForm(QString id);
    static Route docList(QString kind);

    Kind kind() const { return kind_; }
    const QList<Param> &params() const { return params_; }
    // How many parameters the case takes.
    static int arity(Kind kind);

    friend bool operator==(const Route &, const Route &) = default;

private:
    Route(Kind kind, QList<Param> params) : kind_(kind), params_(std::move(params)) {}

    Kind kind_;
    QList<Param> params_;
};

size_t qHash(const Route &route, size_t seed = 0) noexcept;
