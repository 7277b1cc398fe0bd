#pragma once

#include "Core/Json.h"
#include "Mac/BooksPage/BkPage.h"

#include <optional>

class MScreen;

// One account's ledger for the books year: the opening balance, every posting in
// the server's order with the running balance after it, and the closing balance.
// A posting opens its journal entry. The figures are the server's, only formatted.
class MBookLedger : public BkPage
{
    Q_OBJECT

public:
    MBookLedger(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);

    QString account() const { return id; }
    const std::optional<JObj> &data() const { return ledger; }
    const std::optional<JObj> &overview() const { return ov; }
    const std::optional<QString> &error() const { return err; }

    void loaded(const JObj &overview, const JObj &ledger);
    void failed(const QString &text);
    // The card of a ledger reply, built alone (the benchmark paints it).
    static QWidget *card(const JObj &ledger, std::function<void(QString)> open);

private:
    void load();
    void redraw();
    void pickYear(qint64 year);

    QString id;
    std::optional<JObj> ov;
    std::optional<JObj> ledger;
    std::optional<QString> err;
};
