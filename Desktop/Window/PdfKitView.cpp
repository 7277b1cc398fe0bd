#include "Desktop/Window/PdfKitView.h"

#include "Desktop/Desk/PdfEngine.h"

#include <QBuffer>
#include <QVBoxLayout>

PdfKitView::PdfKitView(const QByteArray &data, QWidget *parent) : QWidget(parent), pdf(nullptr)
{
    setLayoutDirection(Qt::LeftToRight);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // Without the PDF module the view stays empty, as for bytes that are no PDF.
    if (PdfEngine *engine = PdfEngine::get()) {
        const PdfEngine::View made = engine->makeView(this);
        pdf = made.view;
        box->addWidget(made.widget);
    }
    setData(data);
}

PdfKitView::~PdfKitView()
{
    if (pdf)
        PdfEngine::get()->setDocument(pdf, nullptr);
}

void PdfKitView::setData(const QByteArray &data)
{
    if (loaded && data == bytes)
        return;
    loaded = true;
    bytes = data;
    PdfEngine *engine = PdfEngine::get();
    if (!engine)
        return;
    // The old document and its buffer go once the view has let go of them.
    QPdfDocument *old = doc;
    QBuffer *oldBuffer = buffer;
    buffer = new QBuffer(this);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    doc = engine->openDocument(buffer, this);
    ++loadCount;
    engine->setDocument(pdf, doc);
    if (old)
        engine->deleteDocument(old);
    delete oldBuffer;
}
