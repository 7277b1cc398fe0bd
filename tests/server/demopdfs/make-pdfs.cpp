// Makes the demo PDFs of this folder (one Hebrew page per document type), kept as
// files so that the test server needs no GUI library. Built by hand when they change:
//   g++ -std=c++17 -fPIC make-pdfs.cpp $(pkg-config --cflags --libs Qt6Gui) -o make-pdfs
//   QT_QPA_PLATFORM=offscreen ./make-pdfs Desktop/Resources/fonts/Rubik_400Regular.ttf tests/server/demopdfs

#include <QGuiApplication>
#include <QPdfWriter>
#include <QPainter>
#include <QFontDatabase>
#include <QFile>
#include <QPageSize>
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int id = QFontDatabase::addApplicationFont(argv[1]);
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);
    const QList<QPair<QString, QString>> types{
        {"tax_invoice", "חשבונית מס"}, {"receipt", "קבלה"}, {"tax_receipt", "חשבונית מס קבלה"},
        {"proforma", "חשבון עסקה"}, {"quote", "הצעת מחיר"}, {"order", "הזמנה"},
        {"delivery_note", "תעודת משלוח"}, {"credit_invoice", "חשבונית זיכוי"},
        {"donation_receipt", "קבלה על תרומה"}, {"donation_cancel", "ביטול קבלה על תרומה"}};
    for (const auto &[key, name] : types) {
        QPdfWriter writer(QStringLiteral("%1/%2.pdf").arg(argv[2], key));
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setCreator("Pelvo demo");
        QPainter p(&writer);
        p.fillRect(QRectF(0, 0, 595, 64), QColor(0x24, 0x6D, 0xC8));
        QFont f(family);
        f.setPixelSize(24);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(40, 0, 515, 64), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8("העסק לדוגמה בע״מ"));
        p.setPen(Qt::black);
        f.setPixelSize(28);
        p.setFont(f);
        p.drawText(QRectF(40, 90, 515, 40), Qt::AlignRight, name);
        f.setPixelSize(13);
        f.setWeight(QFont::Normal);
        p.setFont(f);
        p.drawText(QRectF(40, 140, 515, 20), Qt::AlignRight, QString::fromUtf8("מסמך לדוגמה שהופק במערכת"));
        for (int line = 0; line < 8; ++line) {
            p.fillRect(QRectF(40, 190 + line * 34, 515, 1), QColor(0xE5, 0xEA, 0xF0));
            p.drawText(QRectF(40, 168 + line * 34, 515, 20), Qt::AlignRight, QString::fromUtf8("שורה %1 — שירות מקצועי").arg(line + 1));
        }
        p.end();
    }
    return 0;
}
