/*
 * Builds a separate, printable copy of an entry and runs the print dialog for it. document()
 * writes the heading, an optional title and the source text, then replaces each image embed with a
 * plain Qt image backed by a resource in the copy. Embeds of another kind, or without a ready
 * picture, are removed. showPrintDialog() takes shared ownership of a document and prints it once
 * the dialog is accepted.
 */
#include "widgets/editor/EntryPrint.h"

#include "widgets/editor/EmbedFormat.h"
#include "widgets/editor/ImageEmbedObject.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>
#include <algorithm>

namespace EntryPrint {

namespace {

constexpr int kHeadingPx = 24;
constexpr int kTitlePx = 18;

// The embeds of a document, each with its position.
QList<std::pair<int, QTextCharFormat>> embedsOf(const QTextDocument &document) {
    QList<std::pair<int, QTextCharFormat>> embeds;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!EmbedFormat::isEmbed(fragment.charFormat()))
                continue;
            // Neighbouring embeds of one value share a fragment: one character each.
            for (int i = 0; i < fragment.length(); ++i)
                embeds.append({fragment.position() + i, fragment.charFormat()});
        }
    }
    return embeds;
}

} // namespace

std::unique_ptr<QTextDocument> document(const QString &heading, const QString &title,
                                        QTextDocument &source, ImageEmbedObject &images) {
    auto out = std::make_unique<QTextDocument>();
    out->setDefaultFont(source.defaultFont());
    QTextCursor cursor(out.get());

    QTextCharFormat headingFormat;
    QFont headingFont = source.defaultFont();
    headingFont.setPixelSize(kHeadingPx);
    headingFormat.setFont(headingFont);
    QTextBlockFormat headingBlock;
    headingBlock.setBottomMargin(8);
    cursor.setBlockFormat(headingBlock);
    cursor.insertText(heading, headingFormat);
    // A title of nothing but spaces gets no block, so no empty line is printed.
    if (!title.trimmed().isEmpty()) {
        QTextCharFormat titleFormat;
        QFont titleFont = source.defaultFont();
        titleFont.setPixelSize(kTitlePx);
        titleFont.setWeight(QFont::DemiBold);
        titleFormat.setFont(titleFont);
        cursor.insertBlock(headingBlock, titleFormat);
        cursor.insertText(title, titleFormat);
    }
    // Default formats are passed so the body does not take over the heading's margin or the
    // title's font.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    const int bodyStart = cursor.position();
    QTextCursor all(&source);
    all.select(QTextCursor::Document);
    cursor.insertFragment(all.selection());

    // From the end, so that a picture left out does not move the ones before it.
    QList<std::pair<int, QTextCharFormat>> embeds = embedsOf(*out);
    std::reverse(embeds.begin(), embeds.end());
    int picture = 0;
    for (const auto &[position, format] : std::as_const(embeds)) {
        // Views are looked up by position in the source, and the body starts at bodyStart in the
        // copy: with bodyStart 30, an embed at 42 is at 12 in the source. This holds as long as
        // nothing before the embed has changed length.
        const int inSource = position - bodyStart;
        QTextCursor at(out.get());
        at.setPosition(position);
        at.setPosition(position + 1, QTextCursor::KeepAnchor);
        const auto view =
            EmbedFormat::kind(format) == QLatin1String("image") ? images.viewAt(inSource) : nullptr;
        if (!view || view->state() != ImageEmbedView::State::Ready || view->image().isNull()) {
            at.removeSelectedText();
            continue;
        }
        QSizeF size = images.displaySizeAt(inSource);
        // An empty display size falls back to the picture's own size; this also keeps the division
        // below from meeting a zero width.
        if (size.isEmpty())
            size = view->image().size();
        // Height shrinks by the same factor as width: a picture twice too wide is printed at half
        // its height.
        if (size.width() > kMaxPictureWidth)
            size = QSizeF(kMaxPictureWidth, size.height() * kMaxPictureWidth / size.width());
        // Each picture needs its own name, or a later resource would replace an earlier one.
        const QUrl name(QStringLiteral("print-picture:%1").arg(++picture));
        out->addResource(QTextDocument::ImageResource, name, view->image());
        QTextImageFormat image;
        image.setName(name.toString());
        image.setWidth(size.width());
        image.setHeight(size.height());
        // The selected embed character is replaced by the image's single character.
        at.insertImage(image);
    }
    return out;
}

void showPrintDialog(QWidget *parent, std::shared_ptr<QTextDocument> document,
                     const QString &jobName) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    auto *dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // open() returns at once, so the lambda holds the printer and the document until the dialog is
    // destroyed; the dialog itself has only a raw printer pointer. Cancelling prints nothing and
    // releases both with the dialog.
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [printer, document = std::move(document)] { document->print(printer.get()); });
    dialog->open();
}

} // namespace EntryPrint
