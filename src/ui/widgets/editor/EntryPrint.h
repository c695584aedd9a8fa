#pragma once

#include <QString>
#include <memory>

class ImageEmbedObject;
class QTextDocument;
class QWidget;

// The open entry as it goes to the printer: the date heading, the title when there is one, and
// the text with its formatting and its pictures. A picture is printed as the editor shows it
// (its size, no wider than a page); one the editor does not have at hand (a web picture not
// allowed to load, one that failed) is left out rather than fetched for the printer.
namespace EntryPrint {

// Widest a picture is printed, in the document's pixels (a page's text width at 96 dpi).
inline constexpr double kMaxPictureWidth = 600;

std::unique_ptr<QTextDocument> document(const QString &heading, const QString &title,
                                        QTextDocument &source, ImageEmbedObject &images);

// Opens the print dialog over `parent` (window-modal, returning at once) and prints the
// document if the person goes ahead.
void showPrintDialog(QWidget *parent, std::shared_ptr<QTextDocument> document,
                     const QString &jobName);

} // namespace EntryPrint
