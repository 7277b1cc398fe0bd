#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// A painted text: the kit's label. The source text is translated through
// I18n::t when it is painted unless it is marked verbatim, so a language switch
// shows on the next paint. One line cut at its end, or wrapped onto as many
// lines as needed (or at most `maxLines`), aligned to the leading edge, the
// centre or the trailing edge of the reading direction.
class MText : public QWidget
{
    Q_OBJECT

public:
    enum class Align { Leading, Center, Trailing };

    explicit MText(const QString &text = QString(), QWidget *parent = nullptr);

    QString text() const { return source; }
    void setText(const QString &text);
    // Words put together of translated pieces (a count, a template filled in),
    // shown as made: `make` runs now and again whenever the language changes, so
    // an open page's label follows a switch. setText() ends it.
    void compose(std::function<QString()> make);
    // Shown unchanged, not translated.
    void setVerbatim(bool verbatim);
    // A face of the type scale, or a pixel size and numeric weight of Rubik.
    void setFont(const Type::Face &face) { setFont(face.px, face.weight); }
    void setFont(qreal px, qreal weight);
    void setColor(const Color &color);
    Color color() const { return ink; }
    // 1: one line, cut at the end (the default); 0: as many lines as needed;
    // n: at most n lines, the last one cut.
    void setMaxLines(int lines);
    void setAlign(Align align);

    // The text as painted now (translated unless verbatim).
    QString shown() const;
    // The direction its lines read in: that of its first strong letter outside
    // isolated names, else the widget's; its own (not verbatim) words in a
    // right-to-left interface read right to left when they hold such letters.
    Qt::LayoutDirection readingDirection() const;
    // The direction a text of its reads in (readingDirection's rule).
    Qt::LayoutDirection directionOf(const QString &text) const;
    QFont textFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;

    // What a wrapped text's lines are broken for.
    struct WrapKey
    {
        QFont font;
        QString text;
        int width = 0;
        Qt::LayoutDirection dir = Qt::LeftToRight;
        int maxLines = 0;

        bool operator==(const WrapKey &) const = default;
    };
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int linesHeight(int width, int *lineCount = nullptr) const;

    void showText(const QString &text);

    QString source;
    std::function<QString()> composer;
    bool verbatim = false;
    qreal px = 13;
    qreal weight = 400;
    Color ink;
    int maxLines = 1;
    Align align = Align::Leading;
    // The wrapped lines as last painted, and what they were broken for.
    WrapKey brokenKey;
    QStringList brokenLines;
};

size_t qHash(const MText::WrapKey &k, size_t seed = 0) noexcept;
