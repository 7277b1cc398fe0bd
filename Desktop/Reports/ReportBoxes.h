#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MSwitch;
class MText;

// The boxes of the report sheets: an information box with links, a summary table,
// a note, a warning box and the accountant-package card. Stateless views: each
// shows what its owner gives it and reports clicks through the action it was given.

// One part of an information box's text: translated, a link when `url` reads as an
// address, followed by `after` (untranslated) when another part follows.
struct ReportPart
{
    QString text;
    std::optional<QString> url;
    QString after = QStringLiteral(" ");
};

// An information box: rich text (12.155, line gap 4) on a white (dark: #2A2A2A)
// rounded box. A click on a "pelvo-rp" link hands its host to onLink (nothing
// more, also without onLink); any other link opens only as an https address with a
// host, in the browser, else nothing happens.
class ReportInfo : public QWidget
{
    Q_OBJECT

public:
    // plain: a text shown as it is (translated first).
    ReportInfo(const QString &plain, QWidget *parent = nullptr);
    ReportInfo(const QList<ReportPart> &parts, std::function<void(QString)> onLink, QWidget *parent = nullptr);

    // The styled text of the parts (HTML, every text escaped).
    static QString parts(const QList<ReportPart> &parts);
    QLabel *label() const { return text; }
    // What a click on a link does (also what the label's linkActivated runs).
    void follow(const QString &link);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *text;
    std::function<void(QString)> onLink;
};

// A summary table: section heads and lines of a label (translated, with an optional
// small caption under it) and a value (as given: an amount figure, or tabular
// digits left to right), a row separator under each.
class ReportSum : public QWidget
{
    Q_OBJECT

public:
    struct Row
    {
        bool head = false;
        QString label;
        QString value;
        std::optional<QString> small;
        bool total = false;
        bool amount = true;

        static Row section(QString label) { return Row{true, std::move(label), {}, {}, false, false}; }
        static Row line(QString label, QString value, std::optional<QString> small = std::nullopt,
                        bool total = false, bool amount = true)
        {
            return Row{false, std::move(label), std::move(value), std::move(small), total, amount};
        }
    };

    explicit ReportSum(const QList<Row> &rows, QWidget *parent = nullptr);
    const QList<Row> &rows() const { return list; }

private:
    QList<Row> list;
};

// A note: an optional bold lead over the translated text (made to read right to
// left in Hebrew and Arabic), wrapping, in the tertiary ink.
class ReportNote : public QWidget
{
    Q_OBJECT

public:
    ReportNote(const QString &text, std::optional<QString> bold = std::nullopt, QWidget *parent = nullptr);
};

// A warning box: the title and text as given (already translated), and, when both
// a link word and an action are given, the translated link word after the text;
// a click on it runs the action.
class ReportWarn : public QWidget
{
    Q_OBJECT

public:
    ReportWarn(const QString &title, const QString &text, std::optional<QString> link,
           std::function<void()> onLink, QWidget *parent = nullptr);
    QLabel *body() const { return text; }
    bool hasLink() const { return linked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *text;
    bool linked;
};

// The accountant-package card: "חבילה לרואה החשבון" over its sub line, and a
// switch; a click anywhere on the card flips the owner's value through toggle.
class ReportPack : public QAbstractButton
{
    Q_OBJECT

public:
    ReportPack(bool on, const QString &sub, std::function<void()> toggle, QWidget *parent = nullptr);
    void setOn(bool on);
    void setSub(const QString &sub);
    bool on() const;
    MText *subText() const { return under; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MText *under;
    MSwitch *flip;
};
